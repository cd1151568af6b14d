#pragma once

#include "spells/Spell.h"

namespace qm {

/// Lasting aura: while active ("Duration" seconds) it pulses every second
/// around the caster, each pulse a dodgeable blow to every other fighter
/// within 3.5 units of the caster's ground point at that moment. The pulse's
/// damage is "SpellModifier" percent of the caster's damage when the spell
/// was learned, not at the cast.
class PoisonAura : public Spell, public ISpell {
public:
    static constexpr float kRadius = 3.5f;         ///< reach, units from the caster's ground point
    static constexpr float kPulseInterval = 1.0f;  ///< seconds from one pulse to the next (plus a frame)

    /// Seconds to the next pulse while active. 0 only when learned: the
    /// remainder carries over to the next cast.
    float tickTimer = 0.0f;

    /// Switches the aura on, if the spell is ready.
    void UseSpell() override;
    /// The cooldown overlay's fill: 1 while the aura lasts, then down to 0.
    float ReturnRecoveryTimeForButton() override;
    bool ReturnCdState() override;
    Spells::SpellType ReturnSpellType() override;
    void OnTick() override;

protected:
    void Start() override;

private:
    void WhileActive() override;
    void EndSpell() override;
    /// One pulse over the area.
    void OnTickSpell();

    float damageOntick = 0.0f;  // one pulse before truncation, fixed when learned
};

}  // namespace qm
