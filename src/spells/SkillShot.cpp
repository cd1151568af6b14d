#include "spells/SkillShot.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace qm {
void SkillShot::SetParameters(CharacterStats* _attackChar, const CharacterStats::DamageInfo& _damageInfo,
                              float _timeFreez) {
    attackChar = _attackChar;
    damageInfo = _damageInfo;
    SetEffectTime(_timeFreez);
    liveTime = kLiveTime;
}

void SkillShot::Update() {
    if (liveTime <= 0.0f) {
        CreateExplosion();
    } else {
        liveTime -= Time::deltaTime();
    }
}

void SkillShot::OnTriggerEnter(Collider& other) {
    if (ended_) return;
    if (other.gameObject().layer() == kWallLayer) {
        CreateExplosion();
        return;
    }
    // The collider's own object: a weapon volume or a model part passes on.
    CharacterStats* fighter = other.gameObject().GetComponent<CharacterStats>();
    // A caster whose object is gone reads empty here and cannot be touched either.
    if (!fighter || attackChar == fighter) return;
    StrikeFighter(*fighter);
}

void SkillShot::CreateExplosion() {
    // A wall and a fighter met in the same physics step make one burst.
    if (ended_) return;
    ended_ = true;
    if (const GameObject* burst = Explosion.Get()) {
        GameObject* copy = Instantiate(burst, transform().position(), transform().rotation());
        Destroy(copy, kExplosionLife);
    }
    // At once, so contacts still due in this step find it gone.
    DestroyImmediate(&gameObject());
}

}  // namespace qm
