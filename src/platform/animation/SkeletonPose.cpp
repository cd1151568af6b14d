#include "platform/animation/SkeletonPose.h"

#include <algorithm>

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
    // At rest until the first frame.
    const std::size_t count = skeleton_ ? skeleton_->joints.size() : 0;
    joints_.resize(count);
    skin_.resize(count);
}

SkeletonPose::SkeletonPose(const SkeletonPose& other)
    : Component(other),
      skeleton_(other.skeleton_),
      clips_(other.clips_),
      attachments_(other.attachments_),
      attachedJoints_(other.attachedJoints_),
      input_(other.input_),
      wholePosed_(other.wholePosed_),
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
    attachments_.push_back({index, &target, offset, {}, Quaternion::identity()});
    // The joint and every joint above it, kept rising: parents come first.
    for (int j = index; j >= 0; j = skeleton_->joints[static_cast<std::size_t>(j)].parent) {
        const auto at = std::lower_bound(attachedJoints_.begin(), attachedJoints_.end(), j);
        if (at != attachedJoints_.end() && *at == j) break;  // the rest of the way up is there
        attachedJoints_.insert(at, j);
    }
    attachedPosed_ = false;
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
    if (system_) system_->Unregister(*this);
}

void SkeletonPose::OnClone(const CloneMap& map) {
    for (Attachment& attachment : attachments_) map.Remap(attachment.target);
    animator_ = {};  // found again by the clone's Awake
}

const AnimationClip* SkeletonPose::ClipOf(const Animator* animator, int state) {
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

SkeletonPose::Input SkeletonPose::InputOf(const Animator* animator) {
    const AnimatorBlend blend = animator ? animator->GetBlend() : AnimatorBlend{};
    Input input;
    input.clip = ClipOf(animator, blend.state);
    input.phase = input.clip ? blend.phase : 0.0f;
    if (blend.fromState >= 0 && blend.weight < 1.0f) {
        input.fades = true;
        input.fromClip = ClipOf(animator, blend.fromState);
        input.fromPhase = input.fromClip ? blend.fromPhase : 0.0f;
        input.weight = blend.weight;
    }
    return input;
}

void SkeletonPose::Evaluate() {
    // One given after this woke (a figure dressed in a running scene) is found on its first pose.
    const Animator* animator = animator_.Get();
    if (!animator) {
        FindAnimator();
        animator = animator_.Get();
    }
    if (!skeleton_) return;
    const Input input = InputOf(animator);
    if (!(input == input_) || !attachedPosed_) {
        input_ = input;
        wholePosed_ = false;
        PoseAttached();
    }
    PlaceAttachments();
}

namespace {

// Where a clip stands at a phase, or nothing for the rest pose.
struct ClipAt {
    const AnimationClip* clip = nullptr;
    AnimationClip::Cursor cursor;

    ClipAt(const AnimationClip* of, float phase) : clip(of) {
        if (clip) cursor = clip->CursorAt(phase * clip->duration());
    }
    JointPose Sample(const Skeleton& skeleton, std::size_t joint) const {
        return clip && joint < clip->jointCount() ? clip->SampleJoint(cursor, joint)
                                                  : skeleton.joints[joint].rest;
    }
};

// The pose of one frame: a clip, faded in over another while `fades`.
struct Blended {
    const Skeleton& skeleton;
    ClipAt now;
    ClipAt from;
    bool fades;
    float weight;

    // Joint `j`'s model-space matrix; its parent's in `joints` is already this frame's.
    JointMatrix Joint(std::size_t j, const std::vector<JointMatrix>& joints) const {
        JointPose local = now.Sample(skeleton, j);
        if (fades) local = JointPose::Blend(from.Sample(skeleton, j), local, weight);
        const int parent = skeleton.joints[j].parent;
        return (parent < 0 ? skeleton.root : joints[static_cast<std::size_t>(parent)]) *
               JointMatrix::FromPose(local);
    }
};

}  // namespace

void SkeletonPose::PoseAttached() {
    const Blended pose{*skeleton_,
                       {input_.clip, input_.phase},
                       {input_.fromClip, input_.fromPhase},
                       input_.fades,
                       input_.weight};
    for (int j : attachedJoints_)
        joints_[static_cast<std::size_t>(j)] = pose.Joint(static_cast<std::size_t>(j), joints_);
    for (Attachment& attachment : attachments_) {
        const JointMatrix& m = joints_[static_cast<std::size_t>(attachment.joint)];
        attachment.position = m.MultiplyPoint(attachment.offset);
        attachment.rotation = RotationOf(m);
    }
    attachedPosed_ = true;
}

void SkeletonPose::PlaceAttachments() {
    // Placed every frame, even when the pose holds: nothing else moves them.
    for (const Attachment& attachment : attachments_) {
        Transform* target = attachment.target.Get();
        if (!target) continue;
        target->SetLocalPosition(attachment.position);
        target->SetLocalRotation(attachment.rotation);
    }
}

void SkeletonPose::PoseWhole() const {
    if (wholePosed_ || !skeleton_) return;
    const Blended pose{*skeleton_,
                       {input_.clip, input_.phase},
                       {input_.fromClip, input_.fromPhase},
                       input_.fades,
                       input_.weight};
    const std::size_t count = skeleton_->joints.size();
    joints_.resize(count);
    skin_.resize(count);
    for (std::size_t j = 0; j < count; ++j) {
        joints_[j] = pose.Joint(j, joints_);
        skin_[j] = joints_[j] * skeleton_->joints[j].inverseBind;
    }
    wholePosed_ = true;
}

}  // namespace qm
