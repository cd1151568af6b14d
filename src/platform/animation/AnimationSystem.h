#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"

namespace qm {

class Animator;
class SkeletonPose;

/// Evaluates every enabled Animator once per frame in the animation phase
/// (after Update and the coroutines, before LateUpdate), then poses every
/// enabled SkeletonPose from its Animator's new state. Add it once at
/// start-up: `engine.AddSystem<AnimationSystem>()`.
///
/// Animators register themselves while enabled (and leave when disabled,
/// which destruction does first, so the lists never hold a dead one). The
/// walk tolerates changes made by animation events: an Animator destroyed or
/// disabled during the walk is skipped, one enabled during it is first
/// evaluated next frame.
class AnimationSystem final : public EngineSystem {
public:
    void OnAnimate(float deltaSeconds) override;

    // Called by Animator::OnEnable / OnDisable.
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    // Called by SkeletonPose::OnEnable / OnDisable.
    void Register(SkeletonPose& pose);
    void Unregister(SkeletonPose& pose);

private:
    template <class T>
    struct Members {
        std::vector<T*> entries;  // enable order; null where one left during this frame
        std::size_t holes = 0;
        void Add(T& member);
        void Remove(T& member);
        void Close();
    };

    Members<Animator> animators_;
    Members<SkeletonPose> poses_;
};

}  // namespace qm
