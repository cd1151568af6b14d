#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"

namespace qm {

class AudioMixer;

/// A group of an AudioMixer: a volume stage that sources are routed through,
/// under its parent group up to the mixer's "Master". A value type; an empty
/// group (default) means "not routed".
class AudioMixerGroup {
public:
    AudioMixerGroup() = default;

    explicit operator bool() const { return mixer_ != nullptr; }
    bool operator==(const AudioMixerGroup& other) const {
        return mixer_ == other.mixer_ && index_ == other.index_;
    }

    /// The mixer the group belongs to (where its exposed parameters are set).
    const std::shared_ptr<AudioMixer>& audioMixer() const { return mixer_; }
    /// The group's name; empty for an empty group.
    std::string name() const;
    int index() const { return index_; }

private:
    friend class AudioMixer;
    AudioMixerGroup(std::shared_ptr<AudioMixer> mixer, int index) : mixer_(std::move(mixer)), index_(index) {}

    std::shared_ptr<AudioMixer> mixer_;
    int index_ = -1;
};

/// The audio model: a tree of groups with volumes in decibels, named exposed
/// parameters that set those volumes, and the voices now playing. Mix()
/// renders every voice into an output buffer.
///
/// Threading rule. Mix() is called from the audio device's thread (the SDL
/// callback); everything else from the main thread. Every member function
/// takes the mixer's one mutex for its whole (short) body, so the voice list,
/// the group volumes and the parameters are never seen half-changed. Clips are
/// immutable and held by shared_ptr, so a voice never outlives its samples.
/// Nothing called under the lock calls back out, so no call can deadlock; do
/// not call mixer functions from inside Mix (nothing in Mix calls game code).
///
/// Create mixers with AudioMixer::Create: groups hand out shared ownership of
/// their mixer.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    using VoiceId = std::uint64_t;  // 0 is never a voice

    static constexpr float kSilentDecibels = -80.0f;  // and below: gain 0
    static constexpr float kMaxDecibels = 20.0f;      // volumes above are clamped (gain 10)
    /// The mix never goes above this (−1 dBFS): a limiter on the sum turns
    /// the gain down the moment a peak would pass it, so a pile of blows
    /// gets quieter instead of clipping.
    static constexpr float kCeiling = 0.8912509f;
    /// Seconds the limiter takes to give back about two thirds of what it took.
    static constexpr float kLimiterReleaseSeconds = 0.15f;

    /// A mixer with its "Master" group.
    static std::shared_ptr<AudioMixer> Create(std::string name = "Mixer");

    /// Linear gain of a volume in decibels: 10^(dB/20); 0 dB is 1, -6 dB about
    /// 0.501; -80 dB and below (and NaN) is 0; above +20 dB is held at 10.
    static float DecibelsToGain(float decibels);

    const std::string& name() const { return name_; }
    AudioMixerGroup master();
    /// A new group under `parent` (of this mixer; the master when empty). A
    /// parent of another mixer or a name already used is logged and gives an empty group.
    AudioMixerGroup AddGroup(std::string groupName, AudioMixerGroup parent = {});
    AudioMixerGroup FindGroup(std::string_view groupName);

    /// Publishes the volume (dB) of `group` under `parameterName` for
    /// SetFloat/GetFloat. A name already exposed or a foreign group is logged and refused.
    bool ExposeParameter(std::string parameterName, AudioMixerGroup group);
    /// Sets an exposed volume in decibels, clamped to [-80, +20]. Unknown names
    /// and NaN give false and change nothing.
    bool SetFloat(std::string_view parameterName, float decibels);
    /// The exposed volume in decibels; false for an unknown name (`decibels` untouched).
    bool GetFloat(std::string_view parameterName, float& decibels) const;

    /// The linear gain a voice routed to `group` gets from the whole chain up to the master.
    float GroupGain(AudioMixerGroup group) const;

    /// Sums every playing voice × its volume × its group chain's gain into
    /// `out` (frames × channels interleaved floats, overwritten, each held
    /// within ±kCeiling by the limiter, all channels of a frame by the same
    /// gain), resampling each clip to `sampleRate`, then advances the
    /// voices: looping ones wrap, the others are dropped when they end.
    /// Mono clips go to every channel; stereo clips to the first two (averaged
    /// into a single channel). Bad arguments leave `out` untouched or silent.
    void Mix(float* out, int frames, int channels, int sampleRate);

    /// Moves the voices on by `seconds` of frame time, as Mix would, when
    /// nothing mixes this mixer (no sound device, a headless run), so a voice
    /// ends when its clip has played either way. While Mix runs at least every
    /// kUnmixedGraceSeconds it decides alone and this changes nothing. The
    /// audio system calls it once per frame for its output.
    void Advance(float seconds);
    /// How long the mixer waits for a Mix before it moves voices on by itself, seconds.
    static constexpr double kUnmixedGraceSeconds = 0.5;

    // ---- voices, as AudioSource drives them ----

    struct VoiceSettings {
        std::shared_ptr<const AudioClip> clip;
        AudioMixerGroup group;     // of this mixer; empty: the master
        HandleId owner;            // the source that plays it
        float volume = 1.0f;       // the source's volume, clamped to [0, 1]
        float volumeScale = 1.0f;  // a one-shot's own factor, >= 0
        float pitch = 1.0f;        // playback rate factor, clamped to [0.01, 3]
        bool loop = false;
    };
    /// Starts a voice; 0 (logged) without a clip or with a group of another mixer.
    VoiceId StartVoice(VoiceSettings settings);
    void StopVoice(VoiceId voice);
    /// Stops every voice of `owner` (its clip and its one-shots).
    void StopVoicesOf(HandleId owner);
    void SetVoicePaused(VoiceId voice, bool paused);
    void SetVoiceLoop(VoiceId voice, bool loop);
    /// Applies a source's volume, pitch and routing to all its voices.
    void SetOwnerVolume(HandleId owner, float volume);
    void SetOwnerPitch(HandleId owner, float pitch);
    void SetOwnerGroup(HandleId owner, AudioMixerGroup group);
    /// The voice exists and is not paused.
    bool IsVoicePlaying(VoiceId voice) const;
    bool IsVoicePaused(VoiceId voice) const;
    /// Voices in the list (playing or paused).
    int voiceCount() const;
    int VoiceCountOf(HandleId owner) const;
    /// Voices started since the mixer was made, ended ones included.
    std::uint64_t startedVoiceCount() const;

    // Built only through Create.
    struct Key {};
    AudioMixer(Key, std::string name);

private:
    struct Group {
        std::string name;
        int parent = -1;  // -1 for the master
        float decibels = 0.0f;
    };
    struct Parameter {
        std::string name;
        int group = 0;
    };
    struct Voice {
        VoiceId id = 0;
        HandleId owner;
        std::shared_ptr<const AudioClip> clip;
        int group = 0;
        float volume = 1.0f;
        float volumeScale = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        double position = 0.0;  // clip frames
    };

    bool Owns(const AudioMixerGroup& group) const { return group.mixer_.get() == this; }
    float ChainGainLocked(int group) const;
    Voice* FindLocked(VoiceId voice);
    const Voice* FindLocked(VoiceId voice) const;
    /// Renders one voice into `out`; false once a voice that does not loop has ended.
    static bool RenderVoice(Voice& voice, float gain, float* out, int frames, int channels, int sampleRate);
    void Limit(float* out, int frames, int channels, int sampleRate);
    /// Moves one voice on by `seconds` without rendering; false once a voice that does not loop has ended.
    static bool AdvanceVoice(Voice& voice, double seconds);

    friend class AudioMixerGroup;

    mutable std::mutex mutex_;
    std::string name_;
    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
    std::vector<Voice> voices_;
    std::vector<float> gains_;  // per group, refreshed by Mix (kept to avoid allocating on the audio thread)
    float limiterGain_ = 1.0f;  // the limiter's gain, carried from one Mix to the next
    VoiceId nextVoice_ = 1;
    bool mixedSinceAdvance_ = false;  // set by Mix, read and cleared by Advance
    double unmixedSeconds_ = 0.0;     // frame time passed since the last Mix
};

}  // namespace qm
