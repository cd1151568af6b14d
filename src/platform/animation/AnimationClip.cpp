/*
 * Turns keyed channels into a table of joint poses at a fixed rate and reads poses back by
 * blending two neighbouring frames. Bake checks the channels first, fills the table with rest
 * poses, then overwrites the component that each channel drives, so of two channels for the same
 * joint and path the later one wins. CursorAt turns seconds into a pair of frames, and Sample
 * applies that pair to the joints. ClipSet searches its clips by name.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// Index of the key at or before `t` in a rising list with at least one key.
std::size_t KeyBefore(const std::vector<float>& times, float t) {
    const auto after = std::upper_bound(times.begin(), times.end(), t);
    // The key before the first later one is the last of those at equal times. For times 0, 0.5, 1
    // and t = 0.5 the search stops at index 2, so the result is 1.
    return after == times.begin() ? 0 : static_cast<std::size_t>(after - times.begin()) - 1;
}

// The value of a channel at `t`, as `width` floats (the in- and out-tangents
// of a cubic spline are skipped: the baked rate keeps the curve close enough).
void Evaluate(const AnimationClip::Channel& channel, std::size_t width, float t, float* out) {
    const std::size_t stride = channel.interpolation == AnimationClip::Interpolation::CubicSpline ? 3 : 1;
    const auto value = [&](std::size_t key, std::size_t component) {
        // A cubic spline key stores in-tangent, value and out-tangent, so the value is the middle
        // group: key 2 of a rotation starts at (2 * 3 + 1) * 4 = 28.
        return channel.values[(key * stride + (stride == 3 ? 1 : 0)) * width + component];
    };
    const std::size_t a = KeyBefore(channel.times, t);
    // At the last key b equals a, and its value is held.
    const std::size_t b = std::min(a + 1, channel.times.size() - 1);
    float f = 0.0f;
    if (b != a && channel.interpolation != AnimationClip::Interpolation::Step) {
        const float span = channel.times[b] - channel.times[a];
        // Two keys at the same time would divide by zero; the clamp holds the first key for
        // moments before it.
        f = span > 0.0f ? std::clamp((t - channel.times[a]) / span, 0.0f, 1.0f) : 0.0f;
    }
    float sign = 1.0f;
    if (width == 4) {  // rotations the short way round
        float dot = 0.0f;
        for (std::size_t c = 0; c < 4; ++c) dot += value(a, c) * value(b, c);
        // q and -q are the same rotation, so a negative dot product is cured by flipping the
        // second key before the blend.
        sign = dot < 0.0f ? -1.0f : 1.0f;
    }
    for (std::size_t c = 0; c < width; ++c) out[c] = value(a, c) + (sign * value(b, c) - value(a, c)) * f;
}

std::string Check(const AnimationClip::Channel& channel, const Skeleton& skeleton) {
    if (channel.joint < 0 || static_cast<std::size_t>(channel.joint) >= skeleton.joints.size())
        return "a channel names joint " + std::to_string(channel.joint) +
               ", which the skeleton does not have";
    if (channel.times.empty()) return "a channel has no keys";
    const std::size_t width = channel.path == AnimationClip::Path::Rotation ? 4 : 3;
    const std::size_t stride = channel.interpolation == AnimationClip::Interpolation::CubicSpline ? 3 : 1;
    // Evaluate indexes without bounds checks and relies on this exact count: 10 rotation keys need
    // 40 floats, or 120 as a cubic spline.
    if (channel.values.size() != channel.times.size() * width * stride)
        return "a channel of joint '" + skeleton.joints[static_cast<std::size_t>(channel.joint)].name +
               "' has " + std::to_string(channel.times.size()) + " keys but " +
               std::to_string(channel.values.size()) + " values";
    for (std::size_t i = 0; i < channel.times.size(); ++i) {
        // Equal neighbouring times pass.
        if (!std::isfinite(channel.times[i]) || channel.times[i] < 0.0f ||
            (i > 0 && channel.times[i] < channel.times[i - 1]))
            return "a channel's key times fall back or are not finite non-negative seconds";
    }
    for (float v : channel.values) {
        if (!std::isfinite(v)) return "a channel has a value that is not a finite number";
    }
    return {};
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Bake(std::string name, const Skeleton& skeleton,
                                                         const std::vector<Channel>& channels,
                                                         std::string& error) {
    float last = 0.0f;
    for (const Channel& channel : channels) {
        error = Check(channel, skeleton);
        if (!error.empty()) return nullptr;
        last = std::max(last, channel.times.back());
    }
    // A clip longer than ten minutes is a fault in its file, not a fighter's move.
    if (last > 600.0f) {
        error = "the clip lasts " + std::to_string(last) + " s";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = std::move(name);
    clip->duration_ = last;
    clip->joints_ = skeleton.joints.size();
    // Rounded up so that the last key is covered: 0.51 s * 60 = 30.6 gives 31 steps and 32 frames.
    // Without channels one rest frame remains.
    clip->frames_ = static_cast<std::size_t>(std::ceil(last * kBakeRate)) + 1;
    clip->baked_.resize(clip->frames_ * clip->joints_);
    for (std::size_t f = 0; f < clip->frames_; ++f) {
        for (std::size_t j = 0; j < clip->joints_; ++j)
            clip->baked_[f * clip->joints_ + j] = skeleton.joints[j].rest;
    }
    for (const Channel& channel : channels) {
        const std::size_t width = channel.path == Path::Rotation ? 4 : 3;
        for (std::size_t f = 0; f < clip->frames_; ++f) {
            // The last frame can lie past the last key (31 / 60 = 0.517 s in a 0.51 s clip), so
            // its time is capped.
            const float t = std::min(static_cast<float>(f) / kBakeRate, last);
            float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            Evaluate(channel, width, t, v);
            JointPose& pose = clip->baked_[f * clip->joints_ + static_cast<std::size_t>(channel.joint)];
            switch (channel.path) {
                case Path::Translation:
                    pose.translation = {v[0], v[1], v[2]};
                    break;
                case Path::Rotation:
                    // A component-wise blend of two unit quaternions is shorter than one, hence
                    // the normalising.
                    pose.rotation = Quaternion::Normalize({v[0], v[1], v[2], v[3]});
                    break;
                case Path::Scale:
                    pose.scale = {v[0], v[1], v[2]};
                    break;
            }
        }
    }
    error.clear();
    return clip;
}

AnimationClip::Cursor AnimationClip::CursorAt(float seconds) const {
    // NaN would survive the clamp and make the cast to an index undefined; infinite times go to
    // the start as well.
    const float at = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, duration_) * kBakeRate : 0.0f;
    Cursor cursor;
    cursor.first = std::min(static_cast<std::size_t>(at), frames_ - 1);
    cursor.second = std::min(cursor.first + 1, frames_ - 1);
    // At 0.125 s, 0.125 * 60 = 7.5 gives frames 7 and 8 with t = 0.5.
    cursor.t = at - static_cast<float>(cursor.first);
    return cursor;
}

void AnimationClip::Sample(float seconds, std::span<JointPose> out) const {
    const std::size_t count = std::min(out.size(), joints_);
    // A default-constructed clip has no frames, and `frames_ - 1` in CursorAt would wrap around.
    if (frames_ == 0) return;
    const Cursor cursor = CursorAt(seconds);
    for (std::size_t j = 0; j < count; ++j) out[j] = SampleJoint(cursor, j);
}

const AnimationClip* ClipSet::Find(std::string_view name) const {
    for (const auto& clip : clips_) {
        if (clip->name() == name) return clip.get();
    }
    return nullptr;
}

}  // namespace qm
