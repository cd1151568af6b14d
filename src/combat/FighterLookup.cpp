#include "combat/FighterLookup.h"

#include <algorithm>

#include "combat/CharacterStats.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace qm {

CharacterStats* FighterLookup::FighterOf(const Collider& collider) {
    const std::uint64_t key = Key(collider.handle());
    if (auto known = fighters_.find(key); known != fighters_.end()) return known->second.Get();
    if (fighters_.size() >= sweepAt_) SweepDestroyed();
    Rigidbody* body = collider.attachedRigidbody();
    CharacterStats* fighter = body ? body->GetComponent<CharacterStats>() : nullptr;
    fighters_.emplace(key, fighter);
    return fighter;
}

void FighterLookup::SweepDestroyed() {
    // A handle's generation changes when its object is destroyed, so a
    // destroyed collider's key is never met again: its entry only takes room.
    std::erase_if(fighters_, [](const auto& entry) {
        const HandleId id{static_cast<std::uint32_t>(entry.first),
                          static_cast<std::uint32_t>(entry.first >> 32)};
        return Object::Resolve(id) == nullptr;
    });
    // Twice the survivors: a sweep's cost is paid for by as many new entries.
    sweepAt_ = std::max(kFirstSweep, 2 * fighters_.size());
}

}  // namespace qm
