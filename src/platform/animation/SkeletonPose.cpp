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
      unfollowed_(other.unfollowed_),
      watched_(other.watched_),
      followerCount_(other.followerCount_),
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
    attachments_.push_back({index, &target, offset, {}, Quaternion::identity(), {}});
    ++unfollowed_;
    // The joint and every joint above it, kept rising: parents come first.
    for (int j = index; j >= 0; j = skeleton_->joints[static_cast<std::size_t>(j)].parent) {
        const auto at = std::lower_bound(attachedJoints_.begin(), attachedJoints_.end(), j);
        if (at != attachedJoints_.end() && *at == j) break;  // the rest of the way up is there
        attachedJoints_.insert(at, j);
    }
    attachedPosed_ = false;
    return true;
}

bool SkeletonPose::AddFollower(const Transform& target, Component& follower) {
    for (Attachment& attachment : attachments_) {
        if (attachment.target.Get() != &target) continue;
        if (attachment.followers.empty()) --unfollowed_;
        attachment.followers.emplace_back(&follower);
        if (followerCount_ < kWatched) watched_[static_cast<std::size_t>(followerCount_)] = &follower;
        ++followerCount_;
        return true;
    }
    return false;
}

bool SkeletonPose::Attachment::Followed() const {
    if (followers.empty()) return true;
    for (const Ref<Component>& follower : followers) {
        const Component* found = follower.Get();
        if (found && found->isActiveAndEnabled()) return true;
    }
    return false;
}

bool SkeletonPose::AnyFollowed() const {
    if (unfollowed_ > 0) return true;
    if (followerCount_ <= kWatched) {
        for (int i = 0; i < followerCount_; ++i) {
            const Component* found = watched_[static_cast<std::size_t>(i)].Get();
            if (found && found->isActiveAndEnabled()) return true;
        }
        return false;
    }
    for (const Attachment& attachment : attachments_) {
        if (attachment.Followed()) return true;
    }
    return false;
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
    // A hidden pose keeps the state it was left in, as one posed every frame did.
    if (skeleton_ && !inputTaken_) TakeInput();
}

void SkeletonPose::OnClone(const CloneMap& map) {
    for (Attachment& attachment : attachments_) {
        map.Remap(attachment.target);
        for (Ref<Component>& follower : attachment.followers) map.Remap(follower);
    }
    for (Ref<Component>& follower : watched_) map.Remap(follower);
    animator_ = {};  // found again by the clone's Awake
}

const AnimationClip* SkeletonPose::ClipOf(const Animator* animator, int state) const {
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

SkeletonPose::Input SkeletonPose::InputOf(const Animator* animator) const {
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
    if (!animator_.Get()) FindAnimator();
    if (!skeleton_) return;
    const bool followed = AnyFollowed();
    inputTaken_ = false;
    // Nothing to place and nobody reading: the next read takes the Animator's state.
    if (!followed && !read_) return;
    read_ = false;
    TakeInput();
    if (!followed) return;
    if (!attachedPosed_) PoseAttached();
    PlaceAttachments();
}

void SkeletonPose::PlaceNow() {
    if (!skeleton_) return;
    if (!inputTaken_) TakeInput();
    if (!attachedPosed_) PoseAttached();
    PlaceAttachments();
}

void SkeletonPose::TakeInput() const {
    const Input input = InputOf(animator_.Get());
    if (!(input == input_)) {
        input_ = input;
        wholePosed_ = false;
        attachedPosed_ = false;
    }
    inputTaken_ = true;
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
    // Worked out in a list that stays in cache from one pose to the next, then
    // handed over: a pose's own list was last touched a frame ago, and each
    // joint read back from it as the next one's parent would wait for memory.
    thread_local std::vector<JointMatrix> chain;
    chain.resize(joints_.size());
    for (int j : attachedJoints_) {
        const auto at = static_cast<std::size_t>(j);
        chain[at] = pose.Joint(at, chain);
    }
    for (int j : attachedJoints_) joints_[static_cast<std::size_t>(j)] = chain[static_cast<std::size_t>(j)];
    for (Attachment& attachment : attachments_) {
        const JointMatrix& m = chain[static_cast<std::size_t>(attachment.joint)];
        attachment.position = m.MultiplyPoint(attachment.offset);
        attachment.rotation = RotationOf(m);
    }
    attachedPosed_ = true;
}

void SkeletonPose::PlaceAttachments() {
    // Placed every frame, even when the pose holds: nothing else moves them.
    for (const Attachment& attachment : attachments_) {
        Transform* target = attachment.target.Get();
        if (!target || !attachment.Followed()) continue;
        target->SetLocalPosition(attachment.position);
        target->SetLocalRotation(attachment.rotation);
    }
}

void SkeletonPose::PoseWhole() const {
    if (!skeleton_) return;
    read_ = true;
    if (!inputTaken_) TakeInput();
    if (wholePosed_) return;
    const Blended pose{*skeleton_,
                       {input_.clip, input_.phase},
                       {input_.fromClip, input_.fromPhase},
                       input_.fades,
                       input_.weight};
    const std::size_t count = skeleton_->joints.size();
    joints_.resize(count);
    skin_.resize(count);
    // The joints the attachments hang on are this pose's already.
    auto attached = attachedPosed_ ? attachedJoints_.begin() : attachedJoints_.end();
    for (std::size_t j = 0; j < count; ++j) {
        if (attached != attachedJoints_.end() && static_cast<std::size_t>(*attached) == j) {
            ++attached;
        } else {
            joints_[j] = pose.Joint(j, joints_);
        }
        skin_[j] = joints_[j] * skeleton_->joints[j].inverseBind;
    }
    wholePosed_ = true;
}

}  // namespace qm
