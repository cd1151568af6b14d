/*
 * Builds the particle layers of the striking spells as plain data. Each function returns a new
 * list and keeps no state; a layer is a name, an offset, a direction and a chain of Fx settings.
 * The first layer carries the effect's own name, and the later ones add detail to it. Lasting
 * effects start their chains with Aura and single bursts with OneShot, where the longest particle
 * life fits within OneShot's first number. Layers meant to stay behind or fly free of the fighter
 * call World().
 */
#include "presentation/StrikeEffectLooks.h"

#include "presentation/EffectColors.h"

namespace qm {

using namespace fx;
using S = Fx::Sprite;
using B = Fx::Blend;
using A = Fx::Alignment;

std::vector<EffectLayer> PoisonAura() {
    return {
        // A low green cloud over the aura's reach, each puff swelling slowly...
        {"poisonAura",
         {0, 0.15f, 0},
         kFxUp,
         Fx().Aura(20)
             .Life({1.3f, 1.9f})
             .Speed({0.2f, 0.5f})
             .Size({0.8f, 1.25f})
             .Cone(3.2f, 10)
             .Spin({-20, 20})
             .Sizes({{0, 0.4f}, {0.5f, 1.0f}, {1, 1.3f}})
             .Colors({{0, WithAlpha(kPoison, 0)},
                      {0.25f, WithAlpha(kPoison, 0.65f)},
                      {0.7f, Rgb(0.25f, 0.55f, 0.08f, 0.45f)},
                      {1, Rgb(0.2f, 0.4f, 0.05f, 0)}})
             .Draw(S::Smoke, B::Alpha)},
        // ... with sickly bubbles rising through it.
        {"bubbles",
         {0, 0.1f, 0},
         kFxUp,
         Fx().Aura(18)
             .Life({0.8f, 1.2f})
             .Speed({0.5f, 1.0f})
             .Size({0.12f, 0.2f})
             .Cone(2.8f, 5)
             .Fade(Rgb(0.6f, 1, 0.2f), 0.2f, 0.6f)
             .Draw(S::Bubble, B::Additive)},
    };
}

// The front is one flat particle that grows instead of moving: its size of 7 is a diameter, scaled
// from 0.1 to 1, so the radius runs from 0.35 to 3.5 in half a second. A change of reach means a
// change of that size. Without their drag the fastest shards would fly 11 * 0.7 = 7.7 units, far
// past the front. The mist starts slower and has more drag, so it trails behind.
std::vector<EffectLayer> FrostExplosion() {
    return {
        // Ice shards flung out flat...
        {"frostExplosion",
         {0, 0.8f, 0},
         kFxUp,
         Fx().OneShot(0.9f, 50)
             .Life({0.45f, 0.7f})
             .Speed({7.0f, 11.0f})
             .Size({0.28f, 0.42f})
             .Drag(2.5f)
             .Ring(0.3f, 10)
             .World()
             .Fade(kIce, 0.0f, 0.6f)
             .Draw(S::Shard, B::Alpha, A::Velocity, 0.03f)},
        // ... a frost front racing out over the ground to the spell's reach...
        {"front",
         {0, 0.06f, 0},
         kFxUp,
         Fx().OneShot(0.6f, 1)
             .Life(0.5f)
             .Speed(0)
             .Size(7.0f)
             .Point()
             .Sizes({{0, 0.1f}, {1, 1}})
             .Fade(Rgb(0.7f, 0.9f, 1, 0.9f), 0.0f, 0.4f)
             .Draw(S::Ring, B::Alpha, A::Emitter)},
        // ... and cold mist rolling after it.
        {"mist",
         {0, 0.3f, 0},
         kFxUp,
         Fx().OneShot(1.2f, 16)
             .Life({0.8f, 1.2f})
             .Speed({3.0f, 5.0f})
             .Size({0.8f, 1.2f})
             .Drag(3)
             .Ring(0.5f, 0)
             .World()
             .Spin({-30, 30})
             .Sizes({{0, 0.5f}, {1, 1.5f}})
             .Fade(Rgb(0.85f, 0.95f, 1, 0.55f), 0.1f, 0.4f)
             .Draw(S::Smoke, B::Alpha)},
    };
}

// The flakes start 3.2 units up and fall between 2.0 * 1.0 = 2 and 3.0 * 1.3 = 3.9 units, so
// height, speed and life have to be changed together or the snow stops in mid-air. The drift
// hardly moves on its own, at most 0.3 units a second; its circling comes from Orbit, slower than
// that of the snow.
std::vector<EffectLayer> IceStorm() {
    return {
        // Snow whirling down over the storm's reach...
        {"iceStorm",
         {0, 3.2f, 0},
         kFxDown,
         Fx().Aura(56)
             .Life({1.0f, 1.3f})
             .Speed({2.0f, 3.0f})
             .Size({0.18f, 0.3f})
             .Cone(3.3f, 5)
             .Orbit(70)
             .Spin({-90, 90})
             .Fade(kIce, 0.1f, 0.8f)
             .Draw(S::Flake, B::Alpha)},
        // ... and drifts of mist circling along the ground.
        {"drift",
         {0, 0.3f, 0},
         kFxUp,
         Fx().Aura(8)
             .Life({1.3f, 1.8f})
             .Speed({0.1f, 0.3f})
             .Size({1.0f, 1.5f})
             .Ring(2.6f, 0)
             .Orbit(50)
             .Spin({-20, 20})
             .Fade(Rgb(0.85f, 0.93f, 1, 0.35f), 0.3f, 0.6f)
             .Draw(S::Smoke, B::Alpha)},
    };
}

// The shock ring works like the front of FrostExplosion: a diameter of 6 scaled from 0.15 to 1
// takes the radius from 0.45 to 3 within 0.35 seconds. The sparks begin much faster than the ring,
// and drag holds them back; without it the fastest would cover 14 * 0.45 = 6.3 units, twice the
// reach.
std::vector<EffectLayer> CircularKick() {
    return {
        // Sparks sprayed flat all round...
        {"circularKick",
         {0, 0.9f, 0},
         kFxUp,
         Fx().OneShot(0.6f, 70)
             .Life({0.25f, 0.45f})
             .Speed({9.0f, 14.0f})
             .Size({0.1f, 0.16f})
             .Drag(4)
             .Gravity(0.5f)
             .Ring(0.4f, 8)
             .World()
             .Colors({{0, Rgb(1, 1, 0.85f)}, {0.4f, Rgb(1, 0.7f, 0.2f)}, {1, Rgb(1, 0.3f, 0, 0)}})
             .Draw(S::Spark, B::Additive, A::Velocity, 0.05f)},
        // ... behind a shock ring sweeping out to the kick's reach.
        {"shock",
         {0, 0.08f, 0},
         kFxUp,
         Fx().OneShot(0.5f, 1)
             .Life(0.35f)
             .Speed(0)
             .Size(6.0f)
             .Point()
             .Sizes({{0, 0.15f}, {1, 1}})
             .Fade(Rgb(1, 0.95f, 0.8f, 0.85f), 0.0f, 0.3f)
             .Draw(S::Ring, B::Additive, A::Emitter)},
    };
}

// Both layers use alpha blending because additive blending can only brighten what lies behind, and
// dark blood would hardly show. The drops have gravity and no drag, so they arc up and fall; the
// mist has drag and no gravity, so it slows and hangs while it swells from 0.6 to 1.6 times its
// size.
std::vector<EffectLayer> DeathBlow() {
    return {
        // Dark blood thrown out and up all round, falling back in drops...
        {"deathBlow",
         {0, 1.0f, 0},
         kFxUp,
         Fx().OneShot(1.0f, 60)
             .Life({0.6f, 0.9f})
             .Speed({4.0f, 8.0f})
             .Size({0.14f, 0.24f})
             .Gravity(1.2f)
             .Ring(0.4f, 35)
             .World()
             .Colors({{0, kBlood}, {0.7f, Rgb(0.35f, 0, 0.02f)}, {1, Rgb(0.25f, 0, 0, 0)}})
             .Draw(S::Droplet, B::Alpha, A::Velocity, 0.04f)},
        // ... out of a burst of red mist.
        {"mist",
         {0, 1.0f, 0},
         kFxAhead,
         Fx().OneShot(1.0f, 10)
             .Life({0.6f, 0.9f})
             .Speed({1.5f, 3.0f})
             .Size({0.7f, 1.0f})
             .Drag(2)
             .Sphere(0.5f)
             .World()
             .Spin({-30, 30})
             .Sizes({{0, 0.6f}, {1, 1.6f}})
             .Fade(Rgb(0.45f, 0.02f, 0.03f, 0.7f), 0, 0.3f)
             .Draw(S::Smoke, B::Alpha)},
    };
}

// The negative speed makes the streaks run inward from the ring of radius 3. In 0.6 seconds they
// cover 4.2 * 0.6 = 2.52 to 5.0 * 0.6 = 3 units, so they die close to the centre without shooting
// out on the far side; radius, speed and life must keep this balance. The glow has no particles at
// the start: its burst comes at 0.4, as the streaks close in, and is over at 0.4 + 0.5 = 0.9.
std::vector<EffectLayer> VampireBlow() {
    return {
        // Crimson streaks drawn in from the blow's reach to the striker...
        {"vampireBlow",
         {0, 0.5f, 0},
         kFxUp,
         Fx().OneShot(1.0f, 60)
             .Life(0.6f)
             .Speed({-5.0f, -4.2f})
             .Size({0.16f, 0.26f})
             .Ring(3.0f, -20)
             .Fade(kCrimson, 0.2f, 0.8f)
             .Draw(S::Spark, B::Alpha, A::Velocity, 0.06f)},
        // ... where they gather into a glow at its heart.
        {"heart",
         {0, 1.1f, 0},
         kFxAhead,
         Fx().OneShot(1.0f, 0)
             .AndBurst(0.4f, 2)
             .Life(0.5f)
             .Speed(0)
             .Size(1.4f)
             .Point()
             .Sizes({{0, 0.5f}, {1, 1.2f}})
             .Fade(kCrimson, 0.2f, 0.4f)
             .Draw(S::Disc, B::Additive)},
    };
}

// Both layers use World(), so particles stay where they were born and the fighter's own movement
// draws them out into a trail; tied to the fighter they would travel along as a clump. A streak
// lasts only 0.25 seconds and covers 1.5 to 2.25 units, while the slower dust lingers up to 0.8.
std::vector<EffectLayer> Jerk() {
    return {
        // Streaks of the fighter's passing left along its path...
        {"jerk",
         {0, 1.0f, -0.2f},
         kFxBack,
         Fx().Aura(120)
             .Life(0.25f)
             .Speed({6.0f, 9.0f})
             .Size({0.08f, 0.12f})
             .Cone(0.5f, 10)
             .World()
             .Fade(Rgb(0.88f, 0.95f, 1), 0.0f, 0.4f)
             .Draw(S::Spark, B::Additive, A::Velocity, 0.05f)},
        // ... and dust kicked up from the ground.
        {"dust",
         {0, 0.2f, 0},
         kFxAhead,
         Fx().Aura(40)
             .Life({0.5f, 0.8f})
             .Speed({0.3f, 0.8f})
             .Size({0.6f, 0.9f})
             .Sphere(0.3f)
             .World()
             .Max(60)
             .Spin({-30, 30})
             .Sizes({{0, 0.5f}, {1, 1.4f}})
             .Fade(Rgb(0.75f, 0.7f, 0.6f, 0.6f), 0.1f, 0.4f)
             .Draw(S::Smoke, B::Alpha)},
    };
}

// The order of flame and smoke comes from their lifetimes: flames die within 0.5 seconds, smoke
// lasts 0.8 to 1.2 and starts at alpha 0, so it shows only once the flames around it are fading.
// Flames shrink to 0.4 of their size while smoke swells to 1.5. The negative gravity makes all
// three layers rise.
std::vector<EffectLayer> FieryLunge() {
    return {
        // Flames left along the lunge: yellow-white at the heart, orange, then red...
        {"fieryLunge",
         {0, 0.9f, 0},
         kFxAhead,
         Fx().Aura(180)
             .Life({0.3f, 0.5f})
             .Speed({0.3f, 1.0f})
             .Size({0.45f, 0.7f})
             .Gravity(-0.15f)
             .Sphere(0.45f)
             .World()
             .Sizes({{0, 1}, {1, 0.4f}})
             .Colors({{0, Rgb(1, 0.9f, 0.5f)},
                      {0.3f, Rgb(1, 0.5f, 0.1f)},
                      {0.6f, Rgb(0.8f, 0.15f, 0, 0.8f)},
                      {1, Rgb(0.3f, 0, 0, 0)}})
             .Draw(S::Spark, B::Additive)},
        // ... dark smoke rising behind them...
        {"smoke",
         {0, 1.1f, 0},
         kFxAhead,
         Fx().Aura(30)
             .Life({0.8f, 1.2f})
             .Speed({0.3f, 0.8f})
             .Size({0.5f, 0.8f})
             .Gravity(-0.1f)
             .Sphere(0.4f)
             .World()
             .Spin({-40, 40})
             .Sizes({{0, 0.6f}, {1, 1.5f}})
             .Colors({{0, Rgb(0.25f, 0.22f, 0.2f, 0)},
                      {0.3f, Rgb(0.25f, 0.22f, 0.2f, 0.55f)},
                      {1, Rgb(0.2f, 0.2f, 0.2f, 0)}})
             .Draw(S::Smoke, B::Alpha)},
        // ... and embers flying off.
        {"embers",
         {0, 0.9f, 0},
         kFxAhead,
         Fx().Aura(40)
             .Life({0.5f, 0.8f})
             .Speed({1.0f, 3.0f})
             .Size(0.07f)
             .Gravity(-0.2f)
             .Sphere(0.4f)
             .World()
             .Fade(Rgb(1, 0.6f, 0.15f), 0.0f, 0.6f)
             .Draw(S::Spark, B::Additive, A::Velocity, 0.05f)},
    };
}

// A cone of zero radius and zero angle sends each ring along the same line, so they stay in file.
// A ring widens from 1.2 * 0.4 = 0.48 to 1.2 * 2.2 = 2.64 while it flies 8 * 0.45 = 3.6 to 10 *
// 0.45 = 4.5 units. The sparks spread by angle and reach 3 units at most, so the rings lead at the
// end.
std::vector<EffectLayer> DeafeningWave() {
    return {
        // Rings of sound pushed out ahead, widening as they go...
        {"deafeningWave",
         {0, 1.0f, 0.5f},
         kFxAhead,
         Fx().Aura(12)
             .Life(0.45f)
             .Speed({8.0f, 10.0f})
             .Size(1.2f)
             .Cone(0.0f, 0)
             .World()
             .Sizes({{0, 0.4f}, {1, 2.2f}})
             .Fade(WithAlpha(kViolet, 0.85f), 0.0f, 0.3f)
             .Draw(S::Ring, B::Alpha, A::Emitter)},
        // ... with violet sparks thrown forward.
        {"sparks",
         {0, 1.0f, 0.5f},
         kFxAhead,
         Fx().Aura(60)
             .Life(0.3f)
             .Speed({6.0f, 10.0f})
             .Size(0.1f)
             .Cone(0.3f, 40)
             .World()
             .Fade(kViolet, 0.0f, 0.5f)
             .Draw(S::Spark, B::Additive, A::Velocity, 0.05f)},
    };
}

}  // namespace qm
