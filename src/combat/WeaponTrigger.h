#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class BoxCollider;
class CharacterStats;

/// The weapon's own hit volume: while its box trigger is switched on, every
/// fighter whose body enters it receives one fresh melee blow of the owner.
/// A fighter that stays inside is struck once; switching the volume off and
/// on again (the next swing) strikes it anew.
class WeaponTrigger : public Component {
public:
    Ref<BoxCollider> collider;  ///< the trigger volume; scene data

    /// Makes `_characterStats` the fighter whose blows this weapon deals.
    void AcceptWeapon(CharacterStats* _characterStats);
    /// Switches the volume on or off (for animation or scene events); switched
    /// on, it stands at once where the wielder's pose puts it.
    void WeaponColliderActiv(bool state);

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnClone(const CloneMap& map) override;

private:
    Ref<CharacterStats> characterStats;  // the owner
};

}  // namespace qm
