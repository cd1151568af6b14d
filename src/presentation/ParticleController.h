#pragma once

#include "platform/core/Component.h"

namespace qm {

class GameObject;
class ParticleSystem;

/// A fighter's particle effects and the templates of its four projectiles.
/// Hooks with a flag start (true) or stop (false) an effect; stopping ends
/// the emission and lets emitted particles finish. Hooks without one start
/// a one-shot effect. A missing effect is skipped. An effect drawn in
/// layers keeps the others on its children: they play and stop with it.
class ParticleController : public Component {
public:
    Ref<ParticleSystem> lvlUpParticle;
    Ref<ParticleSystem> healStream;
    Ref<ParticleSystem> invulnerability;
    Ref<ParticleSystem> shield;
    Ref<ParticleSystem> berserk;
    Ref<ParticleSystem> acceleration;
    Ref<ParticleSystem> poisonAura;
    Ref<ParticleSystem> frostExplosion;
    Ref<ParticleSystem> freezingEffect;
    Ref<ParticleSystem> iceStorm;
    Ref<ParticleSystem> circularKick;
    Ref<ParticleSystem> deathBlow;
    Ref<ParticleSystem> vampireBlow;
    Ref<ParticleSystem> stun;
    Ref<ParticleSystem> jerk;
    Ref<ParticleSystem> fieryLunge;
    Ref<ParticleSystem> deafeningWave;

    // Projectile templates the projectile spells copy when they cast.
    Ref<GameObject> StunShot;
    Ref<GameObject> IceBall;
    Ref<GameObject> BloodySphere;
    Ref<GameObject> PowerWave;

    void LvlUpEffect();
    void HealStreamEffect();
    void InvulnerabilityEffect(bool state);
    void ShieldEffect(bool state);
    void BerserkEffect(bool state);
    void AccelerationEffect(bool state);
    void PoisonAuraEffect(bool state);
    void FrostExplosionEffect();
    void FreezingEffect(bool state);
    void IceStormEffect(bool state);
    void CircularKickEffect();
    void DeathBlowEffect();
    void VampireBlowEffect();
    void StunEffect(bool state);
    void JerkEffect(bool state);
    void FieryLungeEffect(bool state);
    void DeafeningWaveEffect(bool state);

protected:
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
