#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonPose.h"

namespace qm {

namespace {
constexpr std::size_t kWalkAhead = 4;  // entries fetched ahead of the walk
}  // namespace

void AnimationSystem::OnAnimate(float deltaSeconds) {
    // Animators registered by events during the walk land past `count`.
    const std::size_t count = animators_.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A thousand fighters' animators lie all over memory: each is fetched
        // a few steps before its turn.
        if (i + kWalkAhead < count) __builtin_prefetch(animators_.entries[i + kWalkAhead]);
        Animator* animator = animators_.entries[i];
        if (!animator || !animator->isActiveAndEnabled()) continue;
        animator->Evaluate(deltaSeconds);
    }
    if (animators_.holes > 0) animators_.Close();
    // Poses read the states just reached; nothing in posing enables or destroys.
    const std::size_t poses = poses_.entries.size();
    for (std::size_t i = 0; i < poses; ++i) {
        if (i + kWalkAhead < poses) __builtin_prefetch(poses_.entries[i + kWalkAhead]);
        SkeletonPose* pose = poses_.entries[i];
        if (pose && pose->isActiveAndEnabled()) pose->Evaluate();
    }
    if (poses_.holes > 0) poses_.Close();
}

// A member keeps the system it joined, so it leaves that one even when
// another engine (a nested one, in tests) is current by then.
void AnimationSystem::Register(Animator& animator) {
    if (animator.system_) return;
    animator.system_ = this;
    animators_.Add(animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    if (animator.system_ != this) return;
    animator.system_ = nullptr;
    animators_.Remove(animator);
}

void AnimationSystem::Register(SkeletonPose& pose) {
    if (pose.system_) return;
    pose.system_ = this;
    poses_.Add(pose);
}

void AnimationSystem::Unregister(SkeletonPose& pose) {
    if (pose.system_ != this) return;
    pose.system_ = nullptr;
    poses_.Remove(pose);
}

template <class T>
void AnimationSystem::Members<T>::Add(T& member) {
    member.systemSlot_ = static_cast<int>(entries.size());
    entries.push_back(&member);
}

template <class T>
void AnimationSystem::Members<T>::Remove(T& member) {
    const auto slot = static_cast<std::size_t>(member.systemSlot_);
    member.systemSlot_ = -1;
    // Left as a hole so a walk in progress keeps its indices; closed after it.
    entries[slot] = nullptr;
    ++holes;
}

template <class T>
void AnimationSystem::Members<T>::Close() {
    std::erase(entries, nullptr);
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i]->systemSlot_ = static_cast<int>(i);
    holes = 0;
}

}  // namespace qm
