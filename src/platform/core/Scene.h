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
    /// The same walk, stopped at the first object for which `visit` returns
    /// true; returns that object, or nullptr when none did.
    GameObject* FindObject(const std::function<bool(GameObject&)>& visit) const;
    /// True while its builder runs: lifecycle calls wait until the whole scene exists.
    bool building() const { return building_; }

    /// The per-scene service of type T, created on first use and destroyed
    /// with the scene, after its objects.
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

    /// Tells `listener` of every object of this scene given a new parent
    /// (Transform::SetParent), for a service that keeps something about the
    /// hierarchy (which collider rides on which body). Returns the id that
    /// RemoveParentListener takes.
    int AddParentListener(std::function<void(GameObject&)> listener);
    void RemoveParentListener(int id);
    /// Called by Transform::SetParent.
    void ParentChanged(GameObject& object);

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
    // Before the services: a service's destructor, run by ~Scene, removes its listener.
    std::vector<std::pair<int, std::function<void(GameObject&)>>> parentListeners_;
    int nextListener_ = 1;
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

/// One part of building a scene. A scene built in steps can be loaded over
/// several frames (LoadSceneAsync), one step per frame, so a loading screen
/// keeps drawing and shows how far the build has come.
struct SceneBuildStep {
    float weight = 1.0f;  ///< its share of the whole build, in any unit (the sum is the whole)
    std::function<void(Scene&)> run;
};
/// Makes the steps of one build. Called once per load, so steps may share
/// state that lives for that build alone (captured by the lambdas it returns).
using StagedSceneBuilder = std::function<std::vector<SceneBuildStep>()>;

/// A scene load that runs over several frames. Read it each frame while a
/// loading screen waits; it is done once the new scene has replaced the
/// loaded ones (its objects have woken).
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& sceneName() const { return sceneName_; }
    /// The built share of the scene, 0..1 by step weight; 1 once done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// A later load (of any scene) took its place before it was done.
    bool cancelled() const { return cancelled_; }

private:
    friend class Engine;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool cancelled_ = false;
};

/// The game's scenes by name, and loading them.
class SceneManager {
public:
    /// Registers (or replaces) the builder of scene `name`; it builds in one step.
    static void Register(std::string name, SceneBuilder builder);
    /// Forgets the builder of scene `name` (tests that need a scene absent).
    static void Unregister(std::string_view name);
    /// Registers (or replaces) a scene built in steps.
    static void RegisterStaged(std::string name, StagedSceneBuilder makeSteps);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredNames();
    /// Replaces every loaded scene with `name` at the end of this frame.
    /// An unknown name is logged and nothing is loaded.
    static void LoadScene(std::string_view name);
    /// Builds `name` one step per frame, at the end of each frame, while the
    /// loaded scenes keep running, then replaces them with it at the end of
    /// the frame of its last step. The scene being built is neither found by
    /// searches nor run until then. An unknown name is logged and gives
    /// nullptr; a LoadScene or another LoadSceneAsync cancels it.
    static std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(std::string_view name);
    /// The scene loaded last, or nullptr before any load.
    static Scene* GetActiveScene();
    /// The steps of one build of `name`; empty for an unknown name.
    static std::vector<SceneBuildStep> MakeBuildSteps(std::string_view name);
};

}  // namespace qm
