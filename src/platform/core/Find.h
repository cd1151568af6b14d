#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ManagerGeneration.h"

namespace qm {

/// The first component of type T on an object active in the hierarchy, over
/// every loaded scene (the persistent one first) in creation order.
template <class T>
T* FindObjectOfType() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    T* found = nullptr;
    for (Scene* scene : engine->loadedScenes()) {
        // Stopped at the first match: an early object is found cheaply in a large scene.
        scene->FindObject([&](GameObject& object) {
            if (object.activeInHierarchy()) found = object.GetComponent<T>();
            return found != nullptr;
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

/// The first active object with `tag`, or nullptr.
GameObject* FindWithTag(std::string_view tag);
/// Every active object with `tag`.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
/// The first active object named `name`, or nullptr.
GameObject* FindGameObject(std::string_view name);

}  // namespace qm
