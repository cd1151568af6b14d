#pragma once

#include "spells/Spell.h"

namespace qm {

/// Self-buff: while active ("Duration" seconds) the caster's movement speed
/// is "SpellModifier" times what it was at the cast. A bot walks at its
/// agent's speed, so for a bot only the number changes. Steps on the
/// engine's own per-frame call rather than the tick walk.
class Acceleration : public Spell, public ISpell {
public:
    /// Multiplies the caster's movement speed, if the spell is ready.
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
    float startParam = 0.0f;  // units per second the cast added, given back at the end
};

}  // namespace qm
