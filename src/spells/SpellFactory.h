#pragma once

#include "framework/Spells.h"

namespace qm {

class GameObject;
class ISpell;

/// Makes the spell component of a kind: `Healing` for `treatment`, otherwise
/// the class named like the value (`stunShot` → `StunShot`).
struct SpellFactory {
    /// Attaches a new component of the class that implements `type` to
    /// `fighter` (an earlier copy of the same spell is left alone) and returns
    /// it; nullptr, logged, for a value with no class.
    static ISpell* Attach(GameObject& fighter, Spells::SpellType type);
    /// Whether `type` has a class to attach.
    static bool Implemented(Spells::SpellType type);
};

}  // namespace qm
