#pragma once

#include "framework/Spells.h"

namespace qm {

/// All that the player's spell buttons and the bots' controller know of a
/// spell. Every concrete spell implements it; `Spell` itself does not.
/// Fighters keep their spells as `Ref<ISpell>`, which reads empty once the
/// spell's component is gone.
class ISpell {
public:
    virtual ~ISpell() = default;

    /// Casts the spell if its cast gate lets it through; otherwise nothing.
    virtual void UseSpell() = 0;
    /// The fill of a spell button's cooldown overlay: `currentCooldown / cooldown`.
    virtual float ReturnRecoveryTimeForButton() = 0;
    /// True while the spell cannot be cast (active or cooling down).
    virtual bool ReturnCdState() = 0;
    /// The spell's kind.
    virtual Spells::SpellType ReturnSpellType() = 0;
};

}  // namespace qm
