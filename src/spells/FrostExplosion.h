#pragma once

#include "spells/Spell.h"

namespace qm {

/// Area blast: every other fighter within 3.5 units of the caster's ground
/// point receives a dodgeable blow of "SpellModifier" percent of the
/// caster's damage and is frozen for 3 s, also when it dodged or the blow
/// was ignored. An instant spell.
class FrostExplosion : public Spell, public ISpell {
public:
    static constexpr float kRadius = 3.5f;  ///< reach, units from the caster's ground point

    /// Blasts around the caster, if the spell is ready.
    void UseSpell() override;
    /// The cooldown overlay's fill, 1 at the cast down to 0.
    float ReturnRecoveryTimeForButton() override;
    bool ReturnCdState() override;
    Spells::SpellType ReturnSpellType() override;
    void OnTick() override;

protected:
    void Start() override;

private:
    /// One blast over the area.
    void OnTickSpell();
};

}  // namespace qm
