#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "MidiFile.h"

namespace qm::tools {

/// Debian's fluid-soundfont-gm: the General MIDI bank every render uses. The
/// file is named rather than the default-GM.sf2 alternative, which may point
/// at another bank and so give other bytes.
inline constexpr const char* kGeneralMidiBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

/// Two channels of float samples at one rate.
struct StereoPcm {
    int sampleRate = 0;
    std::vector<float> left, right;

    std::size_t frames() const { return left.size(); }
};

struct RenderSettings {
    std::string soundfont = kGeneralMidiBank;
    int sampleRate = 32000;        ///< frames per second of the result
    float peak = 0.708f;           ///< the loudest sample after levelling (−3 dBFS)
    double maxTailSeconds = 10.0;  ///< how long the ring after the end may last
    bool foldTail = true;          ///< false: cut at the end, as a naive render would (for comparison)
};

/// What a render cost, for the build's report.
struct RenderFigures {
    double loadSeconds = 0.0;    ///< reading the soundfont
    double renderSeconds = 0.0;  ///< synthesising the pass and its ring
    double musicSeconds = 0.0;   ///< length of the loop
    double tailSeconds = 0.0;    ///< length of the ring after the end
};

/// Renders one pass of `song` with FluidSynth and the sound still ringing
/// after its end (releases, reverb), then adds that ring onto the pass's
/// start: played in a loop, the start then holds the previous pass's ring,
/// as it would in an endless performance, and the loop point joins without
/// a seam. The loop is `song.endTick` long, rounded to whole frames.
/// Levelled to `settings.peak`. Single-threaded and free of randomness: the
/// same song, bank and settings give the same samples on every run.
std::optional<StereoPcm> RenderLoop(const MidiSong& song, const RenderSettings& settings, std::string& error,
                                    RenderFigures* figures = nullptr);

/// Adds `tail[i]` onto `loop[i mod loop.size()]`: a ring longer than the loop wraps again.
void FoldTail(std::vector<float>& loop, std::span<const float> tail);

/// Scales both channels so the loudest sample is `peak`; silence stays silent.
void Level(StereoPcm& pcm, float peak);

/// 16-bit PCM stereo WAV, samples rounded to the nearest step; false on failure.
bool WriteStereoWav(const StereoPcm& pcm, const std::string& path);

}  // namespace qm::tools
