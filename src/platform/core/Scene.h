#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"

namespace qm {

/// A loaded scene: it owns its objects (and the templates its builder made)
/// and the per-scene services that engine modules keep for it (the physics
/// world, the navigation mesh). Objects are kept in creation order, which is
/// the order every search walks.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    /// A new active object at the scene root (or under `parent`).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    /// A template: an object tree kept outside the scene, never active and
    /// never found by searches, only cloned with Instantiate.
    GameObject* CreateTemplate(std::string name);

    std::vector<GameObject*> GetRootGameObjects() const;
    /// Calls `visit` for every live, non-template object in creation order.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    /// True while its builder runs: lifecycle calls wait until the whole scene exists.
    bool building() const { return building_; }

    /// The per-scene service of type T, created on first use and destroyed
    /// with the scene, after its objects.
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

private:
    friend class Engine;
    friend class GameObject;

    GameObject* AddObject(std::unique_ptr<GameObject> object);

    std::string name_;
    bool building_ = false;
    // Null where an object was destroyed or moved away. The holes are closed
    // only once they make up half the list, so a frame that destroys k objects
    // costs O(k), not a walk over the whole scene (see Engine::Compact).
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t holes_ = 0;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
};

template <class T>
T& Scene::Service() {
    if (T* existing = FindService<T>()) return *existing;
    auto created = std::make_shared<T>(*this);
    T* raw = created.get();
    services_.emplace_back(std::type_index(typeid(T)), std::move(created));
    return *raw;
}

template <class T>
T* Scene::FindService() const {
    for (const auto& [type, service] : services_) {
        if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
    }
    return nullptr;
}

/// Builds a scene's objects; registered by name and run on every load.
using SceneBuilder = std::function<void(Scene&)>;

/// The game's scenes by name, and loading them.
class SceneManager {
public:
    /// Registers (or replaces) the builder of scene `name`.
    static void Register(std::string name, SceneBuilder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredNames();
    /// Replaces every loaded scene with `name` at the end of this frame.
    /// An unknown name is logged and nothing is loaded.
    static void LoadScene(std::string_view name);
    /// The scene loaded last, or nullptr before any load.
    static Scene* GetActiveScene();
    static const SceneBuilder* FindBuilder(std::string_view name);
};

}  // namespace qm
