#pragma once

#include "spells/ProjectileSpell.h"

namespace qm {

/// Throws the shot that stuns the first fighter it hits and ends there.
class StunShot : public ProjectileSpell {
public:
    /// Newtons of the one push that sends the projectile off.
    static constexpr float kPush = 500.0f;

    StunShot();
    void OnTick() override { InstantSpellStep(); }
};

}  // namespace qm
