/*
 * Steers a computer fighter one frame at a time. Update finds the opponent, measures the distance
 * on the ground plane and hands the frame to Approach, which walks the navigation agent, or to
 * Engage, which stands, turns and swings. Halt undoes what Approach switched on, both before a
 * swing and when there is nobody to fight.
 */
#include "scenes/SparringPartner.h"

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"

namespace qm {

void SparringPartner::Start() {
    stats_ = GetComponent<CharacterStats>();
    agent_ = GetComponent<NavMeshAgent>();
    animator_ = GetComponent<Animator>();
}

void SparringPartner::OnClone(const CloneMap& map) { map.Remap(opponent); }

CharacterStats* SparringPartner::Opponent() {
    if (opponent) return opponent.Get();
    // A search of the scene, so not every frame while there is no player.
    searchWait_ -= Time::deltaTime();
    if (searchWait_ > 0.0f) return nullptr;
    // The wait starts at 0, so the first call searches; after a miss at 60 frames a second, about
    // 30 frames pass before the next search.
    searchWait_ = kSearchInterval;
    if (GameObject* player = FindWithTag("Player")) opponent = player->GetComponent<CharacterStats>();
    return opponent.Get();
}

void SparringPartner::Update() {
    CharacterStats* me = stats_.Get();
    // Dying switched the agent off; the body keeps its last pose.
    if (!me || me->isDead) return;
    CharacterStats* target = Opponent();
    if (!target || target->isDead) {
        Halt();
        return;
    }
    Vector3 toTarget = target->transform().position() - transform().position();
    toTarget.y = 0.0f;
    const float distance = toTarget.Magnitude();
    if (distance <= reach) {
        Engage(*me, *target, distance);
    } else {
        Approach(*target);
    }
}

void SparringPartner::Approach(CharacterStats& target) {
    if (Animator* animator = animator_.Get()) animator->SetBool("Move", true);
    NavMeshAgent* agent = agent_.Get();
    if (!agent || !agent->isActiveAndEnabled()) return;
    agent->SetIsStopped(false);
    repath_ -= Time::deltaTime();
    // The current path is kept until the countdown ends, but an agent without a path gets one at
    // once.
    if (repath_ > 0.0f && agent->hasPath()) return;
    repath_ = repathInterval;
    agent->SetDestination(target.transform().position());
}

void SparringPartner::Engage(CharacterStats& me, CharacterStats& target, float distance) {
    Halt();
    Vector3 toTarget = target.transform().position() - transform().position();
    toTarget.y = 0.0f;
    // A nearly zero offset gives no direction to look along, so the rotation is left as it is.
    if (distance > 1e-4f) {
        const Quaternion facing = Quaternion::LookRotation(toTarget);
        // At 540 degrees a second and 60 frames a second this turns at most 9 degrees a frame.
        transform().SetRotation(
            Quaternion::RotateTowards(transform().rotation(), facing, turnSpeed * Time::deltaTime()));
    }
    Animator* animator = animator_.Get();
    // The breather runs only between swings, so a slowed swing does not eat it.
    if (animator && animator->currentStateName() == "Attack") {
        pause_ = swingPause;
        return;
    }
    pause_ -= Time::deltaTime();
    if (pause_ > 0.0f) return;
    // Measured after this frame's turn; pause_ stays spent meanwhile, so the swing is asked for as
    // soon as the angle fits.
    if (Vector3::Angle(transform().forward(), toTarget) > facingDegrees) return;
    me.StartAttackAnimation();
}

void SparringPartner::Halt() {
    if (Animator* animator = animator_.Get()) animator->SetBool("Move", false);
    NavMeshAgent* agent = agent_.Get();
    if (agent && agent->isActiveAndEnabled()) agent->SetIsStopped(true);
}

}  // namespace qm
