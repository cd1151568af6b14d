#pragma once

#include "combat/RevivalOffer.h"
#include "framework/Singleton.h"

namespace qm {

/// Ad breaks and rewarded videos; lives for the whole run.
class ADS : public Singleton<ADS, RevivalOffer> {
public:
    /// Whether the player's next death offers a revival: spent when the player
    /// takes the offer, given back at the end of every battle.
    bool canResurrection = true;

    ~ADS() override;

    bool CanResurrection() const override { return canResurrection; }
    void RenewResurrection() override { canResurrection = true; }
};

}  // namespace qm
