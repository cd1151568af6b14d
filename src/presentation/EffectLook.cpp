/*
 * Gathers the settings of one particle system through chained setters, then builds finished layers
 * into game objects. Each setter writes to the same settings_ and returns *this, so a later call
 * wins wherever two touch the same field, as the emission modes and the shapes do. BuildEffect
 * reads the finished settings of each layer and adds one ParticleSystem per layer.
 */
#include "presentation/EffectLook.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace qm {

Fx::Fx() {
    settings_.playOnAwake = false;  // effects wait for their hook
    settings_.maxParticles = 300;
    settings_.startColor = Color::white();
}

Fx& Fx::Aura(float rate) {
    settings_.loop = true;
    settings_.duration = 1.0f;
    settings_.rateOverTime = rate;
    return *this;
}

Fx& Fx::Stream(float duration, float rate) {
    settings_.loop = false;
    settings_.duration = duration;
    settings_.rateOverTime = rate;
    return *this;
}

// Replaces the whole burst list, so AndBurst has to come after it in a chain; bursts added earlier
// would be lost. The zero rate leaves the bursts as the only emission.
Fx& Fx::OneShot(float duration, int count) {
    settings_.loop = false;
    settings_.duration = duration;
    settings_.rateOverTime = 0.0f;
    settings_.bursts = {{0.0f, count}};
    return *this;
}

Fx& Fx::AndBurst(float time, int count) {
    settings_.bursts.push_back({time, count});
    return *this;
}

Fx& Fx::OnAwake() {
    settings_.playOnAwake = true;
    return *this;
}

Fx& Fx::Life(ParticleRange seconds) {
    settings_.startLifetime = seconds;
    return *this;
}

Fx& Fx::Speed(ParticleRange unitsPerSecond) {
    settings_.startSpeed = unitsPerSecond;
    return *this;
}

Fx& Fx::Size(ParticleRange units) {
    settings_.startSize = units;
    return *this;
}

Fx& Fx::Colors(std::initializer_list<ParticleColorKey> keys) {
    settings_.colorOverLife = keys;
    return *this;
}

Fx& Fx::Fade(Color color, float in, float out) {
    const Color clear{color.r, color.g, color.b, 0.0f};
    settings_.colorOverLife = {{0.0f, in > 0.0f ? clear : color}, {in, color}, {out, color}, {1.0f, clear}};
    return *this;
}

Fx& Fx::Sizes(std::initializer_list<ParticleSizeKey> keys) {
    settings_.sizeOverLife = keys;
    return *this;
}

Fx& Fx::Gravity(float modifier) {
    settings_.gravityModifier = modifier;
    return *this;
}

Fx& Fx::Drag(float perSecond) {
    settings_.drag = perSecond;
    return *this;
}

Fx& Fx::Orbit(float degreesPerSecond) {
    settings_.orbitSpeed = degreesPerSecond;
    return *this;
}

Fx& Fx::Spin(ParticleRange degreesPerSecond) {
    settings_.startRotation = {0.0f, 360.0f};
    settings_.spinSpeed = degreesPerSecond;
    return *this;
}

Fx& Fx::Point() {
    settings_.shape = ParticleSystem::Shape::Point;
    return *this;
}

Fx& Fx::Sphere(float radius, float thickness) {
    settings_.shape = ParticleSystem::Shape::Sphere;
    settings_.shapeRadius = radius;
    settings_.shapeThickness = thickness;
    return *this;
}

Fx& Fx::Cone(float radius, float halfAngle) {
    settings_.shape = ParticleSystem::Shape::Cone;
    settings_.shapeRadius = radius;
    settings_.shapeAngle = halfAngle;
    return *this;
}

// Shares shapeRadius and shapeAngle with Cone, where the angle is a spread instead of a tilt.
Fx& Fx::Ring(float radius, float tilt) {
    settings_.shape = ParticleSystem::Shape::Ring;
    settings_.shapeRadius = radius;
    settings_.shapeAngle = tilt;
    return *this;
}

Fx& Fx::Column(float radius, float length) {
    settings_.shape = ParticleSystem::Shape::Column;
    settings_.shapeRadius = radius;
    settings_.shapeLength = length;
    return *this;
}

Fx& Fx::World() {
    settings_.simulationSpace = ParticleSystem::SimulationSpace::World;
    return *this;
}

Fx& Fx::Max(int particles) {
    settings_.maxParticles = particles;
    return *this;
}

Fx& Fx::Draw(Sprite sprite, Blend blend, Alignment alignment, float stretch) {
    settings_.sprite = sprite;
    settings_.blend = blend;
    settings_.alignment = alignment;
    settings_.stretch = stretch;
    return *this;
}

ParticleSystem* BuildEffect(GameObject& owner, const std::vector<EffectLayer>& layers, bool onOwner) {
    if (layers.empty()) return nullptr;
    const Transform& frame = owner.transform();
    GameObject* first = nullptr;
    ParticleSystem* main = nullptr;
    for (const EffectLayer& layer : layers) {
        GameObject* object = nullptr;
        if (!first) {
            object = onOwner ? &owner : owner.CreateChild(layer.name);
            first = object;
        } else {
            object = first->CreateChild(layer.name);
        }
        // A first layer that sits on the owner ignores its position and euler: applying them would
        // move the owner itself, and with it the frame the other layers are placed in.
        if (object != &owner) {
            // Set in world space from the owner's frame because later layers hang under the first.
            // As local values they would also pick up the first layer's turn, so two layers with
            // kFxUp would end up turned twice.
            object->transform().SetPosition(frame.TransformPoint(layer.position));
            object->transform().SetRotation(frame.rotation() * Quaternion::Euler(layer.euler));
        }
        ParticleSystem* system = object->AddComponent<ParticleSystem>(layer.look.settings());
        if (!main) main = system;
    }
    return main;
}

}  // namespace qm
