#pragma once

#include "spells/ProjectileSpell.h"

namespace qm {

/// Throws the sphere whose blow makes every fighter it passes through bleed.
class BloodySphere : public ProjectileSpell {
public:
    /// Newtons of the one push that sends the projectile off.
    static constexpr float kPush = 500.0f;

    BloodySphere();

protected:
    void Update() override { InstantSpellStep(); }
};

}  // namespace qm
