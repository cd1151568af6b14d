#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonPose.h"

namespace qm {

void AnimationSystem::OnAnimate(float deltaSeconds) {
    // Animators registered by events during the walk land past `count`.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto* animator = static_cast<Animator*>(Object::Resolve(animators_[i]));
        if (!animator || !animator->isActiveAndEnabled()) continue;
        animator->Evaluate(deltaSeconds);
    }
    if (emptySlots_ > 0) Compact();
    // Poses read the states just reached; nothing in posing enables or destroys.
    for (HandleId id : poses_) {
        auto* pose = static_cast<SkeletonPose*>(Object::Resolve(id));
        if (pose && pose->isActiveAndEnabled()) pose->Evaluate();
    }
    if (emptyPoseSlots_ > 0) CompactPoses();
}

void AnimationSystem::Register(SkeletonPose& pose) {
    if (pose.systemSlot_ >= 0) return;
    pose.systemSlot_ = static_cast<int>(poses_.size());
    poses_.push_back(pose.handle());
}

void AnimationSystem::Unregister(SkeletonPose& pose) {
    const int slot = pose.systemSlot_;
    pose.systemSlot_ = -1;
    if (slot < 0 || static_cast<std::size_t>(slot) >= poses_.size()) return;
    if (poses_[static_cast<std::size_t>(slot)] != pose.handle()) return;
    poses_[static_cast<std::size_t>(slot)] = {};
    ++emptyPoseSlots_;
}

void AnimationSystem::CompactPoses() {
    std::size_t kept = 0;
    for (HandleId id : poses_) {
        auto* pose = static_cast<SkeletonPose*>(Object::Resolve(id));
        if (!pose) continue;
        pose->systemSlot_ = static_cast<int>(kept);
        poses_[kept++] = id;
    }
    poses_.resize(kept);
    emptyPoseSlots_ = 0;
}

void AnimationSystem::Register(Animator& animator) {
    if (animator.systemSlot_ >= 0) return;
    animator.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(animator.handle());
}

void AnimationSystem::Unregister(Animator& animator) {
    const int slot = animator.systemSlot_;
    animator.systemSlot_ = -1;
    if (slot < 0 || static_cast<std::size_t>(slot) >= animators_.size()) return;
    if (animators_[static_cast<std::size_t>(slot)] != animator.handle()) return;
    // Left as a hole so a walk in progress keeps its indices; closed after it.
    animators_[static_cast<std::size_t>(slot)] = {};
    ++emptySlots_;
}

void AnimationSystem::Compact() {
    std::size_t kept = 0;
    for (HandleId id : animators_) {
        auto* animator = static_cast<Animator*>(Object::Resolve(id));
        if (!animator) continue;
        animator->systemSlot_ = static_cast<int>(kept);
        animators_[kept++] = id;
    }
    animators_.resize(kept);
    emptySlots_ = 0;
}

}  // namespace qm
