/*
 * Synthesises short mono clips sample by sample. A generator starts from a silent buffer, runs an
 * oscillator or filtered noise under an envelope, and in most cases ends with Edges; Add then
 * mixes such parts into a longer clip. Sine phases are accumulated by Step rather than computed
 * from time, so the wave stays continuous while the pitch glides. Each generator owns its Noise
 * and Filter, so calls share no state.
 */
#include "SoundKit.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace qm::tools::kit {
namespace {

constexpr float kTau = 2.0f * Mathf::PI;
constexpr float kRate = static_cast<float>(kSoundRate);

// Phase advance per sample in radians: 441 Hz gives kTau / 50, a cycle of 50 samples.
float Step(float freq) { return kTau * freq / kRate; }

}  // namespace

// Xorshift never turns a nonzero state into zero, which is why the constructor replaces a zero
// seed.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

// The state in ic1_ and ic2_ carries over between calls, so feed one stream per Filter, in order.
void Filter::Process(float in, float cutoff, float q) {
    // The clamp tops out at 9922.5 Hz, because the tangent runs away towards half the sample rate.
    const float g = std::tan(Mathf::PI * std::clamp(cutoff, 10.0f, 0.45f * kRate) / kRate);
    const float k = 1.0f / std::max(q, 0.1f);
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = in - ic2_;
    const float v1 = a1 * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    low = v2;
    band = v1;
    high = in - k * v1 - v2;
}

Samples Silence(float seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0f); }

float T(std::size_t i) { return static_cast<float>(i) / kRate; }

void Add(Samples& into, const Samples& part, float at, float gain) {
    const auto first = static_cast<std::size_t>(std::max(0.0f, at) * kRate);
    if (into.size() < first + part.size()) into.resize(first + part.size(), 0.0f);
    for (std::size_t i = 0; i < part.size(); ++i) into[first + i] += gain * part[i];
}

Samples Thump(float seconds, float from, float to, float decay) {
    Samples s = Silence(seconds);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float u = T(i) / seconds;
        // The glide is geometric, so both ends must be nonzero and of one sign: 190 to 48 Hz
        // passes about 95.5 Hz halfway.
        phase += Step(from * std::pow(to / from, std::min(1.0f, u * 3.0f)));  // the glide is over in a third
        s[i] = std::sin(phase) * std::exp(-T(i) * decay);
    }
    Edges(s, 0.001f, 0.01f);
    return s;
}

Samples Burst(float seconds, float from, float to, float q, float attack, float decay, std::uint32_t seed) {
    Samples s = Silence(seconds);
    Noise noise(seed);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        f.Process(noise.Next(), from * std::pow(to / from, t / seconds), q);
        s[i] = f.band * std::min(1.0f, t / std::max(attack, 1e-4f)) * std::exp(-t * decay);
    }
    Edges(s, 0.0005f, 0.01f);
    return s;
}

Samples Swish(float seconds, float from, float to, float q, std::uint32_t seed) {
    Samples s = Silence(seconds);
    Noise noise(seed);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float u = T(i) / seconds;
        f.Process(noise.Next(), from * std::pow(to / from, u), q);
        // The half sine starts at zero and closes near it, so no Edges call is needed.
        s[i] = f.band * std::pow(std::sin(Mathf::PI * u), 1.5f);
    }
    return s;
}

Samples Bell(float seconds, float freq, float ratio, float index, float decay) {
    Samples s = Silence(seconds);
    float carrier = 0.0f, modulator = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float env = std::exp(-T(i) * decay);
        modulator += Step(freq * ratio);
        carrier += Step(freq);
        s[i] = std::sin(carrier + index * env * std::sin(modulator)) * env;
    }
    Edges(s, 0.002f, 0.02f);
    return s;
}

Samples Pluck(float seconds, float freq, float damping, std::uint32_t seed) {
    Samples s = Silence(seconds);
    Noise noise(seed);
    // Whole samples only, so the pitch is rounded: 392 Hz gives 56.25, cut to 56. At least 2, so a
    // cell's neighbour is another cell.
    const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / freq));
    std::vector<float> line(period);
    for (float& v : line) v = noise.Next();
    // Damping 0.6 gives 0.44, a 12% loss per pass on top of the averaging; above 0.5 the string
    // could grow louder.
    const float keep = 0.5f * (1.0f - 0.2f * damping);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t at = i % period;
        const float out = line[at];
        line[at] = keep * (out + line[(at + 1) % period]);
        s[i] = out;
    }
    Edges(s, 0.001f, 0.05f);
    return s;
}

Samples Tone(float seconds, float from, float to, int harmonics, float attack, float release, float vibrato) {
    Samples s = Silence(seconds);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        const float wobble = 1.0f + vibrato * std::sin(kTau * 5.5f * t);
        phase += Step(from * std::pow(to / from, t / seconds) * wobble);
        float v = 0.0f;
        // The sum is not normalised: three harmonics can approach 1 + 1/2 + 1/3 = 1.83, so callers
        // set the level through the gain of Add.
        for (int h = 1; h <= harmonics; ++h)
            v += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
        const float env = std::min(1.0f, t / std::max(attack, 1e-4f)) *
                          std::min(1.0f, (seconds - t) / std::max(release, 1e-4f));
        s[i] = v * env;
    }
    return s;
}

Samples Sparkle(float seconds, int count, float lo, float hi, float grain, std::uint32_t seed) {
    // The extra grain of room lets a late blip be mixed whole; the resize below cuts the tail and
    // Edges fades the cut.
    Samples s = Silence(seconds + grain);
    Noise noise(seed);
    for (int n = 0; n < count; ++n) {
        // The order of these three draws is part of the sound: swapping them changes the clip for
        // the same seed.
        const float at = noise.Range(0.0f, seconds);
        const float freq = noise.Range(lo, hi);
        const float gain = noise.Range(0.4f, 1.0f);
        Add(s, Bell(grain, freq, 1.41f, 0.8f, 6.0f / grain), at, gain);
    }
    s.resize(Silence(seconds).size());
    Edges(s, 0.001f, 0.03f);
    return s;
}

void Saturate(Samples& s, float drive) {
    // Dividing by this keeps ±1 at ±1; drive must not be zero.
    const float norm = std::tanh(drive);
    for (float& v : s) v = std::tanh(drive * v) / norm;
}

// The first and last samples become zero, and where the fades overlap in a short clip the smaller
// gain wins. A fade under one sample long is skipped, which also avoids dividing by zero.
void Edges(Samples& s, float in, float out) {
    const auto fadeIn = static_cast<std::size_t>(in * kRate);
    const auto fadeOut = static_cast<std::size_t>(out * kRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float g = 1.0f;
        if (i < fadeIn) g = static_cast<float>(i) / static_cast<float>(fadeIn);
        const std::size_t left = s.size() - 1 - i;
        if (left < fadeOut) g = std::min(g, static_cast<float>(left) / static_cast<float>(fadeOut));
        s[i] *= g;
    }
}

}  // namespace qm::tools::kit
