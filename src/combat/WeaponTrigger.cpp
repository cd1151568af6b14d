#include "combat/WeaponTrigger.h"

#include "combat/CharacterStats.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace qm {

void WeaponTrigger::AcceptWeapon(CharacterStats* _characterStats) { characterStats = _characterStats; }

void WeaponTrigger::WeaponColliderActiv(bool state) {
    if (BoxCollider* box = collider.Get()) box->SetEnabled(state);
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
