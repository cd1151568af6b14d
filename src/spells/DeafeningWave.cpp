#include "spells/DeafeningWave.h"

#include "combat/CharacterStats.h"
#include "combat/StunEffect.h"
#include "platform/core/GameObject.h"
#include "presentation/ParticleController.h"

namespace qm {

DeafeningWave::DeafeningWave()
    : DashSpell(
          {Spells::deafeningWave, "DeafeningWave", "FieryLunge", &ParticleController::DeafeningWaveEffect}) {}

void DeafeningWave::OnTriggerEnter(Collider& other) {
    // Read through the handle again: the blow may have run a death's code.
    if (CharacterStats* struck = StrikeTouched(other).Get()) struck->gameObject().AddComponent<StunEffect>();
}

}  // namespace qm
