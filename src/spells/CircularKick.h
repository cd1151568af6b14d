#pragma once

#include "spells/Spell.h"

namespace qm {

/// Area blow: a spin that strikes every other fighter within 3 units of the
/// caster's ground point once, undodgeably, for "SpellModifier" percent of
/// the caster's damage. An instant spell stepping on the engine's own
/// per-frame call rather than the tick walk.
class CircularKick : public Spell, public ISpell {
public:
    static constexpr float kRadius = 3.0f;  ///< reach, units from the caster's ground point

    /// Strikes around the caster, if the spell is ready.
    void UseSpell() override;
    /// The cooldown overlay's fill, 1 at the cast down to 0.
    float ReturnRecoveryTimeForButton() override;
    bool ReturnCdState() override;
    Spells::SpellType ReturnSpellType() override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace qm
