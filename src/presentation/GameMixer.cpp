/*
 * Turns the two 0..1 volume settings into decibel parameters on the engine's output mixer. The
 * group getters and the setters all go through Mixer(), which creates the groups on first use, so
 * sources can be routed before or after a volume is set. Without an audio system the getters
 * return empty groups and the setters do nothing.
 */
#include "presentation/GameMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace qm {
namespace {

constexpr const char* kMusicGroup = "Music";
constexpr const char* kEffectsGroup = "Effects";

// NaN reads as silence, as a slider never gives one.
float Setting(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

std::shared_ptr<AudioMixer> GameMixer::Mixer() {
    Engine* engine = Engine::Current();
    AudioSystem* audio = engine ? engine->GetSystem<AudioSystem>() : nullptr;
    if (!audio) {
        Log::Error("GameMixer: the engine has no AudioSystem; nothing can be heard or set");
        return nullptr;
    }
    std::shared_ptr<AudioMixer> mixer = audio->output();
    // The music group stands for the whole setup: groups and parameters are made together, so
    // finding it means the rest exists.
    if (!mixer->FindGroup(kMusicGroup)) {
        mixer->ExposeParameter(kMusicVolume, mixer->AddGroup(kMusicGroup));
        mixer->ExposeParameter(kEffectsVolume, mixer->AddGroup(kEffectsGroup));
    }
    return mixer;
}

AudioMixerGroup GameMixer::Music() {
    std::shared_ptr<AudioMixer> mixer = Mixer();
    return mixer ? mixer->FindGroup(kMusicGroup) : AudioMixerGroup{};
}

AudioMixerGroup GameMixer::Effects() {
    std::shared_ptr<AudioMixer> mixer = Mixer();
    return mixer ? mixer->FindGroup(kEffectsGroup) : AudioMixerGroup{};
}

// Linear in decibels: 0.5 gives -80 + 36.25 = -43.75 dB.
float GameMixer::MusicDecibels(float volume) { return -80.0f + 72.5f * Setting(volume); }

// Here 0.5 gives -40 dB.
float GameMixer::EffectsDecibels(float volume) { return -80.0f + 80.0f * Setting(volume); }

void GameMixer::SetMusicVolume(float volume) {
    if (std::shared_ptr<AudioMixer> mixer = Mixer()) mixer->SetFloat(kMusicVolume, MusicDecibels(volume));
}

void GameMixer::SetEffectsVolume(float volume) {
    if (std::shared_ptr<AudioMixer> mixer = Mixer()) mixer->SetFloat(kEffectsVolume, EffectsDecibels(volume));
}

}  // namespace qm
