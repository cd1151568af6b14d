#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace qm::tools {
namespace {

using namespace kit;

// A blow on armour: a low thump, the crack of the strike and a short clank
// whose pitch tells the three apart (one is drawn at random per hit).
Sound Hit(const std::string& name, float thump, float clank, std::uint32_t seed) {
    Sound s{name, Silence(0.26f)};
    Add(s.samples, Thump(0.26f, thump * 2.2f, thump, 18.0f), 0.0f, 0.9f);
    Add(s.samples, Burst(0.12f, 2600.0f, 900.0f, 0.9f, 0.0005f, 45.0f, seed), 0.0f, 1.4f);
    Add(s.samples, Bell(0.2f, clank, 1.53f, 2.0f, 28.0f), 0.004f, 0.25f);
    return s;
}

// A critical blow: a heavier thump and crack, then steel ringing out with a
// rising shimmer, so the player hears it land before reading the number.
Sound Critical() {
    Sound s{"critical", Silence(0.7f)};
    Add(s.samples, Thump(0.4f, 190.0f, 48.0f, 9.0f), 0.0f, 1.0f);
    Add(s.samples, Burst(0.08f, 5200.0f, 1800.0f, 0.7f, 0.0003f, 60.0f, 97), 0.0f, 1.6f);
    Add(s.samples, Bell(0.7f, 1244.0f, 2.76f, 3.0f, 5.5f), 0.01f, 0.45f);
    Add(s.samples, Bell(0.6f, 1867.0f, 1.41f, 1.5f, 7.0f), 0.05f, 0.3f);
    Add(s.samples, Sparkle(0.35f, 9, 3000.0f, 5200.0f, 0.08f, 98), 0.08f, 0.25f);
    return s;
}

// A swing through empty air: a quick swish, no impact.
Sound Miss() {
    Sound s{"miss", Silence(0.3f)};
    Add(s.samples, Swish(0.3f, 500.0f, 2600.0f, 1.8f, 41));
    return s;
}

// The level-up: a rising brass arpeggio into a held major chord with bells.
Sound Fanfare() {
    Sound s{"lvlUp", Silence(1.4f)};
    const float notes[] = {392.0f, 523.25f, 659.25f, 783.99f};
    for (int n = 0; n < 4; ++n)
        Add(s.samples, Tone(0.18f, notes[n], notes[n], 7, 0.01f, 0.05f, 0.0f), 0.1f * static_cast<float>(n),
            0.22f);
    for (float f : {523.25f, 659.25f, 783.99f, 1046.5f})
        Add(s.samples, Tone(0.95f, f, f, 6, 0.02f, 0.5f, 0.006f), 0.42f, 0.14f);
    for (float f : {2093.0f, 2637.0f, 3136.0f})
        Add(s.samples, Bell(0.8f, f, 3.5f, 1.2f, 4.0f), 0.42f + f / 40000.0f, 0.1f);
    return s;
}

// A short soft click for every menu button.
Sound ButtonPress() {
    Sound s{"button_press", Silence(0.09f)};
    Add(s.samples, Bell(0.09f, 1200.0f, 1.0f, 0.5f, 60.0f), 0.0f, 0.6f);
    Add(s.samples, Burst(0.04f, 3000.0f, 1500.0f, 0.8f, 0.0005f, 120.0f, 89), 0.0f, 0.8f);
    return s;
}

// Coins dropping into a purse: three quick bright chimes over a clink.
Sound Purchase() {
    Sound s{"buy", Silence(0.7f)};
    const float notes[] = {1318.5f, 1567.98f, 2093.0f};
    for (int n = 0; n < 3; ++n)
        Add(s.samples, Bell(0.5f, notes[n], 2.0f, 1.0f, 7.0f), 0.06f * static_cast<float>(n), 0.3f);
    Add(s.samples, Bell(0.12f, 3400.0f, 1.37f, 2.5f, 40.0f), 0.0f, 0.4f);
    Add(s.samples, Bell(0.12f, 4100.0f, 1.37f, 2.5f, 40.0f), 0.09f, 0.3f);
    return s;
}

float LoudestTenth(const std::vector<float>& samples) {
    const auto window = static_cast<std::size_t>(kSoundRate / 10);
    double sum = 0.0, loudest = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto in = static_cast<double>(samples[i]);
        sum += in * in;
        if (i >= window) {
            const auto out = static_cast<double>(samples[i - window]);
            sum -= out * out;
        }
        loudest = std::max(
            loudest, sum / static_cast<double>(window));  // a shorter clip counts as padded with silence
    }
    return static_cast<float>(std::sqrt(loudest));
}

}  // namespace

void Level(Sound& sound) {
    float peak = 0.0f;
    for (float v : sound.samples) peak = std::max(peak, std::fabs(v));
    const float loudness = LoudestTenth(sound.samples);
    if (peak <= 0.0f || loudness <= 0.0f) return;
    const float gain = std::min(kPeak / peak, kLoudness / loudness);
    for (float& v : sound.samples) v *= gain;
}

std::vector<Sound> MakeSounds() {
    std::vector<Sound> sounds;
    sounds.push_back(Hit("hit_1", 75.0f, 610.0f, 11));
    sounds.push_back(Hit("hit_2", 62.0f, 820.0f, 23));
    sounds.push_back(Hit("hit_3", 88.0f, 470.0f, 37));
    sounds.push_back(Critical());
    sounds.push_back(Miss());
    sounds.push_back(Fanfare());
    sounds.push_back(ButtonPress());
    sounds.push_back(Purchase());
    for (Sound& spell : MakeSpellSounds()) sounds.push_back(std::move(spell));
    for (Sound& s : sounds) Level(s);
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
