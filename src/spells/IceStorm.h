#pragma once

#include "spells/Spell.h"

namespace qm {

/// Lasting aura: while active ("Duration" seconds) it pulses every half
/// second around the caster and keeps every other fighter within 3.5 units
/// of the caster's ground point frozen, without damage. A fighter already
/// frozen has that freeze set to 1 s instead of a second one; whoever
/// leaves the storm, or outlasts it, thaws about 1 s later.
class IceStorm : public Spell, public ISpell {
public:
    static constexpr float kRadius = 3.5f;         ///< reach, units from the caster's ground point
    static constexpr float kPulseInterval = 0.5f;  ///< seconds from one pulse to the next (plus a frame)
    static constexpr float kFreezeHeld = 1.0f;     ///< seconds of freeze each pulse leaves on a fighter

    /// Seconds to the next pulse while active. 0 only when learned: the
    /// remainder carries over to the next cast.
    float tickTimer = 0.0f;

    /// Switches the storm on, if the spell is ready.
    void UseSpell() override;
    /// The cooldown overlay's fill: 1 while the storm lasts, then down to 0.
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
};

}  // namespace qm
