/*
 * Carries the volume settings between the profile, the sliders and the mixer, and plays the menu's
 * short sounds. At start the values go from the profile to sliders and mixer; later a slider's
 * value goes to the mixer and back to the profile. Interface sounds are picked by name and share
 * one source.
 */
#include "menu/StartingSceneSoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "presentation/GameMixer.h"
#include "profile/PlayerProfile.h"

namespace qm {

void StartingSceneSoundManager::Start() {
    const PlayerProfile* profile = PlayerProfile::instance();
    if (!profile) return;
    // Shown without notifying: showing the stored value is no change to store.
    if (Slider* music = sliderMusic.Get()) music->SetValueWithoutNotify(profile->musicVolume);
    if (Slider* effects = sliderEffects.Get()) effects->SetValueWithoutNotify(profile->effectsVolume);
    // The sliders were set silently, so the mixer has to be given the values here.
    GameMixer::SetMusicVolume(profile->musicVolume);
    GameMixer::SetEffectsVolume(profile->effectsVolume);
}

void StartingSceneSoundManager::PlayAudioEffects(std::string TypeAudioEffects) {
    std::size_t index = 0;
    if (TypeAudioEffects == "ButtonPress") {
        index = 0;
    } else if (TypeAudioEffects == "Buy") {
        index = 1;
    } else {
        return;
    }
    AudioSource* source = EffectsSource.Get();
    // A shorter clip list is tolerated: with one clip, "Buy" asks for index 1 and nothing plays.
    if (!source || index >= AudioClipMass.size()) return;
    source->SetClip(AudioClipMass[index]);
    source->Play();
}

void StartingSceneSoundManager::ChangeMusicVolume(Slider* slider) {
    if (!slider) return;
    GameMixer::SetMusicVolume(slider->value());
    // Without a profile the volume still changes but is not saved.
    if (PlayerProfile* profile = PlayerProfile::instance()) profile->SaveMusicVolume(slider->value());
}

void StartingSceneSoundManager::ChangeEffectsVolume(Slider* slider) {
    if (!slider) return;
    GameMixer::SetEffectsVolume(slider->value());
    if (PlayerProfile* profile = PlayerProfile::instance()) profile->SaveEffectsVolume(slider->value());
}

// The clips are shared assets held by pointer, not Refs, so they are not remapped.
void StartingSceneSoundManager::OnClone(const CloneMap& map) {
    map.Remap(MusicSource);
    map.Remap(EffectsSource);
    map.Remap(sliderMusic);
    map.Remap(sliderEffects);
}

}  // namespace qm
