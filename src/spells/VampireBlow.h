#pragma once

#include "spells/Spell.h"

namespace qm {

/// Area blow: the spin of the circular kick after which the caster regains
/// the amount times the number of fighters struck (shielded, invulnerable
/// or dead ones count in full). Strikes every other fighter within 3 units
/// of the caster's ground point once, undodgeably, for "SpellModifier"
/// percent of the caster's damage.
class VampireBlow : public Spell, public ISpell {
public:
    static constexpr float kRadius = 3.0f;  ///< reach, units from the caster's ground point

    /// Strikes around the caster and heals it, if the spell is ready.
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
