#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class Animator;
class AnimatorController;
class Transform;

/// A skeleton posed by an Animator: every frame, after the animators (frame
/// phase 5), it samples the clip of the Animator's state (each state's
/// "clip"), cross-fades it over the state being left, and keeps the skin
/// matrices that skinned meshes on this object draw with. Headless runs pose
/// too, so objects attached to joints (a weapon's hit volume) follow them.
///
/// The Animator is the one on this object or the nearest above it, found on
/// Awake. Without one, or for a state whose clip the model lacks, the
/// skeleton stands at rest (logged once per clip name).
class SkeletonPose : public Component {
public:
    SkeletonPose() = default;
    SkeletonPose(std::shared_ptr<const Skeleton> skeleton, std::shared_ptr<const ClipSet> clips);
    SkeletonPose(const SkeletonPose& other);
    ~SkeletonPose() override;

    const std::shared_ptr<const Skeleton>& skeleton() const { return skeleton_; }
    const std::shared_ptr<const ClipSet>& clips() const { return clips_; }

    /// Keeps `target` (a child of this object) on `joint`, `offset` along the
    /// joint's own axes; false (logged) for a joint the skeleton lacks.
    bool Attach(std::string_view joint, Transform& target, Vector3 offset = {});

    /// Model-space transform of each joint (relative to this object).
    const std::vector<JointMatrix>& jointMatrices() const { return joints_; }
    /// Joint transform × inverse bind, per joint: what vertices are skinned with.
    const std::vector<JointMatrix>& skinMatrices() const { return skin_; }

    /// Poses the skeleton now from the Animator's state.
    void Evaluate();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClone(const CloneMap& map) override;

private:
    friend class AnimationSystem;

    struct Attachment {
        int joint = 0;
        Ref<Transform> target;
        Vector3 offset;
    };

    void FindAnimator();
    void Pose(const Animator* animator);
    const AnimationClip* ClipOf(int state);
    void Sample(int state, float phase, std::vector<JointPose>& out);

    std::shared_ptr<const Skeleton> skeleton_;
    std::shared_ptr<const ClipSet> clips_;
    std::vector<Attachment> attachments_;

    Ref<Animator> animator_;
    const AnimatorController* clipsFor_ = nullptr;  // the controller `stateClips_` was built for
    std::vector<const AnimationClip*> stateClips_;
    std::vector<JointPose> pose_, fading_;
    std::vector<JointMatrix> joints_, skin_;
    int systemSlot_ = -1;
};

}  // namespace qm
