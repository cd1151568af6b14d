#include "presentation/FighterEffectLooks.h"

namespace qm {
namespace {

using S = Fx::Sprite;
using B = Fx::Blend;
using A = Fx::Alignment;
using P = ParticleController;

constexpr Color Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// The colour families keep effects apart at a glance: gold for levels and
// untouchability, green for life and poison, ice blues, reds for rage and
// blood, orange for fire, violet for sound, white for speed.
constexpr Color kGold = Rgb(1.0f, 0.7f, 0.12f);
constexpr Color kHealGreen = Rgb(0.35f, 1.0f, 0.4f);
constexpr Color kPoison = Rgb(0.42f, 0.85f, 0.1f);
constexpr Color kIce = Rgb(0.72f, 0.9f, 1.0f);
constexpr Color kShieldBlue = Rgb(0.35f, 0.65f, 1.0f);
constexpr Color kRage = Rgb(1.0f, 0.12f, 0.05f);
constexpr Color kBlood = Rgb(0.5f, 0.02f, 0.04f);
constexpr Color kCrimson = Rgb(0.72f, 0.03f, 0.22f);
constexpr Color kStarYellow = Rgb(1.0f, 0.88f, 0.15f);
constexpr Color kWind = Rgb(0.8f, 0.95f, 1.0f);
constexpr Color kViolet = Rgb(0.6f, 0.28f, 1.0f);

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
             .Fade(Rgb(kGold.r, kGold.g, kGold.b, 0.8f), 0.0f, 0.3f)
             .Draw(S::Ring, B::Additive, A::Emitter)},
    };
}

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

std::vector<EffectLayer> Invulnerability() {
    return {
        // A pulsing golden halo around the whole fighter...
        {"invulnerability",
         {0, 1.0f, 0},
         kFxAhead,
         Fx().Aura(4)
             .Life(0.8f)
             .Speed(0)
             .Size(2.8f)
             .Point()
             .Sizes({{0, 0.85f}, {1, 1.1f}})
             .Fade(Rgb(1, 0.85f, 0.4f, 0.22f), 0.3f, 0.5f)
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
             .Fade(Rgb(1, 0.95f, 0.65f), 0.15f, 0.6f)
             .Draw(S::Spark, B::Additive, A::Velocity, 0.18f)},
    };
}

std::vector<EffectLayer> Shield() {
    return {
        // A blue bubble, a few rims at different ages so it shimmers...
        {"shield",
         {0, 1.0f, 0},
         kFxAhead,
         Fx().Aura(3)
             .Life(1.0f)
             .Speed(0)
             .Size(2.7f)
             .Point()
             .Sizes({{0, 0.94f}, {1, 1.0f}})
             .Fade(Rgb(kShieldBlue.r, kShieldBlue.g, kShieldBlue.b, 0.65f), 0.3f, 0.7f)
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
         Fx().Aura(3)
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

std::vector<EffectLayer> PoisonAura() {
    return {
        // A low green cloud over the aura's reach, each puff swelling slowly...
        {"poisonAura",
         {0, 0.15f, 0},
         kFxUp,
         Fx().Aura(26)
             .Life({1.3f, 1.9f})
             .Speed({0.2f, 0.5f})
             .Size({0.9f, 1.4f})
             .Cone(3.2f, 10)
             .Spin({-20, 20})
             .Sizes({{0, 0.4f}, {0.5f, 1.0f}, {1, 1.3f}})
             .Colors({{0, Rgb(kPoison.r, kPoison.g, kPoison.b, 0)},
                      {0.25f, Rgb(kPoison.r, kPoison.g, kPoison.b, 0.6f)},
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
         Fx().Aura(4)
             .Life(0.8f)
             .Speed(0)
             .Size(1.7f)
             .Point()
             .Max(6)
             .Fade(Rgb(0.45f, 0.75f, 1, 0.3f), 0.3f, 0.6f)
             .Draw(S::Disc, B::Additive)},
    };
}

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
         Fx().Aura(10)
             .Life({1.3f, 1.8f})
             .Speed({0.1f, 0.3f})
             .Size({1.2f, 1.8f})
             .Ring(2.6f, 0)
             .Orbit(50)
             .Spin({-20, 20})
             .Fade(Rgb(0.85f, 0.93f, 1, 0.35f), 0.3f, 0.6f)
             .Draw(S::Smoke, B::Alpha)},
    };
}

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
         Fx().Aura(40)
             .Life({0.8f, 1.2f})
             .Speed({0.3f, 0.8f})
             .Size({0.5f, 0.8f})
             .Gravity(-0.1f)
             .Sphere(0.4f)
             .World()
             .Spin({-40, 40})
             .Sizes({{0, 0.6f}, {1, 1.8f}})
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

std::vector<EffectLayer> DeafeningWave() {
    return {
        // Rings of sound pushed out ahead, widening as they go...
        {"deafeningWave",
         {0, 1.0f, 0.5f},
         kFxAhead,
         Fx().Aura(18)
             .Life(0.45f)
             .Speed({8.0f, 10.0f})
             .Size(1.2f)
             .Cone(0.0f, 0)
             .World()
             .Sizes({{0, 0.4f}, {1, 2.2f}})
             .Fade(Rgb(kViolet.r, kViolet.g, kViolet.b, 0.85f), 0.0f, 0.3f)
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

}  // namespace

std::vector<FighterEffectLook> FighterEffectLooks() {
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
