#pragma once

#include <string_view>

#include "framework/Singleton.h"

namespace qm {

/// Whether the player's death may still be undone in this battle. The
/// advertising component implements it; without one the scene logs
/// "Can't find ADS!" and the death ends the battle.
class RevivalOffer : public Singleton<RevivalOffer> {
public:
    static constexpr std::string_view kManagerName = "ADS";

    ~RevivalOffer() override;

    /// True while the battle's one revival has not been spent.
    virtual bool CanResurrection() const = 0;
    /// The player took the offer (the revival window's control): the revival
    /// is spent and a rewarded video, watched to the end, brings the player back.
    virtual void PlayerResurrection() = 0;
    /// Gives the revival back when a battle ends, for the next battle.
    virtual void RenewResurrection() = 0;
};

}  // namespace qm
