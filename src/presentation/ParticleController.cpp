#include "presentation/ParticleController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"

namespace qm {
namespace {

// An effect may be drawn in layers: its own system and one on each child of
// its object (a flame and its smoke), which start and stop together.
template <class Action>
void ForEachLayer(ParticleSystem& effect, Action action) {
    action(effect);
    for (Transform* child : effect.transform().children()) {
        if (ParticleSystem* layer = child->gameObject().GetComponent<ParticleSystem>()) action(*layer);
    }
}

// An effect the fighter's template does not carry is simply not shown.
void PlayEffect(const Ref<ParticleSystem>& effect) {
    if (ParticleSystem* system = effect.Get())
        ForEachLayer(*system, [](ParticleSystem& layer) { layer.Play(); });
}

void SwitchEffect(const Ref<ParticleSystem>& effect, bool state) {
    ParticleSystem* system = effect.Get();
    if (!system) return;
    ForEachLayer(*system, [state](ParticleSystem& layer) {
        if (state) {
            layer.Play();
        } else {
            layer.Stop();  // emitted particles finish their course
        }
    });
}

}  // namespace

void ParticleController::LvlUpEffect() { PlayEffect(lvlUpParticle); }
void ParticleController::HealStreamEffect() { PlayEffect(healStream); }
void ParticleController::InvulnerabilityEffect(bool state) { SwitchEffect(invulnerability, state); }
void ParticleController::ShieldEffect(bool state) { SwitchEffect(shield, state); }
void ParticleController::BerserkEffect(bool state) { SwitchEffect(berserk, state); }
void ParticleController::AccelerationEffect(bool state) { SwitchEffect(acceleration, state); }
void ParticleController::PoisonAuraEffect(bool state) { SwitchEffect(poisonAura, state); }
void ParticleController::FrostExplosionEffect() { PlayEffect(frostExplosion); }
void ParticleController::FreezingEffect(bool state) { SwitchEffect(freezingEffect, state); }
void ParticleController::IceStormEffect(bool state) { SwitchEffect(iceStorm, state); }
void ParticleController::CircularKickEffect() { PlayEffect(circularKick); }
void ParticleController::DeathBlowEffect() { PlayEffect(deathBlow); }
void ParticleController::VampireBlowEffect() { PlayEffect(vampireBlow); }
void ParticleController::StunEffect(bool state) { SwitchEffect(stun, state); }
void ParticleController::JerkEffect(bool state) { SwitchEffect(jerk, state); }
void ParticleController::FieryLungeEffect(bool state) { SwitchEffect(fieryLunge, state); }
void ParticleController::DeafeningWaveEffect(bool state) { SwitchEffect(deafeningWave, state); }

void ParticleController::OnClone(const CloneMap& map) {
    for (Ref<ParticleSystem>* effect :
         {&lvlUpParticle, &healStream, &invulnerability, &shield, &berserk, &acceleration, &poisonAura,
          &frostExplosion, &freezingEffect, &iceStorm, &circularKick, &deathBlow, &vampireBlow, &stun, &jerk,
          &fieryLunge, &deafeningWave}) {
        map.Remap(*effect);
    }
    // Projectile templates kept inside the fighter's tree follow the clone;
    // templates elsewhere in the scene stay shared.
    for (Ref<GameObject>* projectile : {&StunShot, &IceBall, &BloodySphere, &PowerWave})
        map.Remap(*projectile);
}

}  // namespace qm
