#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystem.h"

namespace qm {

class GameObject;

/// How one particle system of an effect looks, written as a chain:
/// `Fx().OneShot(0.6f, 40).Life({0.3f, 0.5f}).Ring(0.4f, 10).Draw(Sprite::Spark, ...)`.
/// Everything left unsaid is a ParticleSystem::Settings default, except that
/// an effect waits for its hook (no play on awake) and keeps to 300 particles.
class Fx {
public:
    using Sprite = ParticleSystem::Sprite;
    using Blend = ParticleSystem::Blend;
    using Alignment = ParticleSystem::Alignment;

    Fx();

    /// Emits while switched on, `rate` a second, until its hook switches it off.
    Fx& Aura(float rate);
    /// Emits `rate` a second for `duration` seconds, then stops by itself.
    Fx& Stream(float duration, float rate);
    /// `count` at once, then nothing more until played again; its copy or
    /// play lasts `duration` seconds.
    Fx& OneShot(float duration, int count);
    /// Further bursts of the same cycle, `count` at `time` seconds.
    Fx& AndBurst(float time, int count);
    /// Plays by itself as soon as its object wakes (templates' copies).
    Fx& OnAwake();

    /// Seconds each particle lives, drawn in the range.
    Fx& Life(ParticleRange seconds);
    /// Start speed along the shape's direction, units per second (negative: inward).
    Fx& Speed(ParticleRange unitsPerSecond);
    /// Start size across, units.
    Fx& Size(ParticleRange units);
    /// Colour over life (the start colour stays white).
    Fx& Colors(std::initializer_list<ParticleColorKey> keys);
    /// `color` all its life, fading in until `in` and out from `out` (shares of the life).
    Fx& Fade(Color color, float in, float out);
    /// Size over life, as factors of the start size.
    Fx& Sizes(std::initializer_list<ParticleSizeKey> keys);
    /// Times 9.81 units/s² downward (negative: the particles rise).
    Fx& Gravity(float modifier);
    /// Speed falls as e^(−perSecond × seconds).
    Fx& Drag(float perSecond);
    /// Turns the particles about the emitter's +z, degrees per second.
    Fx& Orbit(float degreesPerSecond);
    /// A random start turn in [0, 360) and a spin drawn in `degreesPerSecond`.
    Fx& Spin(ParticleRange degreesPerSecond);

    /// From the emitter's origin, every way.
    Fx& Point();
    /// From a ball of `radius` units, outward; `thickness` is the share of the radius emitted from (0: the
    /// surface).
    Fx& Sphere(float radius, float thickness = 1.0f);
    /// From a disc of `radius` units across +z, within `halfAngle` degrees of +z.
    Fx& Cone(float radius, float halfAngle);
    /// From a circle of `radius` units across +z, outward, tilted `tilt` degrees toward +z.
    Fx& Ring(float radius, float tilt);
    /// From inside a cylinder of `radius` units along +z, `length` units long, along +z.
    Fx& Column(float radius, float length);

    /// Particles stay where they were emitted rather than move with the emitter.
    Fx& World();
    /// The most particles alive at once.
    Fx& Max(int particles);
    /// The picture, how it meets what is behind it, the plane it lies in, and for
    /// Velocity a streak `stretch` seconds of travel long.
    Fx& Draw(Sprite sprite, Blend blend, Alignment alignment = Alignment::Camera, float stretch = 0.0f);

    const ParticleSystem::Settings& settings() const { return settings_; }

private:
    ParticleSystem::Settings settings_;
};

/// One particle system of an effect, placed on the fighter (or projectile).
struct EffectLayer {
    std::string name;
    Vector3 position;  ///< units, on the owner
    Vector3 euler;     ///< degrees, on the owner; emission shapes point along +z
    Fx look;
};

/// Turns an emitter's +z up, down, ahead or back.
inline constexpr Vector3 kFxUp{-90.0f, 0.0f, 0.0f};
inline constexpr Vector3 kFxDown{90.0f, 0.0f, 0.0f};
inline constexpr Vector3 kFxAhead{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 kFxBack{0.0f, 180.0f, 0.0f};

/// Builds `layers` on `owner`: the first as a child of `owner` (or on `owner`
/// itself when `onOwner`), the others as children of the first, placed and
/// turned as given relative to `owner`. Returns the first layer's system.
ParticleSystem* BuildEffect(GameObject& owner, const std::vector<EffectLayer>& layers, bool onOwner = false);

}  // namespace qm
