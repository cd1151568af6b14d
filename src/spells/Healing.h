#pragma once

#include "spells/Spell.h"

namespace qm {

/// Self-heal (type `treatment`): restores "SpellModifier" percent of the
/// caster's maximum hit points at once. An instant spell: its cooldown runs
/// from the cast.
class Healing : public Spell, public ISpell {
public:
    /// Heals the caster, if the spell is ready.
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
