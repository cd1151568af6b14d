#pragma once

#include "platform/audio/AudioMixer.h"

namespace qm {

/// The game's two volume stages on the engine's audio output: "Music" and
/// "Effects" under its master, exposed as "MusicVolume" and "EffectsVolume"
/// (decibels) for the battle and the menu to set from the stored volumes.
struct GameMixer {
    static constexpr const char* kMusicGroup = "Music";
    static constexpr const char* kEffectsGroup = "Effects";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kEffectsVolume = "EffectsVolume";

    AudioMixerGroup music;
    AudioMixerGroup effects;

    /// The two groups of the current engine's output, made and exposed on
    /// first use and found again afterwards; empty groups when the engine
    /// has no AudioSystem.
    static GameMixer Groups();
};

}  // namespace qm
