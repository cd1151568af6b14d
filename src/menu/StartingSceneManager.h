#pragma once

#include "platform/core/Component.h"

namespace qm {

/// What the menu does each time it starts (after the boot, after a battle,
/// after a language switch), in this order: the equipment window loads the
/// catalogue and dresses the preview character from the profile, setting the
/// profile's worn pieces; the profile sums their stats; the screen shows
/// everything for the first time; the battle experience waiting under
/// "PlayerExp" is credited to the account (which may open the level-up window).
class StartingSceneManager : public Component {
public:
    /// Credits the experience under "PlayerExp" to the account and sets the
    /// key to 0; nothing when it is 0. A negative amount cannot come from a
    /// battle: it is logged and cleared without touching the account.
    void AddExp();

protected:
    void Start() override;
};

}  // namespace qm
