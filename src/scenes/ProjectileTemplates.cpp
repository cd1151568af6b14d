#include "scenes/ProjectileTemplates.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/ParticleController.h"
#include "spells/BloodySphereSkillShot.h"
#include "spells/IceBallSkillShot.h"
#include "spells/PowerWaveSkillShot.h"
#include "spells/StunShotSkillShot.h"

namespace qm {
namespace {

using Settings = ParticleSystem::Settings;

constexpr float kMass = 1.0f;  // kilograms: with the pushes, the flight speeds above

struct Look {
    const char* name;
    float radius;      // of the trigger volume, units
    Vector3 coreSize;  // the drawn core, units
    Color core;
    Color trail;
};

// A trail left in the world behind the flying core.
Settings Trail(Color color, float size) {
    Settings s;
    s.loop = true;
    s.duration = 1.0f;
    s.playOnAwake = true;
    s.startLifetime = {0.25f, 0.4f};
    s.startSpeed = {0.0f, 0.3f};
    s.startSize = {size * 0.6f, size};
    s.startColor = color;
    s.endColor = Color{color.r, color.g, color.b, 0.0f};
    s.endSizeFactor = 0.3f;
    s.shape = ParticleSystem::Shape::Sphere;
    s.shapeRadius = size * 0.5f;
    s.simulationSpace = ParticleSystem::SimulationSpace::World;
    s.rateOverTime = 60.0f;
    s.maxParticles = 120;
    return s;
}

// One burst thrown outward where the projectile ends; over within the
// second its copy lives.
Settings Burst(Color color, float size) {
    Settings s;
    s.loop = false;
    s.duration = 0.6f;
    s.playOnAwake = true;
    s.startLifetime = {0.3f, 0.6f};
    s.startSpeed = {2.0f, 5.0f};
    s.startSize = {size * 0.5f, size};
    s.startColor = color;
    s.endColor = Color{color.r, color.g, color.b, 0.0f};
    s.endSizeFactor = 0.4f;
    s.shape = ParticleSystem::Shape::Sphere;
    s.shapeRadius = 0.2f;
    s.simulationSpace = ParticleSystem::SimulationSpace::World;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 40}};
    s.maxParticles = 60;
    return s;
}

template <class Kind>
GameObject* Build(Scene& scene, const Look& look) {
    GameObject* burst = scene.CreateTemplate(std::string(look.name) + "Explosion");
    burst->AddComponent<ParticleSystem>(Burst(look.trail, look.radius));

    GameObject* root = scene.CreateTemplate(look.name);
    root->SetLayer(ProjectileTemplates::kProjectileLayer);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(kMass);
    body->SetDrag(0.0f);
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    auto* volume = root->AddComponent<SphereCollider>(look.radius);
    volume->SetIsTrigger(true);
    auto* shot = root->AddComponent<Kind>();
    shot->Explosion = burst;
    CreatePrimitive(*root, PrimitiveType::Sphere, look.core, Vector3::zero(), look.coreSize);
    root->AddComponent<ParticleSystem>(Trail(look.trail, look.radius));
    return root;
}

}  // namespace

ProjectileTemplates::ProjectileTemplates(Scene& scene) {
    stunShot =
        Build<StunShotSkillShot>(scene, {"StunShot", 0.3f, Vector3::one() * 0.35f,
                                         Color::FromBytes(255, 236, 120), Color::FromBytes(255, 210, 60)});
    iceBall =
        Build<IceBallSkillShot>(scene, {"IceBall", 0.45f, Vector3::one() * 0.6f,
                                        Color::FromBytes(200, 235, 255), Color::FromBytes(140, 200, 255)});
    bloodySphere =
        Build<BloodySphereSkillShot>(scene, {"BloodySphere", 0.4f, Vector3::one() * 0.5f,
                                             Color::FromBytes(150, 10, 30), Color::FromBytes(200, 20, 40)});
    // A flat front rather than a ball.
    powerWave = Build<PowerWaveSkillShot>(scene, {"PowerWave",
                                                  0.5f,
                                                  {1.1f, 0.5f, 0.25f},
                                                  Color::FromBytes(235, 225, 255),
                                                  Color::FromBytes(170, 140, 255)});
}

void ProjectileTemplates::Wire(Scene& scene, ParticleController& particles) {
    const ProjectileTemplates& set = scene.Service<ProjectileTemplates>();
    particles.StunShot = set.stunShot;
    particles.IceBall = set.iceBall;
    particles.BloodySphere = set.bloodySphere;
    particles.PowerWave = set.powerWave;
}

}  // namespace qm
