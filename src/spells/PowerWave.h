#pragma once

#include "spells/ProjectileSpell.h"

namespace qm {

/// Throws the plain damaging wave that passes through fighters.
class PowerWave : public ProjectileSpell {
public:
    /// Newtons of the one push that sends the projectile off.
    static constexpr float kPush = 600.0f;

    PowerWave();
    void OnTick() override { InstantSpellStep(); }
};

}  // namespace qm
