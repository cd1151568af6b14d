/*
 * Builds one template object per projectile kind and hands the set to particle controllers. The
 * constructor runs the same Build recipe four times, varying only the skill-shot component and a
 * Look of name, sizes, colour and effects. Wire fetches the set through the scene's service, so
 * controllers in one scene share the same templates.
 */
#include "scenes/ProjectileTemplates.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/ParticleController.h"
#include "presentation/ProjectileLooks.h"
#include "spells/BloodySphereSkillShot.h"
#include "spells/IceBallSkillShot.h"
#include "spells/PowerWaveSkillShot.h"
#include "spells/StunShotSkillShot.h"

namespace qm {
namespace {

constexpr float kMass = 1.0f;  // kilograms: with the pushes, the flight speeds above

struct Look {
    const char* name;
    float radius;      // of the trigger volume, units
    Vector3 coreSize;  // the drawn core, units
    Color core;
    ProjectileLook particles;
};

// Kind is the skill-shot component to attach; it needs an `Explosion` member that accepts the
// burst. Two templates come out of each call, for example "StunShot" and "StunShotExplosion", and
// only the first is returned.
template <class Kind>
GameObject* Build(Scene& scene, const Look& look) {
    GameObject* burst = scene.CreateTemplate(std::string(look.name) + "Explosion");
    BuildEffect(*burst, look.particles.burst, true);

    GameObject* root = scene.CreateTemplate(look.name);
    root->SetLayer(ProjectileTemplates::kProjectileLayer);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(kMass);
    body->SetDrag(0.0f);
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    auto* volume = root->AddComponent<SphereCollider>(look.radius);
    // A trigger reports overlaps without pushing back, so a hit does not shove the target or
    // deflect the shot.
    volume->SetIsTrigger(true);
    auto* shot = root->AddComponent<Kind>();
    shot->Explosion = burst;
    // The drawn core is sized apart from the trigger: the stun shot has a 0.3 radius but a core
    // scaled to 0.35, so changing one leaves the other as it was.
    CreatePrimitive(*root, PrimitiveType::Sphere, look.core, Vector3::zero(), look.coreSize);
    BuildEffect(*root, look.particles.trail, true);
    return root;
}

}  // namespace

ProjectileTemplates::ProjectileTemplates(Scene& scene) {
    stunShot = Build<StunShotSkillShot>(
        scene, {"StunShot", 0.3f, Vector3::one() * 0.35f, Color::FromBytes(255, 236, 120), StunShotLook()});
    iceBall = Build<IceBallSkillShot>(
        scene, {"IceBall", 0.45f, Vector3::one() * 0.6f, Color::FromBytes(200, 235, 255), IceBallLook()});
    bloodySphere = Build<BloodySphereSkillShot>(scene, {"BloodySphere", 0.4f, Vector3::one() * 0.5f,
                                                        Color::FromBytes(150, 10, 30), BloodySphereLook()});
    // A flat front rather than a ball.
    powerWave = Build<PowerWaveSkillShot>(
        scene, {"PowerWave", 0.5f, {1.1f, 0.5f, 0.25f}, Color::FromBytes(235, 225, 255), PowerWaveLook()});
}

void ProjectileTemplates::Wire(Scene& scene, ParticleController& particles) {
    const ProjectileTemplates& set = scene.Service<ProjectileTemplates>();
    particles.StunShot = set.stunShot;
    particles.IceBall = set.iceBall;
    particles.BloodySphere = set.bloodySphere;
    particles.PowerWave = set.powerWave;
}

}  // namespace qm
