#pragma once

#include "spells/DashSpell.h"

namespace qm {

/// The stunning dash: every fighter the dashing player touches is struck
/// like the fiery lunge's victims and, whatever the blow did (an invulnerable
/// fighter takes nothing), stunned for 3 s. Its timers step on the engine's
/// own per-frame call.
class DeafeningWave : public DashSpell {
public:
    DeafeningWave();

    /// During the dash, strikes and stuns the fighter on `other`'s own object.
    void OnTriggerEnter(Collider& other) override;

protected:
    void Update() override { DurationSpellStep(); }
};

}  // namespace qm
