#include "scenes/TriggerRelay.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace qm {

void TriggerRelay::OnTriggerEnter(Collider& other) {
    GameObject* receiver = target.Get();
    if (!receiver || receiver == &gameObject()) return;
    // A handler may destroy or disable anything, the other collider included:
    // the rest hear nothing once either side is gone.
    const Ref<Collider> contact = &other;
    const Ref<Component> self = this;
    std::vector<Ref<Component>> listeners;
    for (const auto& component : receiver->components()) listeners.emplace_back(component.get());
    for (const Ref<Component>& listener : listeners) {
        Collider* collider = contact.Get();
        if (!collider || !collider->isActiveAndEnabled() || !self) return;
        if (Component* component = listener.Get()) component->OnTriggerEnter(*collider);
    }
}

}  // namespace qm
