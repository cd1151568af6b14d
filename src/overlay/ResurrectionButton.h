#pragma once

#include "platform/core/Component.h"

namespace qm {

/// The revival offer's two controls, on the offer window: taking the offer
/// hands over to the advertising (a rewarded video, watched to the end,
/// brings the player back); declining it ends the battle.
class ResurrectionButton : public Component {
public:
    /// The accept control: spends the battle's revival and offers the
    /// rewarded video (RevivalOffer::PlayerResurrection). The window stays
    /// open until a video is watched to the end.
    void PlayerResurrection();
    /// The decline control: closes the offer and ends the battle
    /// (FighterRegistry::EndBattle), which opens the end-of-battle window.
    void DeclineResurrection();
};

}  // namespace qm
