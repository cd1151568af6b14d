#pragma once

#include "spells/Spell.h"

namespace qm {

/// Self-buff: while active ("Duration" seconds) every blow the caster takes
/// is halved. The cooldown runs after the active time.
class Shield : public Spell, public ISpell {
public:
    /// Raises the shield, if the spell is ready.
    void UseSpell() override;
    /// The cooldown overlay's fill: 1 while the shield holds, then down to 0.
    float ReturnRecoveryTimeForButton() override;
    bool ReturnCdState() override;
    Spells::SpellType ReturnSpellType() override;
    /// Lowers the shield; run by the spell's own step once the active time is over.
    void EndSpell() override;
    void OnTick() override;

protected:
    void Start() override;
};

}  // namespace qm
