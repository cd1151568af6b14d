#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/math/Mathf.h"

namespace qm::tools {
namespace {

constexpr float kTau = 2.0f * Mathf::PI;

// A fixed-seed generator so every run writes the same bytes.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {  // [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kSoundRate), 0.0f);
}
float T(std::size_t i) { return static_cast<float>(i) / static_cast<float>(kSoundRate); }

// A blow: a falling low thump under a short burst of filtered noise.
Sound Hit(const std::string& name, float pitch, std::uint32_t seed) {
    Sound s{name, Silence(0.22f)};
    Noise noise(seed);
    float low = 0.0f, phase = 0.0f;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = T(i);
        const float freq = pitch * (160.0f - 300.0f * t);
        phase += kTau * std::max(freq, 40.0f) / kSoundRate;
        low += 0.25f * (noise.Next() - low);  // one-pole low-pass
        s.samples[i] = 0.7f * std::sin(phase) * std::exp(-t * 22.0f) + 0.6f * low * std::exp(-t * 35.0f);
    }
    return s;
}

// Air moving: band-limited noise swelling and fading, its colour sweeping from `from` to `to`.
Sound Whoosh(const std::string& name, float seconds, float from, float to, std::uint32_t seed) {
    Sound s{name, Silence(seconds)};
    Noise noise(seed);
    float lp = 0.0f, lp2 = 0.0f;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float u = T(i) / seconds;
        const float cutoff = from + (to - from) * u;  // 0..1 filter coefficient
        lp += cutoff * (noise.Next() - lp);
        lp2 += cutoff * (lp - lp2);
        s.samples[i] = 1.6f * (lp - lp2) * std::sin(Mathf::PI * u);
    }
    return s;
}

// Bell-like partials with a long decay.
Sound Chime(const std::string& name, float base, float seconds, float decay) {
    Sound s{name, Silence(seconds)};
    const float partials[][2] = {{1.0f, 0.6f}, {2.01f, 0.25f}, {3.02f, 0.12f}, {4.2f, 0.06f}};
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = T(i);
        float v = 0.0f;
        for (const auto& p : partials)
            v += p[1] * std::sin(kTau * base * p[0] * t) * std::exp(-t * decay * p[0]);
        s.samples[i] = v * std::min(1.0f, t * 400.0f);  // a 2.5 ms attack, no click
    }
    return s;
}

void AddTone(std::vector<float>& out, float start, float seconds, float freq, float gain, float brightness) {
    const auto first = static_cast<std::size_t>(start * kSoundRate);
    const auto count = static_cast<std::size_t>(seconds * kSoundRate);
    for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
        const float t = T(k);
        const float env =
            std::min(1.0f, t * 200.0f) * std::exp(-t * 3.0f) * std::min(1.0f, (seconds - t) * 50.0f);
        const float ph = kTau * freq * t;
        out[first + k] += gain * env *
                          (std::sin(ph) + brightness * std::sin(2.0f * ph) / 2.0f +
                           brightness * std::sin(3.0f * ph) / 3.0f);
    }
}

Sound Fanfare() {
    Sound s{"lvlUp", Silence(1.3f)};
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int n = 0; n < 4; ++n)
        AddTone(s.samples, 0.11f * static_cast<float>(n), 0.16f, notes[n], 0.3f, 0.6f);
    for (float f : {523.25f, 659.25f, 783.99f, 1046.5f}) AddTone(s.samples, 0.48f, 0.8f, f, 0.16f, 0.5f);
    return s;
}

// Four bars at 100 beats a minute in A minor: bass, a soft pad and a plucked
// arpeggio. Every note ends inside the loop, so the seam is silent-free and click-free.
Sound Music() {
    constexpr float beat = 0.6f;
    Sound s{"music_battle", Silence(16 * beat), true};
    const float roots[] = {110.0f, 87.31f, 130.81f, 98.0f};  // A, F, C, G
    const float chords[][3] = {{220.0f, 261.63f, 329.63f},
                               {174.61f, 220.0f, 261.63f},
                               {261.63f, 329.63f, 392.0f},
                               {196.0f, 246.94f, 293.66f}};
    for (int bar = 0; bar < 4; ++bar) {
        const float start = static_cast<float>(bar) * 4 * beat;
        for (int b = 0; b < 4; ++b)
            AddTone(s.samples, start + static_cast<float>(b) * beat, beat * 0.9f, roots[bar], 0.22f, 0.8f);
        for (float f : chords[bar]) AddTone(s.samples, start, 4 * beat * 0.98f, f, 0.06f, 0.2f);
        for (int step = 0; step < 8; ++step) {
            AddTone(s.samples, start + static_cast<float>(step) * beat * 0.5f, beat * 0.45f,
                    chords[bar][step % 3] * 2.0f, 0.07f, 0.3f);
        }
    }
    return s;
}

// The menu's loop: eight bars at 84 beats a minute in C major, a slow bass
// walk under a soft pad and a sparse bell line. Every note ends inside the loop.
Sound MenuMusic() {
    constexpr float beat = 60.0f / 84.0f;
    Sound s{"music_menu", Silence(32 * beat), true};
    const float roots[] = {65.41f, 55.0f, 43.65f, 49.0f, 65.41f, 55.0f, 43.65f, 49.0f};  // C, A, F, G
    const float chords[][3] = {{261.63f, 329.63f, 392.0f},
                               {220.0f, 261.63f, 329.63f},
                               {174.61f, 220.0f, 261.63f},
                               {196.0f, 246.94f, 293.66f}};
    const float bells[] = {783.99f, 659.25f, 523.25f, 587.33f, 659.25f, 523.25f, 440.0f, 493.88f};
    for (int bar = 0; bar < 8; ++bar) {
        const float start = static_cast<float>(bar) * 4 * beat;
        AddTone(s.samples, start, 2 * beat * 0.95f, roots[bar], 0.2f, 0.5f);
        AddTone(s.samples, start + 2 * beat, 2 * beat * 0.95f, roots[bar] * 1.5f, 0.14f, 0.5f);
        for (float f : chords[bar % 4]) AddTone(s.samples, start, 4 * beat * 0.97f, f, 0.05f, 0.1f);
        AddTone(s.samples, start + beat, beat * 1.6f, bells[bar], 0.05f, 0.05f);
        AddTone(s.samples, start + 3 * beat, beat * 0.9f, bells[(bar + 3) % 8], 0.035f, 0.05f);
    }
    return s;
}

// A short soft click for every menu button.
Sound ButtonPress() {
    Sound s{"button_press", Silence(0.09f)};
    Noise noise(89);
    float lp = 0.0f;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const float t = T(i);
        lp += 0.35f * (noise.Next() - lp);
        s.samples[i] = (0.6f * std::sin(kTau * 1200.0f * t) + 0.5f * lp) * std::exp(-t * 60.0f);
    }
    return s;
}

// Coins dropping into a purse: three quick bright chimes over a clink.
Sound Purchase() {
    Sound s{"buy", Silence(0.7f)};
    const float notes[] = {1318.5f, 1567.98f, 2093.0f};
    for (int n = 0; n < 3; ++n)
        AddTone(s.samples, 0.06f * static_cast<float>(n), 0.5f, notes[n], 0.25f, 0.3f);
    const Sound clink = Hit("", 2.4f, 91);
    for (std::size_t i = 0; i < clink.samples.size() && i < s.samples.size(); ++i)
        s.samples[i] += 0.5f * clink.samples[i];
    return s;
}

void Normalise(Sound& s, float peak) {
    float m = 0.0f;
    for (float v : s.samples) m = std::max(m, std::fabs(v));
    if (m > 0.0f)
        for (float& v : s.samples) v *= peak / m;
}

Sound Mix(const std::string& name, const Sound& a, const Sound& b) {
    Sound s{name, std::vector<float>(std::max(a.samples.size(), b.samples.size()), 0.0f)};
    for (std::size_t i = 0; i < a.samples.size(); ++i) s.samples[i] += a.samples[i];
    for (std::size_t i = 0; i < b.samples.size(); ++i) s.samples[i] += b.samples[i];
    return s;
}

}  // namespace

std::vector<Sound> MakeSounds() {
    std::vector<Sound> sounds;
    sounds.push_back(Hit("hit_1", 1.0f, 11));
    sounds.push_back(Hit("hit_2", 0.85f, 23));
    sounds.push_back(Hit("hit_3", 1.2f, 37));
    sounds.push_back(Whoosh("miss", 0.28f, 0.08f, 0.35f, 41));
    sounds.push_back(Whoosh("whoosh", 0.4f, 0.05f, 0.5f, 43));
    sounds.push_back(Chime("chime", 880.0f, 1.0f, 4.0f));
    sounds.push_back(Fanfare());
    // One clip per spell, named after the spell's value.
    sounds.push_back(Mix("stunShot", Whoosh("", 0.3f, 0.3f, 0.6f, 51), Chime("", 1400.0f, 0.3f, 14.0f)));
    sounds.push_back(Whoosh("jerk", 0.3f, 0.1f, 0.45f, 53));
    sounds.push_back(Chime("shield", 392.0f, 0.9f, 3.0f));
    sounds.push_back(Whoosh("poisonAura", 0.9f, 0.02f, 0.08f, 57));
    sounds.push_back(Mix("vampireBlow", Hit("", 0.7f, 59), Chime("", 220.0f, 0.6f, 5.0f)));
    sounds.push_back(Mix("berserk", Hit("", 0.6f, 61), Whoosh("", 0.5f, 0.05f, 0.2f, 62)));
    sounds.push_back(Mix("iceBall", Whoosh("", 0.4f, 0.2f, 0.5f, 63), Chime("", 1760.0f, 0.5f, 8.0f)));
    sounds.push_back(Mix("frostExplosion", Hit("", 0.5f, 65), Chime("", 1975.5f, 0.8f, 5.0f)));
    sounds.push_back(Whoosh("iceStorm", 1.2f, 0.3f, 0.6f, 67));
    sounds.push_back(Mix("bloodySphere", Whoosh("", 0.4f, 0.05f, 0.25f, 69), Chime("", 330.0f, 0.4f, 7.0f)));
    sounds.push_back(Mix("acceleration", Whoosh("", 0.35f, 0.1f, 0.7f, 71), Chime("", 1318.5f, 0.35f, 9.0f)));
    sounds.push_back(Whoosh("deafeningWave", 0.7f, 0.02f, 0.3f, 73));
    sounds.push_back(Mix("powerWave", Whoosh("", 0.6f, 0.04f, 0.4f, 75), Chime("", 261.63f, 0.6f, 4.0f)));
    sounds.push_back(Whoosh("fieryLunge", 0.5f, 0.15f, 0.05f, 77));
    sounds.push_back(Mix("deathBlow", Hit("", 0.45f, 79), Hit("", 0.9f, 80)));
    sounds.push_back(Chime("treatment", 659.25f, 1.1f, 2.5f));
    sounds.push_back(Mix("invulnerability", Chime("", 523.25f, 1.0f, 2.0f), Chime("", 783.99f, 1.0f, 2.0f)));
    sounds.push_back(Mix("circularKick", Whoosh("", 0.45f, 0.05f, 0.6f, 83), Hit("", 1.1f, 84)));
    sounds.push_back(Music());
    sounds.push_back(MenuMusic());
    sounds.push_back(ButtonPress());
    sounds.push_back(Purchase());
    for (Sound& s : sounds) Normalise(s, s.loop ? 0.6f : 0.85f);
    return sounds;
}

bool WriteWav(const Sound& sound, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSoundRate);
    u32(kSoundRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float v : sound.samples) {
        const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<std::uint16_t>(sample));
    }
    return static_cast<bool>(out);
}

}  // namespace qm::tools
