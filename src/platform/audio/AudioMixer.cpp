/*
 * Turns a changing list of voices into one output buffer, with volumes set by a tree of groups.
 * StartVoice cleans the settings and appends a voice, the setters find voices by id or owner, and
 * Mix renders them all, erases those that have ended and limits the sum. When no Mix arrives for a
 * while, Advance moves the same positions by frame time instead. Voices and parameters refer to
 * groups by index, which stays valid because groups are only ever appended. The mutex is not
 * recursive, so helpers ending in Locked expect the caller to hold it.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace qm {
namespace {

// Voices only ever see sane numbers: a NaN volume would poison the whole mix,
// and a pitch of 0 would hold a voice forever.
float SafeVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }
// There is no upper bound here, unlike the volume: a scale of 3 passes, and the limiter deals with
// the louder sum.
float SafeScale(float scale) { return std::isfinite(scale) ? std::max(scale, 0.0f) : 0.0f; }
// A pitch that is not finite falls back to normal speed, while a finite one is clamped, so 0 and
// negative values become 0.01 and a voice can only move forwards.
float SafePitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 3.0f) : 1.0f; }

}  // namespace

std::string AudioMixerGroup::name() const {
    if (!mixer_) return {};
    // AddGroup can reallocate the group list, so the name is copied out while the lock is held.
    std::lock_guard lock(mixer_->mutex_);
    return mixer_->groups_[static_cast<std::size_t>(index_)].name;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::make_shared<AudioMixer>(Key{}, std::move(name));
}

AudioMixer::AudioMixer(Key, std::string name) : name_(std::move(name)) {
    // Master takes index 0 with parent -1. Other code relies on both: 0 is the default route, and
    // the negative parent ends the walk in ChainGainLocked.
    groups_.push_back({"Master", -1, 0.0f});
    gains_.resize(groups_.size());
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up
    // silent.
    if (!(decibels > kSilentDecibels)) return 0.0f;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

// ---- groups and parameters ----

AudioMixerGroup AudioMixer::master() { return AudioMixerGroup(shared_from_this(), 0); }

AudioMixerGroup AudioMixer::AddGroup(std::string groupName, AudioMixerGroup parent) {
    // Only a non-empty foreign parent is refused here; an empty one passes and becomes index 0
    // below.
    if (parent && !Owns(parent)) {
        Log::Error("AudioMixer '" + name_ + "': the group '" + groupName +
                   "' cannot hang under a group of the mixer '" + parent.mixer_->name() + "'");
        return {};
    }
    std::lock_guard lock(mutex_);
    for (const Group& group : groups_) {
        if (group.name == groupName) {
            Log::Error("AudioMixer '" + name_ + "' already has a group named '" + groupName + "'");
            return {};
        }
    }
    // A parent must exist before its child, so its index is always the smaller one and the tree
    // cannot contain a cycle.
    groups_.push_back({std::move(groupName), parent ? parent.index_ : 0, 0.0f});
    // Growing the gain table here, under the lock, lets Mix write one entry per group without
    // allocating.
    gains_.resize(groups_.size());
    return AudioMixerGroup(shared_from_this(), static_cast<int>(groups_.size()) - 1);
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view groupName) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == groupName) return AudioMixerGroup(shared_from_this(), static_cast<int>(i));
    }
    return {};
}

bool AudioMixer::ExposeParameter(std::string parameterName, AudioMixerGroup group) {
    // An empty group fails this test too, since its null mixer is not this one; there is no
    // fallback to Master as in AddGroup.
    if (!Owns(group)) {
        Log::Error("AudioMixer '" + name_ + "': the parameter '" + parameterName +
                   "' must expose a group of this mixer");
        return false;
    }
    std::lock_guard lock(mutex_);
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == parameterName) {
            Log::Error("AudioMixer '" + name_ + "' already exposes a parameter named '" + parameterName +
                       "'");
            return false;
        }
    }
    // Only parameter names have to be unique. Two names may expose the same group, and then both
    // read and write one volume.
    parameters_.push_back({std::move(parameterName), group.index_});
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameterName, float decibels) {
    // NaN has to be caught before the clamp, which would let it through. Infinities are accepted
    // and end at the limits.
    if (std::isnan(decibels)) {
        Log::Error("AudioMixer '" + name_ + "': SetFloat('" + std::string(parameterName) +
                   "') with NaN is ignored");
        return false;
    }
    std::lock_guard lock(mutex_);
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == parameterName) {
            // The clamped value is what gets stored, so SetFloat with 30 makes GetFloat return 20.
            groups_[static_cast<std::size_t>(parameter.group)].decibels =
                std::clamp(decibels, kSilentDecibels, kMaxDecibels);
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameterName, float& decibels) const {
    std::lock_guard lock(mutex_);
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == parameterName) {
            decibels = groups_[static_cast<std::size_t>(parameter.group)].decibels;
            return true;
        }
    }
    return false;
}

float AudioMixer::GroupGain(AudioMixerGroup group) const {
    // An empty group gives 0 here, although a voice with an empty group plays through Master.
    if (!Owns(group)) return 0.0f;
    std::lock_guard lock(mutex_);
    return ChainGainLocked(group.index_);
}

// Multiplies the gains from the group up to Master, which equals adding their decibels: -6 dB
// under a Master at -6 dB gives about 0.501 × 0.501 = 0.251. One silent ancestor makes the whole
// result 0. The caller must hold the mutex.
float AudioMixer::ChainGainLocked(int group) const {
    float gain = 1.0f;
    for (int at = group; at >= 0; at = groups_[static_cast<std::size_t>(at)].parent) {
        gain *= DecibelsToGain(groups_[static_cast<std::size_t>(at)].decibels);
    }
    return gain;
}

// ---- voices ----

AudioMixer::VoiceId AudioMixer::StartVoice(VoiceSettings settings) {
    if (!settings.clip) {
        Log::Warning("AudioMixer '" + name_ + "': a voice was started without a clip; nothing plays");
        return 0;
    }
    if (settings.group && !Owns(settings.group)) {
        Log::Error("AudioMixer '" + name_ + "': the clip '" + settings.clip->name() +
                   "' is routed to a group of the mixer '" + settings.group.mixer_->name() +
                   "'; play it there");
        return 0;
    }
    Voice voice;
    voice.owner = settings.owner;
    voice.clip = std::move(settings.clip);
    // The voice keeps only the index. Storing the AudioMixerGroup would make the mixer hold a
    // shared_ptr to itself and never be freed.
    voice.group = settings.group ? settings.group.index_ : 0;
    voice.volume = SafeVolume(settings.volume);
    voice.volumeScale = SafeScale(settings.volumeScale);
    voice.pitch = SafePitch(settings.pitch);
    voice.loop = settings.loop;
    std::lock_guard lock(mutex_);
    // Ids are handed out under the lock, count up from 1 and are not reused, so an old id cannot
    // match a later voice of this mixer.
    voice.id = nextVoice_++;
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

// The pointer is good only while the mutex is held, because starting or erasing a voice can move
// the others. An ended voice gives nullptr, which turns the setters below into no-ops.
AudioMixer::Voice* AudioMixer::FindLocked(VoiceId voice) {
    for (Voice& v : voices_) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindLocked(VoiceId voice) const {
    for (const Voice& v : voices_) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

void AudioMixer::StopVoice(VoiceId voice) {
    std::lock_guard lock(mutex_);
    // An id that has already ended, or 0, matches nothing and is harmless.
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopVoicesOf(HandleId owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

void AudioMixer::SetVoicePaused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(voice)) v->paused = paused;
}

void AudioMixer::SetVoiceLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(voice)) v->loop = loop;
}

void AudioMixer::SetOwnerVolume(HandleId owner, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // volumeScale is left alone, so a one-shot started at scale 0.5 plays at 0.2 once its
        // source's volume is set to 0.4.
        if (v.owner == owner) v.volume = SafeVolume(volume);
    }
}

void AudioMixer::SetOwnerPitch(HandleId owner, float pitch) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.owner == owner) v.pitch = SafePitch(pitch);
    }
}

void AudioMixer::SetOwnerGroup(HandleId owner, AudioMixerGroup group) {
    // A foreign group is ignored, because its index would point at an unrelated group here or past
    // the end of the list.
    if (group && !Owns(group)) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.owner == owner) v.group = group ? group.index_ : 0;
    }
}

bool AudioMixer::IsVoicePlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = FindLocked(voice);
    // Ended voices are erased from the list, so for them both this and IsVoicePaused return false.
    return v && !v->paused;
}

bool AudioMixer::IsVoicePaused(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = FindLocked(voice);
    return v && v->paused;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

std::uint64_t AudioMixer::startedVoiceCount() const {
    std::lock_guard lock(mutex_);
    // The next id doubles as the counter: after three starts it is 4, giving 3. Refused starts
    // take no id and are not counted.
    return static_cast<std::uint64_t>(nextVoice_ - 1);
}

int AudioMixer::VoiceCountOf(HandleId owner) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [owner](const Voice& v) { return v.owner == owner; }));
}

// ---- mixing (audio thread) ----

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    // Voices add into the buffer, so it must start at zero. Clearing before the rate check means a
    // bad rate yields silence instead of leftover data.
    std::fill(out, out + count, 0.0f);
    if (sampleRate <= 0) return;

    std::lock_guard lock(mutex_);
    mixedSinceAdvance_ = true;
    // Chain gains are worked out once per call, so voices sharing a group do not repeat the walk
    // up the tree.
    for (std::size_t i = 0; i < groups_.size(); ++i) gains_[i] = ChainGainLocked(static_cast<int>(i));
    // Finished voices are erased in place: no allocation on the audio thread.
    std::erase_if(voices_, [&](Voice& voice) {
        // Returning false keeps the voice; a paused one is neither heard nor moved, so it resumes
        // where it stopped.
        if (voice.paused) return false;
        const float gain = voice.volume * voice.volumeScale * gains_[static_cast<std::size_t>(voice.group)];
        return !RenderVoice(voice, gain, out, frames, channels, sampleRate);
    });
    Limit(out, frames, channels, sampleRate);
}

// Instant attack, smooth release, no look-ahead: the frame that would pass the
// ceiling is already turned down, and the gain comes back over a fraction of a
// second, short enough not to duck the music after a blow, long enough not to
// flutter with a waveform. Channels share the gain so the picture stays put.
void AudioMixer::Limit(float* out, int frames, int channels, int sampleRate) {
    // The share of the remaining distance regained per frame. At 48000 Hz it is about 1/7200, so
    // 7200 frames, or 0.15 s, recover some 63%.
    const float release = 1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(sampleRate)));
    float gain = limiterGain_;
    for (int f = 0; f < frames; ++f) {
        float* frame = out + static_cast<std::ptrdiff_t>(f) * channels;
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c) {
            // A NaN or infinite sum must go before the peak is taken, or it would upset the gain
            // that is carried into later calls.
            if (!std::isfinite(frame[c])) frame[c] = 0.0f;
            peak = std::max(peak, std::abs(frame[c]));
        }
        const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
        // A peak of 2 wants a gain of about 0.446 and gets it at once. On the way back the gain
        // approaches the wanted value from below, so the ceiling still holds; the clamp that
        // follows catches rounding.
        gain = wanted < gain ? wanted : gain + (wanted - gain) * release;
        for (int c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * gain, -kCeiling, kCeiling);
    }
    limiterGain_ = gain;
}

void AudioMixer::Advance(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    std::lock_guard lock(mutex_);
    if (mixedSinceAdvance_) {
        mixedSinceAdvance_ = false;
        unmixedSeconds_ = 0.0;
        return;
    }
    // A device mixes in buffers of a few dozen milliseconds, so frames without
    // a Mix between them are normal; only a long silence means nobody mixes.
    const double waited = unmixedSeconds_;
    unmixedSeconds_ += static_cast<double>(seconds);
    if (unmixedSeconds_ <= kUnmixedGraceSeconds) return;
    // The first frame past the wait also plays the time waited for.
    const double played = waited <= kUnmixedGraceSeconds ? unmixedSeconds_ : static_cast<double>(seconds);
    std::erase_if(voices_, [played](Voice& voice) { return !voice.paused && !AdvanceVoice(voice, played); });
}

bool AudioMixer::AdvanceVoice(Voice& voice, double seconds) {
    const double clipFrames = static_cast<double>(voice.clip->frames());
    voice.position +=
        seconds * static_cast<double>(voice.clip->sampleRate()) * static_cast<double>(voice.pitch);
    if (voice.position < clipFrames) return true;
    if (!voice.loop) return false;
    // fmod copes with a step longer than the whole clip: position 250 in a clip of 100 frames
    // becomes 50. Create guarantees at least one frame, so the divisor is not zero.
    voice.position = std::fmod(voice.position, clipFrames);
    return true;
}

bool AudioMixer::RenderVoice(Voice& voice, float gain, float* out, int frames, int channels, int sampleRate) {
    const AudioClip& clip = *voice.clip;
    const std::span<const float> samples = clip.samples();
    const int clipChannels = clip.channels();
    const double clipFrames = static_cast<double>(clip.frames());
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output at pitch 1 moves by 0.5,
    // so every second output frame falls between two clip frames.
    const double step = static_cast<double>(clip.sampleRate()) / static_cast<double>(sampleRate) *
                        static_cast<double>(voice.pitch);
    const auto sampleAt = [&](std::size_t frame, int channel) {
        return samples[frame * static_cast<std::size_t>(clipChannels) + static_cast<std::size_t>(channel)];
    };

    for (int f = 0; f < frames; ++f) {
        if (voice.position >= clipFrames) {
            if (!voice.loop) return false;
            voice.position = std::fmod(voice.position, clipFrames);
        }
        // Linear interpolation between neighbouring frames; the last frame of
        // a looping clip blends into the first.
        const auto i0 = static_cast<std::size_t>(voice.position);
        std::size_t i1 = i0 + 1;
        // At position 99.5 of a 100-frame clip the neighbour would be frame 100; it becomes frame
        // 0 when looping, otherwise frame 99 again, which holds the last value.
        if (static_cast<double>(i1) >= clipFrames) i1 = voice.loop ? 0 : i0;
        const auto t = static_cast<float>(voice.position - static_cast<double>(i0));
        const auto at = [&](int channel) {
            return (sampleAt(i0, channel) + (sampleAt(i1, channel) - sampleAt(i0, channel)) * t) * gain;
        };
        float* frame = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels);
        if (clipChannels == 1) {
            const float s = at(0);
            for (int c = 0; c < channels; ++c) frame[c] += s;
        } else if (channels == 1) {
            frame[0] += 0.5f * (at(0) + at(1));
        } else {
            frame[0] += at(0);
            frame[1] += at(1);
        }
        voice.position += step;
    }
    // Checking again after the last step lets a voice that ends exactly with the buffer be erased
    // in this Mix, not the next one.
    return voice.loop || voice.position < clipFrames;
}

}  // namespace qm
