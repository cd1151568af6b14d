#pragma once

#include <string>
#include <vector>

#include "SoundKit.h"

namespace qm::tools {

/// A synthesised mono clip at kSoundRate, samples in [-1, 1].
struct Sound {
    std::string name;
    std::vector<float> samples;
};

/// Every sound effect the game plays: the three blows, the critical blow, the
/// miss, the level-up fanfare, the menu's button press and purchase, and one
/// clip per spell (named after its value). Each is levelled (Level). The
/// music is rendered apart, from its scores (tools/music).
std::vector<Sound> MakeSounds();

/// The eighteen spell clips, named after the spells' values.
std::vector<Sound> MakeSpellSounds();

/// Scales a clip so its loudest 100 ms sit at kLoudness and no sample passes
/// kPeak: short blows and long auras then sound about equally loud, and none clips.
void Level(Sound& sound);
inline constexpr float kPeak = 0.85f;      ///< −1.4 dBFS
inline constexpr float kLoudness = 0.20f;  ///< RMS of the loudest 100 ms, −14 dBFS

/// Writes a 16-bit PCM mono WAV file; false on failure.
bool WriteWav(const Sound& sound, const std::string& path);

}  // namespace qm::tools
