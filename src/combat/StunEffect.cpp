/*
 * Raises the fighter's stun flag in Start, along with the animator's and the particles' stunned
 * state, and lowers them from Update once the time has run out. The fighter is required; the
 * animator and the particle controller are optional.
 */
#include "combat/StunEffect.h"

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "presentation/ParticleController.h"

namespace qm {

void StunEffect::StartEffectParam(float _time) { time = _time; }

void StunEffect::Start() {
    characterStats = GetComponent<CharacterStats>();
    chAnimator = GetComponent<Animator>();
    particleController = GetComponent<ParticleController>();
    CharacterStats* victim = characterStats.Get();
    if (!victim) {
        Log::Error("StunEffect on '" + gameObject().name() +
                   "': the object has no CharacterStats to stun; attach stuns to fighters only");
        Destroy(this);
        return;
    }
    victim->stun = true;
    if (Animator* animator = chAnimator.Get()) {
        animator->SetBool("IsStunned", true);
        animator->SetTrigger("Stunned");
    }
    if (ParticleController* particles = particleController.Get()) particles->StunEffect(true);
}

void StunEffect::Update() {
    CharacterStats* victim = characterStats.Get();
    if (!victim) return;
    // Tested before the countdown, so the stun ends on the Update after the one that used up the
    // time: 0.02 s at 0.016 s a frame goes to 0.004, then to -0.012, and the third call clears it.
    if (time > 0.0f) {
        time -= Time::deltaTime();
        return;
    }
    victim->stun = false;
    if (Animator* animator = chAnimator.Get()) animator->SetBool("IsStunned", false);
    if (ParticleController* particles = particleController.Get()) particles->StunEffect(false);
    characterStats.Reset();  // ended once, whatever runs before the removal
    Destroy(this);
}

}  // namespace qm
