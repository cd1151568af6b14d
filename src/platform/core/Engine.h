#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Scene.h"

namespace qm {

class Scene;

/// A module's part in the frame (physics, animation, input, drawing). Each
/// hook runs at its place in the frame order; see Engine::Step.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// 1. Input events and pointer dispatch.
    virtual void OnInput() {}
    /// 2. One fixed physics step of `stepSeconds`.
    virtual void OnFixedStep(float stepSeconds) { (void)stepSeconds; }
    /// 5. Animation evaluation.
    virtual void OnAnimate(float deltaSeconds) { (void)deltaSeconds; }
    /// 7. Drawing.
    virtual void OnRender() {}
    /// A scene has been built and its objects have received Awake/OnEnable.
    virtual void OnSceneLoaded(Scene& scene) { (void)scene; }
    /// A scene is about to be destroyed (its objects still exist).
    virtual void OnSceneUnloading(Scene& scene) { (void)scene; }
};

struct EngineSettings {
    float fixedDeltaTime = 0.02f;   // seconds per physics step
    int maxFixedStepsPerFrame = 8;  // a long frame catches up at most this far
};

/// The running game world: loaded scenes, the frame loop, deferred
/// destruction, coroutines and the modules' systems. One engine is current at
/// a time (the one most recently constructed that still exists); the static
/// game-facing facades (Time, SceneManager, Object::Destroy...) act on it.
///
/// Frame order of Step(): 1. input; 2. fixed physics steps; 3. Starts due,
/// then Update of every enabled component; 4. coroutines due; 5. animation;
/// 6. LateUpdate; 7. drawing; 8. deferred destructions, then a requested
/// scene load.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; asserts when there is none.
    static Engine& Get();
    static Engine* Current();

    /// Runs one frame covering `deltaSeconds` (before the time scale).
    void Step(float deltaSeconds);
    /// Runs `frames` frames of `deltaSeconds` each, stopping early on Quit.
    void Run(int frames, float deltaSeconds);

    /// Replaces every loaded scene with `name` now (start-up and tests);
    /// returns false, logged, for an unregistered name.
    bool LoadSceneNow(std::string_view name);
    /// An empty scene made active at once, for code and tests that build
    /// objects directly; its objects get their lifecycle calls immediately.
    Scene& CreateScene(std::string name);
    /// Replaces every loaded scene with `name` at the end of this frame
    /// (cancelling a load in steps); an unregistered name is logged and ignored.
    void RequestSceneLoad(std::string_view name);
    /// Builds `name` one step per frame (see SceneManager::LoadSceneAsync).
    std::shared_ptr<const SceneLoadOperation> RequestSceneLoadAsync(std::string_view name);
    Scene* activeScene() const { return activeScene_; }
    /// Loaded scenes, the persistent one first.
    std::vector<Scene*> loadedScenes() const;
    /// Where objects marked to survive loads live.
    Scene& persistentScene() { return *persistent_; }

    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* GetSystem() const;

    /// Counts, over the process, every time objects moved to another scene
    /// (DontDestroyOnLoad): a module that keeps objects per scene looks for
    /// moved ones only when it has changed.
    static std::uint64_t SceneMoves();

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- engine internals used by the object model ----
    static void HierarchyActivityChanged(GameObject& object, bool wasActiveInHierarchy);
    void ComponentAttached(Component& component);
    void ComponentEnabledChanged(Component& component);
    void LateUpdateWantedChanged(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void DestroyLater(HandleId target, float delaySeconds);
    void MarkPersistent(GameObject& object);
    GameObject* Clone(const GameObject& original, Transform* parent, const Vector3* position,
                      const Quaternion* rotation);
    void StartRoutine(Component& owner, Coroutine routine);
    void StopRoutines(const Component& owner);

    struct TimeState {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        double time = 0.0;
        std::int64_t frameCount = 0;
        float timeScale = 1.0f;
        float fixedDeltaTime = 0.02f;
    };
    TimeState& time() { return time_; }

private:
    struct Routine {
        Coroutine::Handle handle;
        HandleId owner;
        bool stopped = false;
    };
    struct PendingDestroy {
        HandleId target;
        double dueTime;
    };
    // The enabled components with one per-frame call, in enable order; a
    // component that leaves leaves a hole (null) that the walk skips.
    struct PhaseList {
        std::vector<Component*> entries;
        std::size_t holes = 0;
    };

    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunRoutines();
    void EndOfFrame();
    void UnloadScene(std::unique_ptr<Scene>& scene);
    void UnloadAll();
    void BuildScene(std::string_view name);
    /// Runs the next step of the load in steps; its last step also puts the scene in place.
    void ContinueStagedLoad();
    /// The built scene replaces the loaded ones and wakes.
    void ActivateBuiltScene(std::unique_ptr<Scene> scene);
    void CancelStagedLoad();
    void Join(PhaseList& list, std::int32_t& slot, Component& component);
    void Leave(PhaseList& list, std::int32_t& slot);
    static void CloseListHoles(PhaseList& list, std::int32_t Component::*slot);
    void MoveOutDestroyed();
    void Compact();
    void CollectGarbage();

    EngineSettings settings_;
    TimeState time_;
    double fixedAccumulator_ = 0.0;
    Engine* previous_ = nullptr;

    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    std::string pendingLoad_;
    bool hasPendingLoad_ = false;
    // A load in steps: the scene being built (outside scenes_ between its
    // steps, so nothing finds or runs it), its steps and its operation.
    struct StagedLoad {
        std::unique_ptr<Scene> scene;
        std::vector<SceneBuildStep> steps;
        std::size_t next = 0;
        float totalWeight = 0.0f;
        float doneWeight = 0.0f;
        std::shared_ptr<SceneLoadOperation> operation;
    };
    std::shared_ptr<StagedLoad> stagedLoad_;  // shared: a step may cancel its own load
    bool quitRequested_ = false;

    // One list per phase, so a walk visits only the components that have that
    // call: a scene full of components with a LateUpdate alone costs the
    // Update walk nothing.
    PhaseList updates_;
    PhaseList lateUpdates_;
    std::vector<GameObject*> destroyedObjects_;  // destroyed, still in their scene's list
    std::vector<HandleId> startQueue_;
    std::vector<Routine> routines_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;  // freed at the end of the frame
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<HandleId> objectsWithDeadComponents_;
    bool needsCompaction_ = false;
    int walkDepth_ = 0;

    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
};

template <class T, class... Args>
T& Engine::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& raw = *system;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
    return raw;
}

template <class T>
T* Engine::GetSystem() const {
    for (const auto& [type, system] : systems_) {
        if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    }
    return nullptr;
}

}  // namespace qm
