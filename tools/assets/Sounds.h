#pragma once

#include <string>
#include <vector>

namespace qm::tools {

inline constexpr int kSoundRate = 22050;  ///< samples per second of every generated clip

/// A synthesised mono clip, samples in [-1, 1].
struct Sound {
    std::string name;
    std::vector<float> samples;
    bool loop = false;  ///< made to repeat seamlessly (the music)
};

/// Every clip the game plays: blows, a miss, whooshes, chimes, the level-up
/// fanfare, one clip per spell (named after its value) and the music loop.
std::vector<Sound> MakeSounds();

/// Writes a 16-bit PCM mono WAV file; false on failure.
bool WriteWav(const Sound& sound, const std::string& path);

}  // namespace qm::tools
