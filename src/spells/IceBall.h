#pragma once

#include "spells/ProjectileSpell.h"

namespace qm {

/// Throws the slow ball that freezes every fighter it passes through.
class IceBall : public ProjectileSpell {
public:
    /// Newtons of the one push that sends the projectile off.
    static constexpr float kPush = 250.0f;

    IceBall();
    void OnTick() override { InstantSpellStep(); }
};

}  // namespace qm
