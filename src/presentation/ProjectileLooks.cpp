/*
 * Describes the four projectiles' visuals as data, built with the Fx chain. Each look holds two
 * lists of layers: the first is carried by the projectile in flight and emits continuously through
 * Aura, the second bursts once through OneShot where the projectile ends. Every layer is set to
 * start on awake, so none waits for a play call. Layers marked World() leave their particles
 * behind in the scene, while the others move along with their object. Glow and Flash supply layers
 * that several looks share, differing in colour and size.
 */
#include "presentation/ProjectileLooks.h"

#include "presentation/EffectColors.h"

namespace qm {
namespace {

using S = Fx::Sprite;
using B = Fx::Blend;
using A = Fx::Alignment;

using namespace fx;

// A soft light carried around the projectile's core.
EffectLayer Glow(Color color, float size) {
    // Discs born at a point with no speed, and without World(), stay centred on the projectile as
    // it flies. Giving them speed or world space would smear the light into a second trail.
    // Additive blending makes overlapping discs brighten each other.
    return {"glow",
            {},
            kFxAhead,
            Fx().OnAwake()
                .Aura(12)
                .Life(0.25f)
                .Speed(0)
                .Size(size)
                .Point()
                .Max(8)
                .Fade(color, 0.3f, 0.5f)
                .Draw(S::Disc, B::Additive)};
}

// A flash that spreads where the projectile ends, facing the camera.
EffectLayer Flash(Color color, float size, B blend) {
    // One ring that does not travel: its spread comes from Sizes alone, so a size of 2.4 opens
    // from 0.48 to 2.4 over its life. The burst's 0.5 outlasts the 0.35 life, and the other
    // one-shot layers below likewise keep their first number above their longest life. The blend
    // is the caller's choice: additive adds light, alpha lays the colour over the ground.
    return {"flash",
            {},
            kFxAhead,
            Fx().OnAwake()
                .OneShot(0.5f, 1)
                .Life(0.35f)
                .Speed(0)
                .Size(size)
                .Point()
                .Sizes({{0, 0.2f}, {1, 1}})
                .Fade(color, 0.0f, 0.3f)
                .Draw(S::Ring, blend)};
}

}  // namespace

// In flight only the stars are left behind in the world; the glow and the crackle stay with the
// ball. A crackle spark covers at most 4.0 * 0.12 = 0.48 units before it dies, which keeps it
// close to the surface. At the end, sparks at 5 to 9 outrun the stars at 3 to 6 but live for less
// time, so the stars are what lingers.
ProjectileLook StunShotLook() {
    return {
        {
            {"trail",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .Aura(45)
                 .Life({0.3f, 0.45f})
                 .Speed({0.2f, 0.6f})
                 .Size({0.16f, 0.24f})
                 .Sphere(0.2f)
                 .World()
                 .Spin({-200, 200})
                 .Fade(kStarYellow, 0.0f, 0.5f)
                 .Draw(S::Star, B::Alpha)},
            Glow(Rgb(1, 0.85f, 0.25f, 0.55f), 1.0f),
            // Sparks crackling off the ball.
            {"crackle",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .Aura(40)
                 .Life(0.12f)
                 .Speed({2.0f, 4.0f})
                 .Size(0.06f)
                 .Sphere(0.3f)
                 .Fade(Rgb(1, 1, 0.7f), 0.0f, 0.5f)
                 .Draw(S::Spark, B::Additive, A::Velocity, 0.05f)},
        },
        {
            {"stars",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .OneShot(0.8f, 20)
                 .Life({0.4f, 0.7f})
                 .Speed({3.0f, 6.0f})
                 .Size({0.22f, 0.32f})
                 .Drag(3)
                 .Sphere(0.2f)
                 .World()
                 .Spin({-240, 240})
                 .Fade(kStarYellow, 0.0f, 0.6f)
                 .Draw(S::Star, B::Alpha)},
            Flash(Rgb(1, 0.9f, 0.35f, 0.9f), 2.4f, B::Additive),
            {"sparks",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .OneShot(0.6f, 30)
                 .Life({0.2f, 0.4f})
                 .Speed({5.0f, 9.0f})
                 .Size(0.08f)
                 .Drag(3)
                 .Sphere(0.2f)
                 .World()
                 .Fade(Rgb(1, 0.95f, 0.6f), 0.0f, 0.5f)
                 .Draw(S::Spark, B::Additive, A::Velocity, 0.04f)},
        },
    };
}

// Flakes and mist both stay in the world and barely move, so they hang behind the ball as a cold
// streak; a mist puff drifts at most 0.3 * 0.6 = 0.18 units. The burst throws shards pointed along
// their velocity, with drag slowing them, while each puff of mist swells from 0.6 to 1.4 times its
// size. The longest puff lives 0.85 against a burst of 0.9, so a longer life there needs a longer
// burst too.
ProjectileLook IceBallLook() {
    return {
        {
            {"trail",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .Aura(35)
                 .Life({0.5f, 0.8f})
                 .Speed({0.2f, 0.5f})
                 .Size({0.16f, 0.26f})
                 .Sphere(0.3f)
                 .Gravity(0.05f)
                 .World()
                 .Spin({-90, 90})
                 .Fade(kIce, 0.1f, 0.6f)
                 .Draw(S::Flake, B::Alpha)},
            Glow(Rgb(0.5f, 0.8f, 1, 0.55f), 1.3f),
            {"mist",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .Aura(15)
                 .Life(0.6f)
                 .Speed({0.1f, 0.3f})
                 .Size({0.5f, 0.8f})
                 .Sphere(0.25f)
                 .World()
                 .Spin({-30, 30})
                 .Fade(Rgb(0.85f, 0.95f, 1, 0.35f), 0.2f, 0.5f)
                 .Draw(S::Smoke, B::Alpha)},
        },
        {
            {"shards",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .OneShot(0.8f, 30)
                 .Life({0.4f, 0.6f})
                 .Speed({5.0f, 8.0f})
                 .Size({0.25f, 0.38f})
                 .Drag(3)
                 .Sphere(0.2f)
                 .World()
                 .Fade(kIce, 0.0f, 0.6f)
                 .Draw(S::Shard, B::Alpha, A::Velocity, 0.03f)},
            Flash(Rgb(0.75f, 0.92f, 1, 0.85f), 2.6f, B::Alpha),
            {"mist",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .OneShot(0.9f, 8)
                 .Life({0.6f, 0.85f})
                 .Speed({1.0f, 2.0f})
                 .Size({0.7f, 1.0f})
                 .Drag(2)
                 .Sphere(0.3f)
                 .World()
                 .Spin({-30, 30})
                 .Sizes({{0, 0.6f}, {1, 1.4f}})
                 .Fade(Rgb(0.85f, 0.95f, 1, 0.5f), 0.1f, 0.4f)
                 .Draw(S::Smoke, B::Alpha)},
        },
    };
}

// Every layer blends with alpha, because additive blending can only brighten and dark red would be
// lost. That is why a smoky haze, set up at a point like Glow, takes the glow's place. Trail and
// spray fall under gravity, and the spray has no drag, so its drops fly in arcs. The spray lists
// its colours instead of using Fade since it darkens as it ages: it turns transparent over the
// last 0.3 of its life, 0.24 seconds for a drop living 0.8.
ProjectileLook BloodySphereLook() {
    return {
        {
            {"trail",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .Aura(45)
                 .Life({0.4f, 0.6f})
                 .Speed({0.0f, 0.4f})
                 .Size({0.1f, 0.16f})
                 .Sphere(0.3f)
                 .Gravity(1.0f)
                 .World()
                 .Fade(kBlood, 0.0f, 0.7f)
                 .Draw(S::Droplet, B::Alpha, A::Velocity, 0.05f)},
            {"haze",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .Aura(12)
                 .Life(0.3f)
                 .Speed(0)
                 .Size(0.95f)
                 .Point()
                 .Max(8)
                 .Spin({-60, 60})
                 .Fade(Rgb(0.4f, 0, 0.05f, 0.6f), 0.3f, 0.5f)
                 .Draw(S::Smoke, B::Alpha)},
        },
        {
            {"spray",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .OneShot(0.9f, 40)
                 .Life({0.5f, 0.8f})
                 .Speed({3.0f, 6.0f})
                 .Size({0.12f, 0.22f})
                 .Gravity(1.2f)
                 .Sphere(0.2f)
                 .World()
                 .Colors({{0, kBlood}, {0.7f, Rgb(0.35f, 0, 0.02f)}, {1, Rgb(0.25f, 0, 0, 0)}})
                 .Draw(S::Droplet, B::Alpha, A::Velocity, 0.04f)},
            {"mist",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .OneShot(0.9f, 8)
                 .Life({0.5f, 0.8f})
                 .Speed({1.0f, 2.5f})
                 .Size({0.6f, 0.9f})
                 .Drag(2)
                 .Sphere(0.3f)
                 .World()
                 .Spin({-30, 30})
                 .Sizes({{0, 0.6f}, {1, 1.5f}})
                 .Fade(Rgb(0.45f, 0.02f, 0.03f, 0.7f), 0.0f, 0.3f)
                 .Draw(S::Smoke, B::Alpha)},
        },
    };
}

// The front takes the place of a glow: a ring aligned to the emitter, not the camera, so it keeps
// its angle to the flight. Each ring grows from 1.2 to 1.725 units in 0.2 seconds, and their
// overlap gives the wave its pulse. The trail's negative speeds send sparks back along the path,
// so the projectile must be oriented along its flight. At the end the core disc grows from 0.9 to
// 2.16 units and is gone after 0.3 seconds, just before the wider flash ring, which reaches 3.2.
ProjectileLook PowerWaveLook() {
    return {
        {
            // Thrown backward off the front, so they stretch along the flight.
            {"trail",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .Aura(60)
                 .Life(0.3f)
                 .Speed({-2.0f, -1.0f})
                 .Size({0.15f, 0.25f})
                 .Cone(0.5f, 5)
                 .World()
                 .Fade(kLavender, 0.0f, 0.5f)
                 .Draw(S::Spark, B::Additive, A::Velocity, 0.25f)},
            {"front",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .Aura(15)
                 .Life(0.2f)
                 .Speed(0)
                 .Size(1.5f)
                 .Point()
                 .Max(8)
                 .Sizes({{0, 0.8f}, {1, 1.15f}})
                 .Fade(WithAlpha(kLavender, 0.6f), 0.2f, 0.5f)
                 .Draw(S::Ring, B::Alpha, A::Emitter)},
        },
        {
            Flash(Rgb(0.62f, 0.45f, 1, 0.9f), 3.2f, B::Alpha),
            {"core",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .OneShot(0.5f, 1)
                 .Life(0.3f)
                 .Speed(0)
                 .Size(1.8f)
                 .Point()
                 .Sizes({{0, 0.5f}, {1, 1.2f}})
                 .Fade(Rgb(0.55f, 0.35f, 1, 0.7f), 0.0f, 0.2f)
                 .Draw(S::Disc, B::Alpha)},
            {"sparks",
             {},
             kFxAhead,
             Fx().OnAwake()
                 .OneShot(0.6f, 30)
                 .Life({0.25f, 0.45f})
                 .Speed({5.0f, 9.0f})
                 .Size(0.1f)
                 .Drag(3)
                 .Sphere(0.2f)
                 .World()
                 .Fade(kLavender, 0.0f, 0.5f)
                 .Draw(S::Spark, B::Additive, A::Velocity, 0.05f)},
        },
    };
}

}  // namespace qm
