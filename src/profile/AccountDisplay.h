#pragma once

#include <string_view>

#include "framework/Singleton.h"

namespace qm {

/// The menu's account displays as the profile sees them. Crediting account
/// experience tells the menu screen what changed; the screen (a higher layer)
/// implements this, so the profile never depends on the widgets. Outside the
/// menu scene a lookup logs "Can't find StartingSceneUI!" and the call is skipped.
class AccountDisplay : public Singleton<AccountDisplay> {
public:
    static constexpr std::string_view kManagerName = "StartingSceneUI";

    ~AccountDisplay() override;

    /// Shows the profile's account level.
    virtual void UpdateAccountLevel() = 0;
    /// Shows the profile's account experience over the experience needed, and its bar.
    virtual void UpdateExpAccountLevel() = 0;
    /// Opens the account level-up window for the new account level `lvl`.
    virtual void PlayerLvlUp(int lvl) = 0;
};

}  // namespace qm
