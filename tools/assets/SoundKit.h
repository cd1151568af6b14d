#pragma once

#include <cstdint>
#include <vector>

namespace qm::tools {

inline constexpr int kSoundRate = 22050;  ///< samples per second of every generated clip

/// The parts the game's sound effects are built from. Every part is a pure
/// function of its arguments (noise from a seeded generator), so a clip is
/// the same bytes on every run.
namespace kit {

using Samples = std::vector<float>;

/// Noise in [-1, 1] from a fixed seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next();
    /// Uniform in [lo, hi].
    float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

private:
    std::uint32_t state_;
};

/// A state-variable filter (the trapezoidal form, stable at any setting
/// below half the sample rate): low-, band- and high-pass at once.
class Filter {
public:
    /// Feeds one sample at `cutoff` Hz and resonance `q` (0.5 is smooth, 10 rings).
    void Process(float in, float cutoff, float q);
    float low = 0.0f, band = 0.0f, high = 0.0f;

private:
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

/// `seconds` of silence.
Samples Silence(float seconds);
/// The time of sample `i`, seconds.
float T(std::size_t i);
/// Adds `part` × `gain` onto `into` from `at` seconds on, growing `into` if needed.
void Add(Samples& into, const Samples& part, float at = 0.0f, float gain = 1.0f);

/// A drum-like thump: a sine gliding from `from` to `to` Hz, decaying at `decay` per second.
Samples Thump(float seconds, float from, float to, float decay);
/// Noise through a band-pass whose centre glides from `from` to `to` Hz, with
/// a rise over `attack` seconds and a decay of `decay` per second.
Samples Burst(float seconds, float from, float to, float q, float attack, float decay, std::uint32_t seed);
/// Air moving: band-passed noise that swells and fades (a half sine), its centre gliding `from` → `to` Hz.
Samples Swish(float seconds, float from, float to, float q, std::uint32_t seed);
/// A struck metal or glass: two-operator FM at `freq` Hz, the modulator at
/// `ratio` × freq with brightness `index` that fades with the sound.
Samples Bell(float seconds, float freq, float ratio, float index, float decay);
/// A plucked string (Karplus-Strong) at `freq` Hz; `damping` 0..1 darkens it.
Samples Pluck(float seconds, float freq, float damping, std::uint32_t seed);
/// A sustained tone of `harmonics` sine partials (1/n strength) with vibrato,
/// a soft attack and release, pitch gliding `from` → `to` Hz.
Samples Tone(float seconds, float from, float to, int harmonics, float attack, float release, float vibrato);
/// Short bright grains scattered over `seconds`: `count` sine blips between `lo` and `hi` Hz.
Samples Sparkle(float seconds, int count, float lo, float hi, float grain, std::uint32_t seed);

/// Soft saturation: tanh(drive × x) / tanh(drive).
void Saturate(Samples& s, float drive);
/// Multiplies by a short fade at both ends (no click where the clip starts or stops), seconds.
void Edges(Samples& s, float in, float out);

}  // namespace kit
}  // namespace qm::tools
