#pragma once

#include "spells/Spell.h"

namespace qm {

/// Area blow: the spin of the circular kick that also makes every victim
/// bleed. Strikes every other fighter within 3 units of the caster's ground
/// point once, undodgeably, for "SpellModifier" percent of the caster's
/// damage; the bleeding is worked out from that full amount.
class DeathBlow : public Spell, public ISpell {
public:
    static constexpr float kRadius = 3.0f;  ///< reach, units from the caster's ground point

    /// Strikes around the caster, if the spell is ready.
    void UseSpell() override;
    /// The cooldown overlay's fill, 1 at the cast down to 0.
    float ReturnRecoveryTimeForButton() override;
    bool ReturnCdState() override;
    Spells::SpellType ReturnSpellType() override;
    void OnTick() override;

protected:
    void Start() override;
};

}  // namespace qm
