// One clip per spell, each built to be told apart at once in a busy battle:
// its own pitch region, its own shape in time and its own kind of material
// (electric, glass, liquid, air, fire, metal, voice).

#include <cmath>
#include <cstdint>

#include "Sounds.h"
#include "platform/math/Mathf.h"

namespace qm::tools {
namespace {

using namespace kit;

constexpr float kTau = 2.0f * Mathf::PI;
constexpr float kRate = static_cast<float>(kSoundRate);

// An electric bolt: a buzzing square wave whose pitch jumps at random, over a falling "pew".
Samples StunShot() {
    Samples s = Silence(0.4f);
    Noise noise(51);
    float phase = 0.0f, pitch = 900.0f;
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        if (i % 160 == 0) pitch = noise.Range(700.0f, 1700.0f);
        phase += kTau * pitch / kRate;
        f.Process(std::sin(phase) > 0.0f ? 1.0f : -1.0f, 3000.0f, 0.7f);
        s[i] = 0.5f * f.low * std::exp(-t * 7.0f);
    }
    Add(s, Tone(0.18f, 2400.0f, 350.0f, 3, 0.002f, 0.05f, 0.0f), 0.0f, 0.5f);
    Edges(s, 0.001f, 0.03f);
    return s;
}

// A ball of ice: glassy high bells over a thin, rising hiss.
Samples IceBall() {
    Samples s = Silence(0.6f);
    Add(s, Swish(0.6f, 3000.0f, 7000.0f, 2.5f, 63), 0.0f, 0.5f);
    Add(s, Bell(0.55f, 2349.0f, 3.01f, 1.8f, 6.0f), 0.0f, 0.35f);
    Add(s, Bell(0.5f, 3136.0f, 2.0f, 1.2f, 7.0f), 0.07f, 0.3f);
    Add(s, Sparkle(0.45f, 7, 4000.0f, 7000.0f, 0.06f, 64), 0.05f, 0.3f);
    return s;
}

// A sphere of blood: low, wet bubbles over a dark pulse.
Samples BloodySphere() {
    Samples s = Silence(0.65f);
    Noise noise(69);
    for (int n = 0; n < 9; ++n) {
        const float at = 0.06f * static_cast<float>(n) + noise.Range(0.0f, 0.02f);
        const float from = noise.Range(140.0f, 260.0f);
        Add(s, Tone(0.07f, from, from * 2.2f, 2, 0.005f, 0.03f, 0.0f), at, 0.35f);
    }
    Add(s, Thump(0.65f, 95.0f, 60.0f, 5.0f), 0.0f, 0.7f);
    Samples murk = Burst(0.6f, 300.0f, 180.0f, 1.2f, 0.05f, 4.0f, 70);
    Add(s, murk, 0.0f, 0.6f);
    Edges(s, 0.002f, 0.05f);
    return s;
}

// A wave of force: a deep swelling "whomp" that saturates, with a rush of air rising behind it.
Samples PowerWave() {
    Samples s = Silence(0.85f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float u = T(i) / 0.85f;
        phase += kTau * (55.0f + 110.0f * std::sin(Mathf::PI * u)) / kRate;
        s[i] = std::sin(phase) * std::sin(Mathf::PI * u);
    }
    Saturate(s, 2.5f);
    Add(s, Swish(0.8f, 300.0f, 1500.0f, 1.0f, 75), 0.05f, 0.7f);
    Edges(s, 0.005f, 0.05f);
    return s;
}

// A dash: a short, fast rising swish with a push at its start.
Samples Jerk() {
    Samples s = Silence(0.2f);
    Add(s, Swish(0.2f, 400.0f, 5000.0f, 3.0f, 53), 0.0f, 1.0f);
    Add(s, Thump(0.12f, 160.0f, 90.0f, 30.0f), 0.0f, 0.35f);
    return s;
}

// A deafening shout: a growling roar and the ringing left in the ears after it.
Samples DeafeningWave() {
    Samples s = Silence(1.1f);
    Samples roar = Tone(0.5f, 95.0f, 70.0f, 12, 0.01f, 0.25f, 0.03f);
    Saturate(roar, 3.0f);
    Add(s, roar, 0.0f, 0.6f);
    Add(s, Burst(0.5f, 800.0f, 400.0f, 0.6f, 0.005f, 6.0f, 73), 0.0f, 0.8f);
    Add(s, Tone(1.0f, 3150.0f, 3100.0f, 1, 0.05f, 0.6f, 0.0f), 0.1f, 0.18f);
    return s;
}

// A lunge wrapped in fire: a roaring low rush full of crackles.
Samples FieryLunge() {
    Samples s = Silence(0.75f);
    Add(s, Swish(0.75f, 250.0f, 700.0f, 0.7f, 77), 0.0f, 1.0f);
    Noise noise(78);
    for (int n = 0; n < 40; ++n) {
        const float at = noise.Range(0.02f, 0.68f);
        Add(s, Burst(0.012f, 4000.0f, 2500.0f, 1.5f, 0.0002f, 300.0f, 200u + static_cast<std::uint32_t>(n)),
            at, noise.Range(0.5f, 1.2f));
    }
    return s;
}

// Invulnerability: a high, hollow fifth that swells in under rising air and
// glitter — a slow opening, unlike the level-up's quick steps.
Samples Invulnerability() {
    Samples s = Silence(1.3f);
    for (float f : {659.25f, 987.77f, 1318.51f}) {
        Add(s, Tone(1.3f, f, f, 2, 0.7f, 0.35f, 0.003f), 0.0f, 0.2f);
        Add(s, Tone(1.3f, f * 1.006f, f * 1.006f, 1, 0.8f, 0.35f, 0.004f), 0.0f, 0.15f);
    }
    Add(s, Swish(1.2f, 2000.0f, 9000.0f, 1.5f, 79), 0.0f, 0.4f);
    Add(s, Sparkle(0.6f, 16, 3500.0f, 7000.0f, 0.12f, 80), 0.6f, 0.2f);
    return s;
}

// Healing: a soft harp run rising through a major pentatonic.
Samples Treatment() {
    Samples s = Silence(1.2f);
    const float notes[] = {392.0f, 440.0f, 493.88f, 587.33f, 659.25f, 783.99f};
    for (int n = 0; n < 6; ++n)
        Add(s, Pluck(0.9f, notes[n], 0.6f, 81u + static_cast<std::uint32_t>(n)),
            0.07f * static_cast<float>(n), 0.5f);
    Add(s, Tone(1.1f, 783.99f, 783.99f, 1, 0.3f, 0.6f, 0.0f), 0.1f, 0.12f);
    Edges(s, 0.001f, 0.1f);
    return s;
}

// A shield: a struck metal plate, then the hum of its field.
Samples Shield() {
    Samples s = Silence(1.0f);
    Add(s, Bell(0.9f, 311.0f, 1.4f, 4.0f, 5.0f), 0.0f, 0.8f);
    Add(s, Burst(0.05f, 2000.0f, 1200.0f, 1.0f, 0.0005f, 80.0f, 85), 0.0f, 0.6f);
    Samples hum = Tone(0.9f, 124.0f, 124.0f, 4, 0.1f, 0.4f, 0.0f);
    for (std::size_t i = 0; i < hum.size(); ++i) hum[i] *= 0.6f + 0.4f * std::sin(kTau * 7.0f * T(i));
    Add(s, hum, 0.08f, 0.35f);
    return s;
}

// Berserk: a beast's growl, rough and rising, over a war drum.
Samples Berserk() {
    Samples s = Silence(0.85f);
    Samples growl = Tone(0.8f, 85.0f, 140.0f, 14, 0.04f, 0.3f, 0.02f);
    for (std::size_t i = 0; i < growl.size(); ++i) growl[i] *= 0.55f + 0.45f * std::sin(kTau * 28.0f * T(i));
    Saturate(growl, 4.0f);
    Filter f;
    for (float& v : growl) {
        f.Process(v, 1400.0f, 2.0f);
        v = f.low;
    }
    Add(s, growl, 0.03f, 0.7f);
    Add(s, Thump(0.3f, 120.0f, 45.0f, 11.0f), 0.0f, 0.9f);
    return s;
}

// Acceleration: a whirr that winds up, faster and higher.
Samples Acceleration() {
    Samples s = Silence(0.55f);
    float phase = 0.0f, wobble = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float u = T(i) / 0.55f;
        phase += kTau * 180.0f * std::pow(7.0f, u) / kRate;
        wobble += kTau * (8.0f + 40.0f * u) / kRate;
        const float saw = std::fmod(phase / kTau, 1.0f) * 2.0f - 1.0f;
        s[i] = (0.6f * std::sin(phase) + 0.25f * saw) * (0.6f + 0.4f * std::sin(wobble)) *
               std::min(1.0f, u * 8.0f) * std::min(1.0f, (1.0f - u) * 10.0f);
    }
    return s;
}

// A poison aura: a hiss that breathes, and bubbles rising through it.
Samples PoisonAura() {
    Samples s = Silence(1.0f);
    Samples hiss = Burst(1.0f, 5000.0f, 4000.0f, 0.5f, 0.15f, 1.5f, 57);
    for (std::size_t i = 0; i < hiss.size(); ++i) hiss[i] *= 0.5f + 0.5f * std::sin(kTau * 3.0f * T(i));
    Add(s, hiss, 0.0f, 0.5f);
    Noise noise(58);
    for (int n = 0; n < 14; ++n) {
        const float from = noise.Range(500.0f, 1100.0f);
        Add(s, Tone(0.05f, from, from * 1.8f, 1, 0.004f, 0.02f, 0.0f), noise.Range(0.0f, 0.9f), 0.4f);
    }
    Edges(s, 0.01f, 0.1f);
    return s;
}

// A frost explosion: a hard crack and boom, then ice shattering all around.
Samples FrostExplosion() {
    Samples s = Silence(0.9f);
    Add(s, Burst(0.06f, 7000.0f, 3000.0f, 0.6f, 0.0002f, 70.0f, 65), 0.0f, 1.5f);
    Add(s, Thump(0.5f, 110.0f, 40.0f, 7.0f), 0.0f, 0.8f);
    Add(s, Sparkle(0.7f, 30, 3000.0f, 8000.0f, 0.05f, 66), 0.03f, 0.45f);
    return s;
}

// An ice storm: a howling wind whose pitch wanders, with hail ticking in it.
Samples IceStorm() {
    Samples s = Silence(1.4f);
    Noise noise(67);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        const float centre = 650.0f + 250.0f * std::sin(kTau * 0.9f * t) + 120.0f * std::sin(kTau * 2.3f * t);
        f.Process(noise.Next(), centre, 8.0f);
        s[i] = f.band * std::sin(Mathf::PI * t / 1.4f);
    }
    Add(s, Sparkle(1.3f, 18, 5000.0f, 9000.0f, 0.02f, 68), 0.05f, 0.35f);
    return s;
}

// A vampire's blow: a dull strike and an eerie voice sliding down after it.
Samples VampireBlow() {
    Samples s = Silence(0.85f);
    Add(s, Thump(0.3f, 140.0f, 55.0f, 14.0f), 0.0f, 0.8f);
    Add(s, Burst(0.08f, 1500.0f, 700.0f, 1.0f, 0.0005f, 40.0f, 59), 0.0f, 0.7f);
    Add(s, Tone(0.75f, 880.0f, 196.0f, 3, 0.05f, 0.3f, 0.02f), 0.08f, 0.4f);
    Add(s, Tone(0.75f, 883.0f, 197.0f, 2, 0.05f, 0.3f, 0.025f), 0.08f, 0.25f);
    return s;
}

// A death blow: two heavy strikes, bone breaking, and a boom that hangs.
Samples DeathBlow() {
    Samples s = Silence(0.8f);
    Add(s, Thump(0.2f, 130.0f, 50.0f, 20.0f), 0.0f, 0.8f);
    Add(s, Thump(0.7f, 100.0f, 32.0f, 5.0f), 0.13f, 1.0f);
    Add(s, Burst(0.15f, 1800.0f, 500.0f, 0.8f, 0.0005f, 25.0f, 79), 0.13f, 1.3f);
    Samples crunch = Burst(0.1f, 3500.0f, 2000.0f, 2.0f, 0.0005f, 35.0f, 80);
    Saturate(crunch, 5.0f);
    Add(s, crunch, 0.135f, 0.3f);
    return s;
}

// A circular kick: air whirling round twice, then the kick landing.
Samples CircularKick() {
    Samples s = Silence(0.6f);
    Noise noise(83);
    Filter f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        const float turn = std::sin(kTau * 4.0f * t);  // two passes a half second
        f.Process(noise.Next(), 1200.0f + 900.0f * turn, 2.5f);
        s[i] = f.band * (0.55f + 0.45f * turn) * std::min(1.0f, t * 20.0f) * std::max(0.0f, 1.0f - t / 0.5f);
    }
    Add(s, Thump(0.2f, 150.0f, 70.0f, 18.0f), 0.42f, 0.9f);
    Add(s, Burst(0.05f, 2500.0f, 1200.0f, 1.0f, 0.0005f, 70.0f, 84), 0.42f, 0.6f);
    s.resize(Silence(0.6f).size());
    Edges(s, 0.002f, 0.02f);
    return s;
}

}  // namespace

std::vector<Sound> MakeSpellSounds() {
    return {
        {"stunShot", StunShot()},
        {"iceBall", IceBall()},
        {"bloodySphere", BloodySphere()},
        {"powerWave", PowerWave()},
        {"jerk", Jerk()},
        {"deafeningWave", DeafeningWave()},
        {"fieryLunge", FieryLunge()},
        {"invulnerability", Invulnerability()},
        {"treatment", Treatment()},
        {"shield", Shield()},
        {"berserk", Berserk()},
        {"acceleration", Acceleration()},
        {"poisonAura", PoisonAura()},
        {"frostExplosion", FrostExplosion()},
        {"iceStorm", IceStorm()},
        {"vampireBlow", VampireBlow()},
        {"deathBlow", DeathBlow()},
        {"circularKick", CircularKick()},
    };
}

}  // namespace qm::tools
