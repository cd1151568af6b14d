#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace qm {

/// The first component of type T on an object active in the hierarchy, over
/// every loaded scene (the persistent one first) in creation order.
template <class T>
T* FindObjectOfType() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    T* found = nullptr;
    for (Scene* scene : engine->loadedScenes()) {
        scene->ForEachObject([&](GameObject& object) {
            if (!found && object.activeInHierarchy()) found = object.GetComponent<T>();
        });
        if (found) return found;
    }
    return nullptr;
}

/// Every component of type T, with those on inactive objects when asked.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    Engine* engine = Engine::Current();
    if (!engine) return found;
    for (Scene* scene : engine->loadedScenes()) {
        scene->ForEachObject([&](GameObject& object) {
            if (!includeInactive && !object.activeInHierarchy()) return;
            for (T* component : object.GetComponents<T>()) found.push_back(component);
        });
    }
    return found;
}

/// Process-wide count of the moments a scene manager (a component whose
/// IsSceneManager() is true) may have become findable: one attached, cloned,
/// shown or moved under an active parent, or a scene built. A lookup that
/// missed at the current count would miss again, so it need not search.
std::uint64_t ManagerGeneration();
/// Counts one such moment; the engine calls it.
void BumpManagerGeneration();

/// The first active object with `tag`, or nullptr.
GameObject* FindWithTag(std::string_view tag);
/// Every active object with `tag`.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
/// The first active object named `name`, or nullptr.
GameObject* FindGameObject(std::string_view name);

}  // namespace qm
