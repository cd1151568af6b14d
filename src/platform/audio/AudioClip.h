#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qm {

/// A sound: interleaved float PCM samples in [-1, 1], mono or stereo, at its
/// own sample rate. Immutable once made and shared by shared_ptr, so a voice
/// still playing on the audio thread keeps its samples alive after every
/// source that named the clip is gone.
class AudioClip {
public:
    /// nullptr (logged with `name`) for a channel count other than 1 or 2, a
    /// sample rate that is not positive, no samples, a sample count that is
    /// not a whole number of frames, or a sample that is not a finite number.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                                   int sampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }  // frames per second
    /// Frames: one sample per channel.
    int frames() const { return static_cast<int>(samples_.size()) / channels_; }
    /// Seconds at pitch 1.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
    /// Interleaved samples, channels() per frame.
    std::span<const float> samples() const { return samples_; }

private:
    struct Key {};

public:
    AudioClip(Key, std::string name, std::vector<float> samples, int channels, int sampleRate);

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
};

}  // namespace qm
