#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class AnimationSystem;
class Animator;
class AnimatorController;
class Transform;

/// A skeleton posed by an Animator: every frame, after the animators (frame
/// phase 5), it takes the clip of the Animator's state (each state's "clip"),
/// cross-faded over the state being left, and places the objects attached to
/// joints. Headless runs pose too, so a weapon's hit volume follows its joint.
///
/// Each frame poses only the joints the attachments hang on (and the joints
/// above them); the whole skeleton and its skin matrices are worked out when
/// they are read (drawing), from the pose of the last frame. A pose that
/// holds still (a fallen fighter) is not worked out again at all.
///
/// An attachment given followers (what reads its place: a collider or a
/// renderer under it) is placed only while one of them is enabled on an
/// active object, so a pose that nothing follows and nobody reads (headless,
/// a hit volume switched off) costs a glance at its followers. A pose nobody
/// read since the last frame takes the Animator's state when it is read.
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
    /// From now on `target`'s attachment is placed only while `follower` (or
    /// another of its followers) is enabled on an active object; false for a
    /// target that is not attached.
    bool AddFollower(const Transform& target, Component& follower);
    /// Puts the followed attachments on their joints now, at the last frame's
    /// pose: for code that switches a follower on after the animation phase
    /// and needs its place before the next one.
    void PlaceNow();

    /// Model-space transform of each joint (relative to this object).
    const std::vector<JointMatrix>& jointMatrices() const {
        PoseWhole();
        return joints_;
    }
    /// Joint transform × inverse bind, per joint: what vertices are skinned with.
    const std::vector<JointMatrix>& skinMatrices() const {
        PoseWhole();
        return skin_;
    }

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
        Vector3 position;  // where the pose puts it, in this object's space
        Quaternion rotation;
        std::vector<Ref<Component>> followers;  // none: placed every frame
        bool Followed() const;
    };
    // What a frame's pose is made of: two clips (null: the rest pose) at
    // their phases, the first faded over the second.
    struct Input {
        const AnimationClip* clip = nullptr;
        float phase = 0.0f;
        const AnimationClip* fromClip = nullptr;
        float fromPhase = 0.0f;
        float weight = 1.0f;
        bool fades = false;
        bool operator==(const Input&) const = default;
    };

    void FindAnimator();
    Input InputOf(const Animator* animator) const;
    const AnimationClip* ClipOf(const Animator* animator, int state) const;
    /// Takes this frame's input from the Animator (from the nearest found).
    void TakeInput() const;
    bool AnyFollowed() const;
    /// The joints the attachments need, parents first, and their matrices.
    void PoseAttached();
    void PlaceAttachments();
    /// Every joint and skin matrix from `input_`, if not yet done.
    void PoseWhole() const;

    std::shared_ptr<const Skeleton> skeleton_;
    std::shared_ptr<const ClipSet> clips_;
    std::vector<Attachment> attachments_;
    // Whether anything follows is asked every frame and is most of what a
    // pose does headless: the answer's parts are kept in the pose itself.
    static constexpr int kWatched = 2;
    int unfollowed_ = 0;                            // attachments without followers
    std::array<Ref<Component>, kWatched> watched_;  // the followers, while they fit
    int followerCount_ = 0;

    Ref<Animator> animator_;
    std::vector<int> attachedJoints_;  // the attachments' joints and those above, rising

    // Taken in the animation phase while something follows or reads the pose,
    // else when it is read: reading is drawing, or code asking for the joints.
    mutable const AnimatorController* clipsFor_ = nullptr;  // the controller `stateClips_` was built for
    mutable std::vector<const AnimationClip*> stateClips_;
    mutable Input input_;                 // the last frame's pose
    mutable bool inputTaken_ = false;     // `input_` is this frame's
    mutable bool read_ = false;           // read whole since the last animation phase
    mutable bool attachedPosed_ = false;  // the attachments' places are where `input_` puts them
    // Filled when read, so drawing sees the last frame's pose and a pose nobody
    // draws costs nothing beyond its attachments.
    mutable bool wholePosed_ = false;
    mutable std::vector<JointMatrix> joints_, skin_;
    AnimationSystem* system_ = nullptr;  // the one whose list holds this while enabled
    int systemSlot_ = -1;                // index in that list
};

}  // namespace qm
