/*
 * Holds a source's settings and passes them to whichever mixer its voices play on. Play and
 * PlayOneShot ask Output for the mixer, remember it in playingOn_ and start voices tagged with the
 * source's handle. That tag lets volume, pitch, routing and Stop reach the clip and its one-shots
 * together, while voice_ singles out the clip for looping and pausing.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace qm {

// The runtime members are left out on purpose and take their defaults, so a clone starts with no
// mixer and no voice id.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      output_(other.output_) {}

AudioSource::~AudioSource() {
    // Normally OnDisable has stopped everything; this covers a source that
    // was never disabled before its memory went (a scene torn down abruptly).
    if (playingOn_) playingOn_->StopVoicesOf(handle());
}

void AudioSource::SetVolume(float volume) {
    // The cleaned value is stored as well as sent, so volume() reports what the mixer uses.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (playingOn_) playingOn_->SetOwnerVolume(handle(), volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 3.0f) : 1.0f;
    if (playingOn_) playingOn_->SetOwnerPitch(handle(), pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    // Only the clip's voice changes; a looping one-shot would never end by itself.
    if (playingOn_ && voice_ != 0) playingOn_->SetVoiceLoop(voice_, loop);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup group) {
    output_ = std::move(group);
    if (!playingOn_) return;
    // An empty group also takes the other branch, so clearing the route stops what is playing.
    if (output_ && output_.audioMixer() == playingOn_) {
        playingOn_->SetOwnerGroup(handle(), output_);
    } else {
        // Voices cannot move between mixers; what plays elsewhere ends here.
        Stop();
    }
}

std::shared_ptr<AudioMixer> AudioSource::Output() {
    if (output_) return output_.audioMixer();
    Engine* engine = Engine::Current();
    if (AudioSystem* system = engine ? engine->GetSystem<AudioSystem>() : nullptr) return system->output();
    if (!reportedNoOutput_) {
        // The flag is never reset, so a source that plays repeatedly without an output logs this
        // once.
        reportedNoOutput_ = true;
        Log::Error(
            "AudioSource on '" + name() +
            "' has no output: set an output mixer group, or add engine.AddSystem<AudioSystem>() at start-up");
    }
    return nullptr;
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource on '" + name() + "': Play without a clip; nothing plays");
        return;
    }
    std::shared_ptr<AudioMixer> mixer = Output();
    // Returning before anything is stopped leaves the current sounds running when no output is
    // found.
    if (!mixer) return;
    // A restart replaces just the clip's voice, and one-shots on the same mixer carry on. If the
    // mixer has changed, the next line stops them too, since playingOn_ can track only one mixer.
    if (playingOn_ && voice_ != 0) playingOn_->StopVoice(voice_);
    if (playingOn_ && playingOn_ != mixer) playingOn_->StopVoicesOf(handle());
    playingOn_ = std::move(mixer);
    voice_ = playingOn_->StartVoice({clip_, output_, handle(), volume_, 1.0f, pitch_, loop_});
}

void AudioSource::Stop() {
    if (playingOn_) playingOn_->StopVoicesOf(handle());
    voice_ = 0;
}

void AudioSource::Pause() {
    if (playingOn_ && voice_ != 0) playingOn_->SetVoicePaused(voice_, true);
}

void AudioSource::UnPause() {
    if (playingOn_ && voice_ != 0) playingOn_->SetVoicePaused(voice_, false);
}

bool AudioSource::isPlaying() const {
    // voice_ can still hold the id of a clip that has ended; the mixer no longer finds it and
    // answers false.
    return playingOn_ && voice_ != 0 && playingOn_->IsVoicePlaying(voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource on '" + name() + "': PlayOneShot without a clip; nothing plays");
        return;
    }
    std::shared_ptr<AudioMixer> mixer = Output();
    if (!mixer) return;
    if (playingOn_ && playingOn_ != mixer) playingOn_->StopVoicesOf(handle());
    playingOn_ = std::move(mixer);
    // The returned id is dropped, so Pause and SetLoop do not affect a one-shot, but Stop still
    // finds it by its handle.
    playingOn_->StartVoice({std::move(clip), output_, handle(), volume_, volumeScale, pitch_, false});
}

void AudioSource::OnEnable() {
    // This runs on every enable, so a source that is disabled and enabled again starts its clip
    // from the beginning.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace qm
