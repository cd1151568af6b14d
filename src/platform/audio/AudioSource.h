#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace qm {

/// A sound emitter on an object: plays its clip (Play/Stop/Pause) and any
/// number of overlapping one-shots, through its output mixer group.
///
/// Its voices live in the output group's mixer, or, with no group set, in
/// the engine's AudioSystem output mixer (its master). Without either, a
/// play request is logged once and nothing sounds.
///
/// Disabling or destroying the source stops everything it plays. A clone
/// copies the settings (clip, volume, pitch, loop, play on awake, routing),
/// never the sounds playing on the original. Main thread only.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// The clip for the next Play; one playing now carries on.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

    float volume() const { return volume_; }
    /// Linear, clamped to [0, 1]; applies at once to everything the source plays.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    /// Playback rate factor, clamped to [0.01, 3]; applies at once.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    const AudioMixerGroup& outputAudioMixerGroup() const { return output_; }
    /// Routes the source; sounds already playing move with it when the new
    /// group is in the same mixer, and are stopped otherwise.
    void SetOutputAudioMixerGroup(AudioMixerGroup group);

    /// Plays the clip from its start (again, if it was playing or paused).
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    /// The clip is playing (not paused, not ended); one-shots do not count.
    bool isPlaying() const;
    /// Plays `clip` once on top of whatever the source plays, at the source's
    /// volume × `volumeScale`; it ends by itself.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The mixer this source's voices go to, or nullptr (logged once).
    std::shared_ptr<AudioMixer> Output();

    // Settings, copied by clones.
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    AudioMixerGroup output_;

    // Runtime, fresh in every clone.
    std::shared_ptr<AudioMixer> playingOn_;  // where this source's voices are
    AudioMixer::VoiceId voice_ = 0;          // the clip's voice
    bool reportedNoOutput_ = false;
};

}  // namespace qm
