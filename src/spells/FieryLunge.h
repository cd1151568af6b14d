#pragma once

#include "spells/DashSpell.h"

namespace qm {

/// The burning dash: every fighter whose body the lunging player touches is
/// struck for "SpellModifier" percent of the player's damage, undodgeable,
/// once for each contact that begins during the dash.
class FieryLunge : public DashSpell {
public:
    FieryLunge();

    void OnTick() override { DurationSpellStep(); }
    /// During the dash, strikes the fighter on `other`'s own object.
    void OnTriggerEnter(Collider& other) override { StrikeTouched(other); }
};

}  // namespace qm
