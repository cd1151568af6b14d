#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace qm {

class AudioSource;
class Slider;

/// The menu's sounds and its two volume sliders. The sliders move the game
/// mixer's "MusicVolume" and "EffectsVolume" (decibels, GameMixer) and store
/// the 0..1 setting in the profile, where the battle reads it too.
class StartingSceneSoundManager : public Singleton<StartingSceneSoundManager> {
public:
    Ref<AudioSource> MusicSource;    ///< plays the menu music, through the mixer's music group
    Ref<AudioSource> EffectsSource;  ///< plays interface sounds, through the effects group
    std::vector<std::shared_ptr<const AudioClip>> AudioClipMass;  ///< 0: button press, 1: purchase
    Ref<Slider> sliderMusic;                                      ///< 0..1
    Ref<Slider> sliderEffects;                                    ///< 0..1

    /// "ButtonPress" or "Buy" from the start; another name does nothing.
    void PlayAudioEffects(std::string TypeAudioEffects);
    /// The music setting is the slider's value: the mixer follows and the profile keeps it.
    void ChangeMusicVolume(Slider* slider);
    /// The effects setting is the slider's value: the mixer follows and the profile keeps it.
    void ChangeEffectsVolume(Slider* slider);

protected:
    /// Shows the stored settings on the sliders and gives them to the mixer.
    void Start() override;
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
