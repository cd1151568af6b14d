#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class GameObject;

/// Makes a trigger volume on a child count as part of `target` for trigger
/// contacts: every contact the child's colliders begin is handed to the
/// components of `target` as if their own object had made it. The child's
/// object carries no CharacterStats, so projectiles and weapon volumes that
/// touch it pass on; only what `target` does with the contact counts.
class TriggerRelay : public Component {
public:
    Ref<GameObject> target;  ///< the object whose components hear the contacts

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnClone(const CloneMap& map) override { map.Remap(target); }
};

}  // namespace qm
