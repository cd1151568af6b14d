#pragma once

#include <memory>

#include "platform/audio/AudioMixer.h"

namespace qm {

/// The game's mixer: the engine's output mixer with a "Music" and an
/// "Effects" group under its master, their volumes exposed as
/// "MusicVolume" and "EffectsVolume" in decibels. Every scene routes its
/// sources through these two groups, so one pair of settings sets the
/// loudness of the menu and of the battle alike.
class GameMixer {
public:
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kEffectsVolume = "EffectsVolume";

    /// The running engine's output mixer with the two groups and parameters
    /// made on first use; nullptr (logged) without an engine or audio system.
    static std::shared_ptr<AudioMixer> Mixer();
    /// The music group; empty without a mixer.
    static AudioMixerGroup Music();
    /// The effects group; empty without a mixer.
    static AudioMixerGroup Effects();

    /// Decibels for a music setting of 0..1 (clamped): −80 dB (silent) at 0, −7.5 dB at 1.
    static float MusicDecibels(float volume);
    /// Decibels for an effects setting of 0..1 (clamped): −80 dB (silent) at 0, 0 dB at 1.
    static float EffectsDecibels(float volume);
    /// Sets "MusicVolume" from a 0..1 setting.
    static void SetMusicVolume(float volume);
    /// Sets "EffectsVolume" from a 0..1 setting.
    static void SetEffectsVolume(float volume);
};

}  // namespace qm
