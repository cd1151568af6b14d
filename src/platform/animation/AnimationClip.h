#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Skeleton.h"

namespace qm {

/// One animation clip of a skeleton, baked at a fixed rate so that sampling a
/// fighter's pose costs two table reads and a blend per joint, whatever the
/// keys were. Joints without a channel hold their rest pose.
class AnimationClip {
public:
    /// Frames per second of the baked clip.
    static constexpr float kBakeRate = 60.0f;

    enum class Path { Translation, Rotation, Scale };
    enum class Interpolation { Step, Linear, CubicSpline };

    /// Keys of one joint's translation, rotation or scale, as a file holds them.
    struct Channel {
        int joint = 0;
        Path path = Path::Rotation;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;   ///< seconds, not falling
        std::vector<float> values;  ///< 3 (or 4 for rotations) per key; three times that for CubicSpline
    };

    /// Bakes `channels` for `skeleton` over [0, last key]. A channel that does
    /// not fit (a joint out of range, counts that disagree, a time that falls
    /// or is not finite, a value that is not finite) is refused: `error` says
    /// which, and the result is nullptr.
    static std::shared_ptr<const AnimationClip> Bake(std::string name, const Skeleton& skeleton,
                                                     const std::vector<Channel>& channels,
                                                     std::string& error);

    const std::string& name() const { return name_; }
    /// Seconds from the first frame to the last.
    float duration() const { return duration_; }
    std::size_t jointCount() const { return joints_; }

    /// The local pose of every joint at `seconds` (clamped into the clip);
    /// `out` has one entry per joint.
    void Sample(float seconds, std::span<JointPose> out) const;

    /// Where a moment falls between two baked frames, for sampling joint by joint.
    struct Cursor {
        std::size_t first = 0;
        std::size_t second = 0;
        float t = 0.0f;  // from the first frame to the second, [0, 1)
    };
    /// The frames around `seconds` (clamped into the clip).
    Cursor CursorAt(float seconds) const;
    /// The local pose of joint `joint` (< jointCount()) at `cursor`, the same
    /// as Sample gives it.
    JointPose SampleJoint(const Cursor& cursor, std::size_t joint) const {
        return JointPose::Blend(baked_[cursor.first * joints_ + joint],
                                baked_[cursor.second * joints_ + joint], cursor.t);
    }

private:
    std::string name_;
    float duration_ = 0.0f;
    std::size_t joints_ = 0;
    std::size_t frames_ = 0;
    std::vector<JointPose> baked_;  // frame by frame, joint by joint
};

/// The clips of one model, found by name (a state's "clip").
class ClipSet {
public:
    void Add(std::shared_ptr<const AnimationClip> clip) { clips_.push_back(std::move(clip)); }
    /// The first clip named `name`, or nullptr.
    const AnimationClip* Find(std::string_view name) const;
    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }

private:
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace qm
