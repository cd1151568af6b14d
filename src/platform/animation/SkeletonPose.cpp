#include "platform/animation/SkeletonPose.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace qm {
namespace {

Quaternion RotationOf(const JointMatrix& m) {
    // A skeleton has no shear: the z and y axes alone give the turn.
    return Quaternion::LookRotation({m.m[6], m.m[7], m.m[8]}, {m.m[3], m.m[4], m.m[5]});
}

}  // namespace

SkeletonPose::SkeletonPose(std::shared_ptr<const Skeleton> skeleton, std::shared_ptr<const ClipSet> clips)
    : skeleton_(std::move(skeleton)), clips_(std::move(clips)) {
    Pose(nullptr);  // at rest until the first frame
}

SkeletonPose::SkeletonPose(const SkeletonPose& other)
    : Component(other),
      skeleton_(other.skeleton_),
      clips_(other.clips_),
      attachments_(other.attachments_),
      joints_(other.joints_),
      skin_(other.skin_) {}

SkeletonPose::~SkeletonPose() = default;

bool SkeletonPose::Attach(std::string_view joint, Transform& target, Vector3 offset) {
    const int index = skeleton_ ? skeleton_->Find(joint) : -1;
    if (index < 0) {
        Log::Error("SkeletonPose on '" + name() + "': no joint '" + std::string(joint) + "' to attach '" +
                   target.name() + "' to");
        return false;
    }
    attachments_.push_back({index, &target, offset});
    return true;
}

void SkeletonPose::Awake() { FindAnimator(); }

void SkeletonPose::FindAnimator() {
    for (Transform* t = &transform(); t && !animator_; t = t->parent()) {
        if (Animator* found = t->gameObject().GetComponent<Animator>()) animator_ = found;
    }
}

void SkeletonPose::OnEnable() {
    Engine* engine = Engine::Current();
    if (AnimationSystem* system = engine ? engine->GetSystem<AnimationSystem>() : nullptr)
        system->Register(*this);
}

void SkeletonPose::OnDisable() {
    Engine* engine = Engine::Current();
    if (AnimationSystem* system = engine ? engine->GetSystem<AnimationSystem>() : nullptr)
        system->Unregister(*this);
    systemSlot_ = -1;
}

void SkeletonPose::OnClone(const CloneMap& map) {
    for (Attachment& attachment : attachments_) map.Remap(attachment.target);
    animator_ = {};  // found again by the clone's Awake
}

const AnimationClip* SkeletonPose::ClipOf(int state) {
    const Animator* animator = animator_.Get();
    const AnimatorController* controller = animator ? animator->controller().get() : nullptr;
    if (!controller || !clips_) return nullptr;
    if (controller != clipsFor_) {
        clipsFor_ = controller;
        stateClips_.clear();
        for (const AnimatorController::State& s : controller->states()) {
            const AnimationClip* clip = clips_->Find(s.clip);
            if (!clip) {
                Log::Warning("SkeletonPose on '" + name() + "': the model has no clip '" + s.clip +
                             "' for the state '" + s.name + "' of " + controller->source() +
                             "; the skeleton stands at rest in it");
            }
            stateClips_.push_back(clip);
        }
    }
    return state >= 0 && static_cast<std::size_t>(state) < stateClips_.size()
               ? stateClips_[static_cast<std::size_t>(state)]
               : nullptr;
}

void SkeletonPose::Sample(int state, float phase, std::vector<JointPose>& out) {
    if (const AnimationClip* clip = ClipOf(state)) {
        clip->Sample(phase * clip->duration(), out);
        return;
    }
    for (std::size_t j = 0; j < out.size(); ++j) out[j] = skeleton_->joints[j].rest;
}

void SkeletonPose::Evaluate() {
    // One given after this woke (a figure dressed in a running scene) is found on its first pose.
    if (!animator_.Get()) FindAnimator();
    Pose(animator_.Get());
}

void SkeletonPose::Pose(const Animator* animator) {
    if (!skeleton_) return;
    const std::size_t count = skeleton_->joints.size();
    pose_.resize(count);
    joints_.resize(count);
    skin_.resize(count);
    const AnimatorBlend blend = animator ? animator->GetBlend() : AnimatorBlend{};
    Sample(blend.state, blend.phase, pose_);
    if (blend.fromState >= 0 && blend.weight < 1.0f) {
        fading_.resize(count);
        Sample(blend.fromState, blend.fromPhase, fading_);
        for (std::size_t j = 0; j < count; ++j)
            pose_[j] = JointPose::Blend(fading_[j], pose_[j], blend.weight);
    }
    for (std::size_t j = 0; j < count; ++j) {
        const int parent = skeleton_->joints[j].parent;
        const JointMatrix local = JointMatrix::FromPose(pose_[j]);
        // Parents come first, so theirs is already this frame's.
        joints_[j] = (parent < 0 ? skeleton_->root : joints_[static_cast<std::size_t>(parent)]) * local;
        skin_[j] = joints_[j] * skeleton_->joints[j].inverseBind;
    }
    for (const Attachment& attachment : attachments_) {
        Transform* target = attachment.target.Get();
        if (!target) continue;
        const JointMatrix& m = joints_[static_cast<std::size_t>(attachment.joint)];
        target->SetLocalPosition(m.MultiplyPoint(attachment.offset));
        target->SetLocalRotation(RotationOf(m));
    }
}

}  // namespace qm
