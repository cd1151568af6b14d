#pragma once

#include "platform/core/Ref.h"

namespace qm {

class GameObject;
class ParticleController;
class Scene;

/// The four projectiles the projectile spells throw, built once per scene as
/// templates and shared by every fighter of the scene (a scene service).
///
/// Each is a root on kProjectileLayer with a Rigidbody of 1 kg that neither
/// falls nor turns nor slows, a trigger SphereCollider, its SkillShot kind with
/// a burst template as `Explosion`, a drawn core and a trail. A spell's push
/// acts over one 0.02 s physics step, so a push of P newtons gives P / 50
/// units per second: the stun shot and the bloody sphere fly at 10, the ice
/// ball at 5, the power wave at 12, for at most 3 s.
class ProjectileTemplates {
public:
    /// Projectiles keep off the fighters' layer, so queries for fighters never find them.
    static constexpr int kProjectileLayer = 11;

    explicit ProjectileTemplates(Scene& scene);

    Ref<GameObject> stunShot;
    Ref<GameObject> iceBall;
    Ref<GameObject> bloodySphere;
    Ref<GameObject> powerWave;

    /// Gives `particles` the templates of `scene` (built on first use).
    static void Wire(Scene& scene, ParticleController& particles);
};

}  // namespace qm
