/*
 * Describes the looks of a fighter's effects as lists of particle layers and ties each list to a
 * member of ParticleController. The builders in the unnamed namespace return their layers by
 * value, and FighterEffectLooks collects them in one table together with builders that come from
 * the included headers. Order within a list matters: BuildEffect makes the first layer the parent
 * of the others and returns its system. Looping auras run until switched off, while streams and
 * one-shots end by themselves.
 */
#include "presentation/FighterEffectLooks.h"

#include "presentation/EffectColors.h"
#include "presentation/StrikeEffectLooks.h"

namespace qm {
namespace {

using namespace fx;
using S = Fx::Sprite;
using B = Fx::Blend;
using A = Fx::Alignment;
using P = ParticleController;

// The three bursts emit 40 + 34 + 28 = 102 sparks within 0.3 s, well under the default cap of 300.
// With +z turned up, the orbit runs about the vertical: a spark living 1.1 s turns 132 degrees.
// Each ring grows from 3.2 * 0.15 = 0.48 to 3.2 units, lying flat because it is aligned to the
// upturned emitter.
std::vector<EffectLayer> LevelUp() {
    return {
        // Golden sparks spiralling up a column around the fighter...
        {"lvlUpParticle",
         {0, 0.05f, 0},
         kFxUp,
         Fx().OneShot(1.2f, 40)
             .AndBurst(0.15f, 34)
             .AndBurst(0.3f, 28)
             .Life({0.7f, 1.1f})
             .Speed({3.0f, 5.5f})
             .Size({0.12f, 0.2f})
             .Drag(0.8f)
             .Orbit(120)
             .Column(0.7f, 0.2f)
             .Colors({{0, Rgb(1, 0.85f, 0.4f)}, {0.4f, kGold}, {1, Rgb(1, 0.45f, 0.05f, 0)}})
             .Draw(S::Spark, B::Additive, A::Velocity, 0.1f)},
        // ... over a ring that spreads on the ground.
        {"ring",
         {0, 0.06f, 0},
         kFxUp,
         Fx().OneShot(1.0f, 1)
             .AndBurst(0.25f, 1)
             .Life(0.8f)
             .Speed(0)
             .Size(3.2f)
             .Point()
             .Sizes({{0, 0.15f}, {1, 1}})
             .Fade(WithAlpha(kGold, 0.8f), 0.0f, 0.3f)
             .Draw(S::Ring, B::Additive, A::Emitter)},
    };
}

// Both layers stream for the same 1.5 s, so they stop emitting together. That makes about 67 motes
// but only 12 crosses, few enough to be read one by one. A change to one duration needs the same
// change to the other.
std::vector<EffectLayer> HealStream() {
    return {
        // Green motes rising and turning around the body...
        {"healStream",
         {0, 0.1f, 0},
         kFxUp,
         Fx().Stream(1.5f, 45)
             .Life({0.8f, 1.2f})
             .Speed({0.8f, 1.6f})
             .Size({0.14f, 0.24f})
             .Orbit(70)
             .Column(0.6f, 1.2f)
             .Fade(kHealGreen, 0.2f, 0.6f)
             .Draw(S::Spark, B::Additive)},
        // ... and a few green crosses floating up among them.
        {"crosses",
         {0, 0.3f, 0},
         kFxUp,
         Fx().Stream(1.5f, 8)
             .Life({0.9f, 1.3f})
             .Speed({0.6f, 1.0f})
             .Size({0.32f, 0.42f})
             .Column(0.55f, 1.4f)
             .Fade(Rgb(0.25f, 0.95f, 0.3f), 0.15f, 0.7f)
             .Draw(S::Cross, B::Alpha)},
    };
}

// A halo disc is born every 0.4 s and lives 0.8 s, so about two overlap. Each starts to fade at
// 0.5 * 0.8 = 0.4 s, just as the next one appears, which keeps the glow from going dark between
// pulses. The low alpha of 0.26 allows for additive discs brightening one another.
std::vector<EffectLayer> Invulnerability() {
    return {
        // A pulsing golden halo around the whole fighter...
        {"invulnerability",
         {0, 1.0f, 0},
         kFxAhead,
         Fx().Aura(2.5f)
             .Life(0.8f)
             .Speed(0)
             .Size(2.6f)
             .Point()
             .Sizes({{0, 0.85f}, {1, 1.1f}})
             .Fade(Rgb(1, 0.8f, 0.3f, 0.26f), 0.3f, 0.5f)
             .Max(8)
             .Draw(S::Disc, B::Additive)},
        // ... and rays of light rising from its feet.
        {"rays",
         {0, 0.05f, 0},
         kFxUp,
         Fx().Aura(40)
             .Life({0.5f, 0.8f})
             .Speed({1.5f, 2.6f})
             .Size({0.16f, 0.26f})
             .Column(0.65f, 0.3f)
             .Fade(Rgb(1, 0.86f, 0.45f), 0.15f, 0.6f)
             .Draw(S::Spark, B::Additive, A::Velocity, 0.18f)},
    };
}

// The bubble's full size of 2.7 is a radius of 1.35, and the glints start on the surface of a
// sphere of radius 1.3 around the same centre, just inside the rim. Resize the two together, or
// the glints drift off the bubble.
std::vector<EffectLayer> Shield() {
    return {
        // A blue bubble, a few rims at different ages so it shimmers...
        {"shield",
         {0, 1.0f, 0},
         kFxAhead,
         Fx().Aura(3)
             .Life(0.7f)
             .Speed(0)
             .Size(2.7f)
             .Point()
             .Sizes({{0, 0.94f}, {1, 1.0f}})
             .Fade(WithAlpha(kShieldBlue, 0.65f), 0.3f, 0.7f)
             .Max(6)
             .Draw(S::Bubble, B::Alpha)},
        // ... glinting where blows would land on it.
        {"glints",
         {0, 1.0f, 0},
         kFxAhead,
         Fx().Aura(18)
             .Life(0.4f)
             .Speed(0)
             .Size({0.12f, 0.2f})
             .Sphere(1.3f, 0.0f)
             .Fade(Rgb(0.7f, 0.88f, 1), 0.2f, 0.5f)
             .Draw(S::Star, B::Additive)},
    };
}

// The flames use Colors rather than Fade because their hue changes too, from a bright red to a
// dark one. A veil disc appears every 0.5 s and lives 0.8 s; the old one begins to fade at 0.48 s,
// so the veil dips but does not vanish. The pulse has the same rate of 2 a second, which keeps
// both to one beat.
std::vector<EffectLayer> Berserk() {
    return {
        // Red flames licking up the body...
        {"berserk",
         {0, 0.1f, 0},
         kFxUp,
         Fx().Aura(70)
             .Life({0.35f, 0.6f})
             .Speed({1.2f, 2.2f})
             .Size({0.3f, 0.48f})
             .Column(0.42f, 1.3f)
             .Colors({{0, Rgb(1, 0.3f, 0.15f, 0)}, {0.2f, kRage}, {1, Rgb(0.5f, 0, 0, 0)}})
             .Draw(S::Spark, B::Alpha, A::Velocity, 0.12f)},
        // ... and a red pulse beating out along the ground.
        {"pulse",
         {0, 0.06f, 0},
         kFxUp,
         Fx().Aura(2)
             .Life(0.8f)
             .Speed(0)
             .Size(2.2f)
             .Point()
             .Sizes({{0, 0.4f}, {1, 1.1f}})
             .Fade(Rgb(0.95f, 0.05f, 0.03f, 0.85f), 0.0f, 0.2f)
             .Max(4)
             .Draw(S::Ring, B::Alpha, A::Emitter)},
        // ... in a red veil of rage.
        {"veil",
         {0, 1.0f, 0},
         kFxAhead,
         Fx().Aura(2)
             .Life(0.8f)
             .Speed(0)
             .Size(2.3f)
             .Point()
             .Max(4)
             .Sizes({{0, 0.85f}, {1, 1.05f}})
             .Fade(Rgb(0.9f, 0.04f, 0.02f, 0.3f), 0.3f, 0.6f)
             .Draw(S::Disc, B::Alpha)},
    };
}

std::vector<EffectLayer> Acceleration() {
    return {
        // Wind lines streaming back off the fighter...
        {"acceleration",
         {0, 1.0f, -0.2f},
         kFxBack,
         Fx().Aura(55)
             .Life({0.2f, 0.35f})
             .Speed({5.0f, 8.0f})
             .Size({0.06f, 0.1f})
             .Cone(0.6f, 8)
             .Fade(kWind, 0.1f, 0.5f)
             .Draw(S::Spark, B::Additive, A::Velocity, 0.06f)},
        // ... and a pale wake left on the ground where it ran.
        {"wake",
         {0, 0.3f, 0},
         kFxAhead,
         Fx().Aura(30)
             .Life(0.45f)
             .Speed(0)
             .Size({0.25f, 0.35f})
             .Sphere(0.3f)
             .World()
             .Fade(Rgb(0.65f, 0.9f, 1, 0.5f), 0.0f, 0.3f)
             .Draw(S::Disc, B::Alpha)},
    };
}

std::vector<EffectLayer> Freezing() {
    return {
        // Snowflakes clinging to a frozen fighter and slowly dropping off...
        {"freezingEffect",
         {0, 1.0f, 0},
         kFxAhead,
         Fx().Aura(18)
             .Life({1.0f, 1.6f})
             .Speed({0.0f, 0.1f})
             .Size({0.16f, 0.26f})
             .Sphere(0.55f, 0.3f)
             .Gravity(0.02f)
             .Spin({-40, 40})
             .Fade(kIce, 0.15f, 0.7f)
             .Draw(S::Flake, B::Alpha)},
        // ... in a cold blue glow.
        {"chill",
         {0, 1.0f, 0},
         kFxAhead,
         Fx().Aura(2.5f)
             .Life(0.8f)
             .Speed(0)
             .Size(1.7f)
             .Point()
             .Max(6)
             .Fade(Rgb(0.45f, 0.75f, 1, 0.3f), 0.3f, 0.6f)
             .Draw(S::Disc, B::Additive)},
    };
}

// Six stars a second, each living 1 s, keep about six in the air, half the cap of 12. They have no
// speed of their own, so the orbit alone moves them, and they stay on the circle; at 240 degrees
// per second each covers two thirds of it before it ends.
std::vector<EffectLayer> Stun() {
    // Yellow stars circling over the head.
    return {{"stun",
             {0, 1.95f, 0},
             kFxUp,
             Fx().Aura(6)
                 .Life(1.0f)
                 .Speed(0)
                 .Size(0.34f)
                 .Ring(0.42f, 0)
                 .Orbit(240)
                 .Spin(180)
                 .Max(12)
                 .Fade(kStarYellow, 0.1f, 0.85f)
                 .Draw(S::Star, B::Alpha)}};
}

}  // namespace

// Builds every list afresh on each call. The builders in the unnamed namespace can be reached only
// through this table, so a new one there needs a row here.
std::vector<FighterEffectLook> FighterEffectLooks() {
    // Each row's member pointer decides which ParticleController member the look belongs to, so it
    // must match the builder beside it; the compiler accepts a mixed-up pair of members of the
    // same type.
    return {
        {"lvlUpParticle", &P::lvlUpParticle, LevelUp()},
        {"healStream", &P::healStream, HealStream()},
        {"invulnerability", &P::invulnerability, Invulnerability()},
        {"shield", &P::shield, Shield()},
        {"berserk", &P::berserk, Berserk()},
        {"acceleration", &P::acceleration, Acceleration()},
        {"poisonAura", &P::poisonAura, PoisonAura()},
        {"frostExplosion", &P::frostExplosion, FrostExplosion()},
        {"freezingEffect", &P::freezingEffect, Freezing()},
        {"iceStorm", &P::iceStorm, IceStorm()},
        {"circularKick", &P::circularKick, CircularKick()},
        {"deathBlow", &P::deathBlow, DeathBlow()},
        {"vampireBlow", &P::vampireBlow, VampireBlow()},
        {"stun", &P::stun, Stun()},
        {"jerk", &P::jerk, Jerk()},
        {"fieryLunge", &P::fieryLunge, FieryLunge()},
        {"deafeningWave", &P::deafeningWave, DeafeningWave()},
    };
}

}  // namespace qm
