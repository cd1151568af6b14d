#include "combat/WeaponTrigger.h"

#include "combat/CharacterStats.h"
#include "platform/animation/SkeletonPose.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace qm {

void WeaponTrigger::AcceptWeapon(CharacterStats* _characterStats) { characterStats = _characterStats; }

void WeaponTrigger::WeaponColliderActiv(bool state) {
    BoxCollider* box = collider.Get();
    if (!box) return;
    box->SetEnabled(state);
    if (!state) return;
    // A skeleton leaves the volume where it was while it is off: switched on
    // between two poses, it is put in the hand at once, before physics reads it.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* pose = t->gameObject().GetComponent<SkeletonPose>()) {
            pose->PlaceNow();
            break;
        }
    }
}

void WeaponTrigger::OnTriggerEnter(Collider& other) {
    // The engine reports every contact of this object; only bodies entering
    // the switched-on volume count.
    BoxCollider* box = collider.Get();
    if (!box || !box->isActiveAndEnabled()) return;
    // An unowned weapon, or one whose owner's object is gone, strikes nobody.
    CharacterStats* owner = characterStats.Get();
    if (!owner) return;
    // The collider's own object, not a parent or the body it rides on.
    CharacterStats* target = other.gameObject().GetComponent<CharacterStats>();
    if (!target || target == owner || target->isDead) return;
    target->TakeDamage(owner->СalculationDamage());
}

void WeaponTrigger::OnClone(const CloneMap& map) {
    map.Remap(collider);
    map.Remap(characterStats);
}

}  // namespace qm
