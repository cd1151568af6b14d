/*
 * Takes a share of the fighter's movement speed in Start, counts the timer down in Update and
 * hands the share back in End. The amount taken is stored rather than worked out again, since the
 * speed may have changed by the time it is returned.
 */
#include "combat/FreezingEffect.h"

#include "combat/CharacterStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "presentation/ParticleController.h"

namespace qm {
namespace {
constexpr float kSpeedTaken = 0.9f;  // fraction of the current movement speed
}  // namespace

void FreezingEffect::SetTimer(float _timer) { timer = _timer; }

void FreezingEffect::Start() {
    _characterStats = GetComponent<CharacterStats>();
    particleController = GetComponent<ParticleController>();
    CharacterStats* victim = _characterStats.Get();
    if (!victim) {
        Log::Error("FreezingEffect on '" + gameObject().name() +
                   "': the object has no CharacterStats to slow; attach freezing to fighters only");
        Destroy(this);
        return;
    }
    // At speed 10 this stores 9 and leaves 1; a second freeze then stores 0.9 and leaves 0.1.
    // Adding both back gives 10 in either order.
    saveParam = kSpeedTaken * victim->movementSpeed;
    victim->movementSpeed -= saveParam;
    if (ParticleController* particles = particleController.Get()) particles->FreezingEffect(true);
}

void FreezingEffect::Update() {
    if (!_characterStats) return;
    if (timer <= 0.0f) {
        End();
    } else {
        timer -= Time::deltaTime();
    }
}

void FreezingEffect::End() {
    if (CharacterStats* victim = _characterStats.Get()) victim->movementSpeed += saveParam;
    if (ParticleController* particles = particleController.Get()) particles->FreezingEffect(false);
    _characterStats.Reset();  // given back once, whatever runs before the removal
    Destroy(this);
}

}  // namespace qm
