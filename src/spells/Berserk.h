#pragma once

#include "spells/Spell.h"

namespace qm {

/// Self-buff: while active ("Duration" seconds) the caster's attack speed is
/// "SpellModifier" times what it was at the cast. Steps on the engine's own
/// per-frame call rather than the tick walk.
class Berserk : public Spell, public ISpell {
public:
    /// Multiplies the caster's attack speed (the animation follows), if the spell is ready.
    void UseSpell() override;
    /// The cooldown overlay's fill: 1 while the boost lasts, then down to 0.
    float ReturnRecoveryTimeForButton() override;
    bool ReturnCdState() override;
    Spells::SpellType ReturnSpellType() override;
    /// Takes back exactly what the cast added; run by the spell's own step.
    void EndSpell() override;

protected:
    void Start() override;
    void Update() override;

private:
    float startParam = 0.0f;  // attack speed the cast added, given back at the end
};

}  // namespace qm
