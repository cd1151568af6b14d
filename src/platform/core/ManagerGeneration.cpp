/*
 * Holds one counter and raises it when a depth-first search of a shown object's tree finds a live
 * scene manager.
 */
#include "platform/core/ManagerGeneration.h"

#include "platform/core/GameObject.h"

namespace qm {
namespace {

std::uint64_t gManagerGeneration = 1;

bool TreeHoldsManager(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (component->IsAlive() && component->IsSceneManager()) return true;
    }
    // Inactive children are searched too, so a still hidden manager can raise the count, which
    // costs only a repeated lookup.
    for (const Transform* child : object.transform().children()) {
        if (TreeHoldsManager(child->gameObject())) return true;
    }
    return false;
}

}  // namespace

std::uint64_t ManagerGeneration() { return gManagerGeneration; }

void BumpManagerGeneration() { ++gManagerGeneration; }

void NoteShownManagers(const GameObject& object) {
    if (TreeHoldsManager(object)) BumpManagerGeneration();
}

}  // namespace qm
