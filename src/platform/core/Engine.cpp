/*
 * Runs the game loop and carries out the lifecycle of objects and components. Step advances the
 * clock and then takes input, fixed steps, Starts, Updates, routines, animation, LateUpdates and
 * rendering in that order, before EndOfFrame destroys and loads. Callbacks may enable, create or
 * destroy things in the middle of a walk, so the update lists only grow or get null holes until
 * walkDepth_ is back at zero. Destruction therefore has two stages: DestroyNow runs the callbacks
 * and releases the handles, while Compact and CollectGarbage deal with the memory later.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ManagerGeneration.h"
#include "platform/core/Scene.h"

namespace qm {
namespace {

// Constructor and destructor treat this as a stack, linked through previous_.
Engine* gCurrent = nullptr;
// Shared by all engines and only ever counted up, so a caller can keep a value and compare it
// later to learn whether a tree has moved to a persistent scene since.
std::uint64_t gSceneMoves = 0;

// A coroutine due at `resumeAt` resumes on the first frame whose summed time
// reaches it; the slack absorbs float frame times that sum to a hair under
// (0.02 s × 5 is 0.0999999977 s).
constexpr double kTimeSlack = 1e-6;

// The walks ask for the component this many places ahead while calling this
// one: each lives in its own allocation, and a big scene's do not stay in cache.
constexpr std::size_t kWalkAhead = 4;

// The gate for Awake and OnEnable. An object in a scene still being built fails it, so its
// components get no callbacks yet.
bool LifecycleLive(const GameObject& object) {
    const Scene* scene = object.scene();
    return scene && !scene->building() && object.activeInHierarchy();
}

// Parents come before their children, and DestroyNow runs its callbacks in this order.
void CollectTree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectTree(child->gameObject(), out);
}

// Closes the holes of a scene's object list once they are half of it, so the
// walk and the moves it costs are paid for by the destructions that made them.
void CloseHoles(std::vector<std::unique_ptr<GameObject>>& list, std::size_t& holes,
                void (*renumber)(GameObject&, std::size_t)) {
    // With 10 entries, 5 holes are left alone and the sixth triggers the closing. Each survivor
    // must be renumbered, because its sceneIndex_ is how its slot is found later.
    if (holes == 0 || holes * 2 <= list.size()) return;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (std::size_t i = 0; i < list.size(); ++i) renumber(*list[i], i);
    holes = 0;
}

}  // namespace

Engine::Engine(EngineSettings settings) : settings_(settings), previous_(gCurrent) {
    gCurrent = this;
    time_.fixedDeltaTime = settings_.fixedDeltaTime;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    // Another engine's scenes are searched from now on: earlier misses count for nothing.
    BumpManagerGeneration();
}

Engine::~Engine() {
    // Routine frames go first, while the components they run on still exist, as their locals may
    // refer to them. The scenes follow, and the systems go last, from the back of their list.
    for (Routine& routine : routines_) {
        if (routine.handle) routine.handle.destroy();
    }
    routines_.clear();
    CancelStagedLoad();
    UnloadAll();
    UnloadScene(persistent_);
    CollectGarbage();
    while (!systems_.empty()) systems_.pop_back();
    // Engines nest in tests: hand "current" back to the one that was running,
    // whose managers a lookup that missed in this one may find.
    if (gCurrent == this) gCurrent = previous_;
    BumpManagerGeneration();
}

Engine& Engine::Get() {
    // The assert is gone in builds with NDEBUG, so code that may run without an engine should ask
    // Current() and test for null.
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

Engine* Engine::Current() { return gCurrent; }

std::uint64_t Engine::SceneMoves() { return gSceneMoves; }

// The persistent scene comes first. The list is a fresh copy, so loading or unloading does not
// disturb a caller's loop, though it may leave dead pointers in it.
std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> scenes;
    if (persistent_) scenes.push_back(persistent_.get());
    for (const auto& scene : scenes_) scenes.push_back(scene.get());
    return scenes;
}

// ---- the frame ----

void Engine::Step(float deltaSeconds) {
    time_.unscaledDeltaTime = deltaSeconds;
    // At timeScale 0.5 a frame of 0.02 s counts as 0.01 s. Since time sums the scaled value, a
    // scale of 0 holds up timed waits and delayed destructions, while frameCount still rises and
    // NextFrame waits still end.
    time_.deltaTime = deltaSeconds * time_.timeScale;
    time_.time += static_cast<double>(time_.deltaTime);
    ++time_.frameCount;

    // While this is above zero, Compact and CollectGarbage return at once, so indexes and pointers
    // used by the walks stay valid.
    ++walkDepth_;
    for (auto& [type, system] : systems_) system->OnInput();

    // Frame time is saved up and spent in whole steps: with a step of 0.02 s, a frame of 0.05 s
    // runs two and carries 0.01 s over to the next frame.
    fixedAccumulator_ += static_cast<double>(time_.deltaTime);
    const double step = static_cast<double>(time_.fixedDeltaTime);
    int steps = 0;
    // With a cap of 3 and a frame of 0.2 s, three steps of 0.02 s run, and the 0.14 s left are
    // then cut to a single step.
    while (fixedAccumulator_ + kTimeSlack >= step && steps < settings_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        for (auto& [type, system] : systems_) system->OnFixedStep(time_.fixedDeltaTime);
    }
    // After a long stall the world does not try to catch up on every step it missed.
    if (steps == settings_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);

    // Comes after input and the fixed steps and before the Updates, so what those enabled gets its
    // Start and its first Update in this same frame.
    RunStarts();
    RunUpdates();
    RunRoutines();
    for (auto& [type, system] : systems_) system->OnAnimate(time_.deltaTime);
    RunLateUpdates();
    for (auto& [type, system] : systems_) system->OnRender();
    --walkDepth_;

    // Must follow the decrement above, or nothing would be compacted or freed.
    EndOfFrame();
}

void Engine::Run(int frames, float deltaSeconds) {
    // The quit flag is looked at between frames only, so the frame that sets it still runs to its
    // end.
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(deltaSeconds);
}

void Engine::RunStarts() {
    // The queue grows while it is walked: a component enabled by another's
    // Start gets its own Start in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        // The queue holds handles because a component may be destroyed while it waits. One that
        // was disabled meanwhile is dropped here and queued again by its next activation; one
        // queued twice is caught by started_.
        auto* component = static_cast<Component*>(Object::Resolve(startQueue_[i]));
        if (!component || component->started_ || !component->lifecycleEnabled_) continue;
        component->started_ = true;
        component->Start();
    }
    startQueue_.clear();
}

void Engine::RunUpdates() {
    // Components enabled during the walk are appended past `count` and get
    // their first Update next frame, after their Start.
    const std::size_t count = updates_.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kWalkAhead < count) __builtin_prefetch(updates_.entries[i + kWalkAhead]);
        // A null entry is a hole made by Leave, possibly earlier in this very walk.
        Component* component = updates_.entries[i];
        if (!component || !component->started_) continue;
        // The pointer stays good even if the component destroys itself in here, since memory is
        // freed only after the walks. The slot test below is for one that left the list during the
        // call, or left and joined again at another place.
        component->Update();
        // The base Update marked a type that has none: nothing to call per frame.
        if (component->noUpdate_ && component->updateSlot_ == static_cast<std::int32_t>(i))
            Leave(updates_, component->updateSlot_);
    }
}

void Engine::RunLateUpdates() {
    const std::size_t count = lateUpdates_.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kWalkAhead < count) __builtin_prefetch(lateUpdates_.entries[i + kWalkAhead]);
        Component* component = lateUpdates_.entries[i];
        // A component enabled during this frame's Updates, routines or animation is already in
        // this list but has had no Start, so it waits for the next frame.
        if (!component || !component->started_) continue;
        component->LateUpdate();
        if (component->noLateUpdate_ && component->lateUpdateSlot_ == static_cast<std::int32_t>(i))
            Leave(lateUpdates_, component->lateUpdateSlot_);
    }
}

// Called after lateUpdatePaused_ has changed. Resuming a disabled component adds nothing here;
// ActivateComponent joins it when it is enabled. The slot test keeps a component from being listed
// twice.
void Engine::LateUpdateWantedChanged(Component& component) {
    if (component.lateUpdatePaused_) {
        Leave(lateUpdates_, component.lateUpdateSlot_);
    } else if (component.lifecycleEnabled_ && !component.noLateUpdate_ && component.lateUpdateSlot_ < 0) {
        Join(lateUpdates_, component.lateUpdateSlot_, component);
    }
}

// Does not check for an existing slot: callers must make sure the component is not in the list
// yet.
void Engine::Join(PhaseList& list, std::int32_t& slot, Component& component) {
    slot = static_cast<std::int32_t>(list.entries.size());
    list.entries.push_back(&component);
}

// Leaves a hole instead of erasing, because a walk may be going through this list by index and a
// shift would make it skip an entry.
void Engine::Leave(PhaseList& list, std::int32_t& slot) {
    if (slot < 0) return;
    list.entries[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    ++list.holes;
    needsCompaction_ = true;
}

void Engine::CloseListHoles(PhaseList& list, std::int32_t Component::*slot) {
    // Closing renumbers every entry, so it waits until the holes are half the list.
    if (list.holes * 2 <= list.entries.size()) return;
    std::erase(list.entries, nullptr);
    // Every slot must match its new index, or a later Leave would null another component's entry.
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        list.entries[i]->*slot = static_cast<std::int32_t>(i);
    list.holes = 0;
}

void Engine::RunRoutines() {
    // Routines started during the walk lie past this count. StartRoutine has already run them to
    // their first wait, which lasts at least until the next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // No reference into routines_ survives a resume: a routine may start others.
        Coroutine::Handle handle = routines_[i].handle;
        if (!handle) continue;
        auto* owner = static_cast<Component*>(Object::Resolve(routines_[i].owner));
        // Stopped routines, and those whose owner is gone, lose their frame here, when it is
        // suspended and can be destroyed.
        if (routines_[i].stopped || !owner) {
            handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        auto& promise = handle.promise();
        // Holds for every kind of wait, so a WaitUntil whose condition is already true still skips
        // the frame that began it.
        if (time_.frameCount < promise.resumeFrame) continue;
        bool due = true;
        if (promise.wait == Coroutine::promise_type::Wait::Frames) {
            due = time_.time + kTimeSlack >= promise.resumeAt;
        } else if (promise.wait == Coroutine::promise_type::Wait::Until) {
            // An empty condition counts as met, since calling an empty std::function would throw.
            due = !promise.until || promise.until();
        }
        // The condition is game code and may itself have stopped this component's routines, hence
        // the second look at the flag.
        if (!due || routines_[i].stopped) continue;
        handle.resume();
        if (handle.done()) {
            handle.destroy();
            routines_[i].handle = {};
        }
    }
    // Finished entries are erased only now, as the walk goes by index.
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return !r.handle; }),
        routines_.end());
}

void Engine::EndOfFrame() {
    // Destructions due now; OnDestroy may ask for more, which the loop also takes.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        // Entries not yet due stay in the list for a later frame; their times are in scaled
        // seconds.
        if (pendingDestroy_[i].dueTime > time_.time + kTimeSlack) continue;
        HandleId target = pendingDestroy_[i].target;
        // Cleared before the callbacks run, which marks the entry for removal below. The target
        // was copied out first because OnDestroy may add entries and move the whole list in
        // memory.
        pendingDestroy_[i].target = {};
        // Gives null if the target was already destroyed by other means; both casts then fail and
        // the request lapses.
        Object* object = Object::Resolve(target);
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            DestroyNow(*gameObject);
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            DestroyNow(*component);
        }
    }
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const PendingDestroy& p) { return p.target.index == 0; }),
                          pendingDestroy_.end());
    // Compact hands the dead over to the lists that CollectGarbage then empties, so the order
    // matters.
    Compact();
    CollectGarbage();
    if (hasPendingLoad_) {
        // Cleared before building, so a load requested during the build is kept for the next
        // frame.
        hasPendingLoad_ = false;
        BuildScene(pendingLoad_);
        Compact();
        CollectGarbage();
    } else if (stagedLoad_) {
        ContinueStagedLoad();
        Compact();
        CollectGarbage();
    }
}

// ---- lifecycle ----

void Engine::ComponentAttached(Component& component) { ActivateComponent(component); }

void Engine::ComponentEnabledChanged(Component& component) {
    if (component.enabled_) {
        ActivateComponent(component);
    } else {
        DeactivateComponent(component);
    }
}

void Engine::ActivateComponent(Component& component) {
    if (component.destroyed_) return;
    GameObject& object = *component.owner_;
    // Nothing is lost by leaving here: when the object is shown later, ActivateTree calls this
    // again.
    if (!LifecycleLive(object)) return;
    if (!component.awoken_) {
        // Set before the call, so that an Awake that leads back here does not run twice. Awake
        // comes before the test of enabled_, so a disabled component on an active object is awoken
        // too.
        component.awoken_ = true;
        component.Awake();
        // Awake may have destroyed the component or hidden its object.
        if (component.destroyed_ || !LifecycleLive(object)) return;
    }
    if (!component.enabled_ || component.lifecycleEnabled_) return;
    // Flag, lists and queue are all settled before the callbacks. If OnEnable disables the
    // component again, DeactivateComponent finds a complete state to undo.
    component.lifecycleEnabled_ = true;
    if (!component.noUpdate_) Join(updates_, component.updateSlot_, component);
    if (!component.noLateUpdate_ && !component.lateUpdatePaused_)
        Join(lateUpdates_, component.lateUpdateSlot_, component);
    if (!component.started_) startQueue_.push_back(component.handle());
    component.EngineEnabled();
    component.OnEnable();
}

void Engine::DeactivateComponent(Component& component) {
    // Keeps the pairs matched: without a delivered OnEnable there is no OnDisable, and a second
    // call does nothing.
    if (!component.lifecycleEnabled_) return;
    component.lifecycleEnabled_ = false;
    Leave(updates_, component.updateSlot_);
    Leave(lateUpdates_, component.lateUpdateSlot_);
    component.EngineDisabled();
    component.OnDisable();
}

void Engine::ActivateTree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    // Goes by index because Awake or OnEnable may attach components and so reallocate the vector;
    // the new ones are reached as well.
    for (std::size_t i = 0; i < object.components_.size(); ++i) ActivateComponent(*object.components_[i]);
    // A copy, since callbacks may reparent or destroy children; the IsAlive test passes over those
    // destroyed meanwhile.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        if (child->IsAlive()) ActivateTree(child->gameObject());
    }
}

void Engine::DeactivateTree(GameObject& object) {
    // Needs no test for activity, as DeactivateComponent ignores whatever was not enabled.
    for (std::size_t i = 0; i < object.components_.size(); ++i) DeactivateComponent(*object.components_[i]);
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        if (child->IsAlive()) DeactivateTree(child->gameObject());
    }
}

void Engine::HierarchyActivityChanged(GameObject& object, bool wasActiveInHierarchy) {
    // The caller has already made the change and passes the earlier state. Switching a child on
    // under an inactive parent gives false both before and after, so no callbacks run.
    bool now = object.activeInHierarchy();
    // A manager shown (even in a scene still being built) may be what an
    // earlier lookup missed.
    if (now && !wasActiveInHierarchy) NoteShownManagers(object);
    Engine* engine = Current();
    if (!engine || !object.scene() || object.scene()->building()) return;
    if (now == wasActiveInHierarchy) return;
    if (now) {
        engine->ActivateTree(object);
    } else {
        engine->DeactivateTree(object);
    }
}

// ---- destruction ----

void Engine::DestroyLater(HandleId target, float delaySeconds) {
    // A negative delay counts as zero. Even then the target lives on until EndOfFrame, so the rest
    // of the frame can still use it.
    pendingDestroy_.push_back({target, time_.time + static_cast<double>(std::max(0.0f, delaySeconds))});
}

void Engine::DestroyNow(GameObject& root) {
    if (root.destroyed_) return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // Marked first, so nothing in the tree is activated or found again while
    // the callbacks below run.
    for (GameObject* object : tree) object->destroyed_ = true;
    // The whole tree is disabled before the first OnDestroy, so no OnDestroy meets a component of
    // the tree that is still enabled.
    for (GameObject* object : tree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i)
            DeactivateComponent(*object->components_[i]);
    }
    for (GameObject* object : tree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component& component = *object->components_[i];
            // A component destroyed on its own earlier stays in the list until Compact and has
            // already had its OnDestroy. One that was never awoken gets none.
            if (component.destroyed_) continue;
            component.destroyed_ = true;
            if (component.awoken_) component.OnDestroy();
        }
    }
    // Children that callbacks attached to the dying tree go with it.
    for (GameObject* object : tree) {
        std::vector<Transform*> children = object->transform().children();
        for (Transform* child : children) {
            if (!child->gameObject().destroyed_) DestroyNow(child->gameObject());
        }
    }
    // Only after the callbacks, which may still want the parent. The rest of the tree stays linked
    // among itself.
    root.transform_->DetachFromParent();
    for (GameObject* object : tree) {
        // From here on, queued Starts, routines and pending destructions that name these handles
        // no longer resolve and are dropped by their walks.
        for (auto& component : object->components_) component->ReleaseHandle();
        object->ReleaseHandle();
        destroyedObjects_.push_back(object);
    }
    // The memory stays in the scene's list until Compact moves it out at the
    // end of the frame, so callers up the stack may still touch it.
    needsCompaction_ = true;
}

void Engine::DestroyNow(Component& component) {
    if (component.destroyed_) return;
    DeactivateComponent(component);
    component.destroyed_ = true;
    if (component.awoken_) component.OnDestroy();
    component.ReleaseHandle();
    // Keeps the owner's handle, not its pointer: the owner may be destroyed before Compact gets to
    // this list. The dead component stays among its components until then, so loops over them must
    // test destroyed_.
    objectsWithDeadComponents_.push_back(component.owner_->handle());
    needsCompaction_ = true;
}

void Engine::MoveOutDestroyed() {
    // Each destroyed object knows its place in its scene's list: moving it out
    // costs nothing per object that still lives.
    for (GameObject* object : destroyedObjects_) {
        Scene& scene = *object->scene_;
        // Depends on sceneIndex_ being current, which is why everything that moves an object
        // between slots has to update it.
        std::unique_ptr<GameObject>& slot = scene.objects_[object->sceneIndex_];
        assert(slot.get() == object && "an object's place in its scene's list is out of date");
        deadObjects_.push_back(std::move(slot));
        ++scene.holes_;
    }
    destroyedObjects_.clear();
}

void Engine::Compact() {
    // During a walk this returns with the flag still set, so the call in EndOfFrame does the work.
    if (!needsCompaction_ || walkDepth_ > 0) return;
    needsCompaction_ = false;
    CloseListHoles(updates_, &Component::updateSlot_);
    CloseListHoles(lateUpdates_, &Component::lateUpdateSlot_);
    // Before the scenes' holes are closed, so the holes it makes count in the same pass.
    MoveOutDestroyed();
    for (Scene* scene : loadedScenes()) {
        CloseHoles(scene->objects_, scene->holes_,
                   [](GameObject& object, std::size_t index) { object.sceneIndex_ = index; });
    }
    for (HandleId id : objectsWithDeadComponents_) {
        auto* object = static_cast<GameObject*>(Object::Resolve(id));
        // The owner is gone too, and the component leaves together with it.
        if (!object) continue;
        auto& list = object->components_;
        for (auto& component : list) {
            if (component->destroyed_) deadComponents_.push_back(std::move(component));
        }
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    objectsWithDeadComponents_.clear();
}

void Engine::CollectGarbage() {
    if (walkDepth_ > 0) return;
    // Components first, so their destructors run while dead owners still exist.
    deadComponents_.clear();
    deadObjects_.clear();
}

// ---- persistence and cloning ----

void Engine::MarkPersistent(GameObject& object) {
    if (object.isTemplate_) {
        Log::Error("DontDestroyOnLoad: '" + object.name() +
                   "' is a template; templates live with their scene");
        return;
    }
    // The whole tree moves, whichever member was named, because a parent and its children must
    // share a scene.
    GameObject& root = object.transform().root()->gameObject();
    if (root.scene_ == persistent_.get()) return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* member : tree) {
        Scene& from = *member->scene_;
        std::unique_ptr<GameObject>& slot = from.objects_[member->sceneIndex_];
        if (slot.get() != member) continue;
        ++from.holes_;
        persistent_->AddObject(std::move(slot));
        member->scene_ = persistent_.get();
    }
    // Counts moved trees, not objects.
    ++gSceneMoves;
    needsCompaction_ = true;
    Compact();
}

GameObject* Engine::Clone(const GameObject& original, Transform* parent, const Vector3* position,
                          const Quaternion* rotation) {
    // A clone joins its parent's scene, or the active one when it has no parent.
    Scene* target = parent ? parent->gameObject().scene_ : activeScene_;
    if (!target) {
        Log::Error("Instantiate: no scene is loaded to hold a clone of '" + original.name() + "'");
        return nullptr;
    }
    CloneMap map;
    std::vector<Component*> cloned;
    bool clonedManager = false;

    // Depth first: each clone is made under the clone of its parent.
    struct Pending {
        const GameObject* source;
        GameObject* cloneParent;
    };
    std::vector<Pending> stack{{&original, nullptr}};
    GameObject* root = nullptr;
    while (!stack.empty()) {
        Pending next = stack.back();
        stack.pop_back();
        const GameObject& source = *next.source;
        GameObject* copy = target->AddObject(std::make_unique<GameObject>(source.name_, target, false));
        copy->tag_ = source.tag_;
        copy->layer_ = source.layer_;
        // Fields are written directly, so no lifecycle callback sees a half-built tree.
        copy->activeSelf_ = source.activeSelf_;
        Transform& from = *source.transform_;
        Transform& to = *copy->transform_;
        to.localPosition_ = from.localPosition_;
        to.localRotation_ = from.localRotation_;
        to.localScale_ = from.localScale_;
        map.Add(source.handle(), copy->handle());
        map.Add(from.handle(), to.handle());
        // Starts at 1 because entry 0 is the Transform, which the new object already has and whose
        // values were copied above.
        for (std::size_t i = 1; i < source.components_.size(); ++i) {
            const Component& component = *source.components_[i];
            if (component.destroyed_) continue;
            if (!component.clone_) {
                Log::Error("Instantiate: a component of '" + source.name() +
                           "' has no copy constructor; the clone is made without it");
                continue;
            }
            std::unique_ptr<Component> made = component.clone_(component);
            // The copy constructor leaves owner and transform null, so they must be set before any
            // callback uses them.
            made->owner_ = copy;
            made->transform_ = copy->transform_;
            map.Add(component.handle(), made->handle());
            clonedManager = clonedManager || made->IsSceneManager();
            cloned.push_back(made.get());
            copy->components_.push_back(std::move(made));
        }
        if (next.cloneParent) {
            to.parent_ = next.cloneParent->transform_;
            next.cloneParent->transform_->children_.push_back(&to);
        } else {
            root = copy;
        }
        // Pushed in reverse because the stack gives back the last one first: children A, B, C go
        // in as C, B, A and are cloned and linked as A, B, C.
        const auto& children = from.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({&(*it)->gameObject(), copy});
    }

    if (parent) {
        root->transform_->parent_ = parent;
        parent->children_.push_back(root->transform_);
    }
    // Applied once the root hangs under its parent, so linking comes first.
    if (position) root->transform_->SetPosition(*position);
    if (rotation) root->transform_->SetRotation(*rotation);

    // Ahead of OnClone and Awake, so that a manager lookup made there already searches again.
    if (clonedManager) BumpManagerGeneration();
    // Map searches by halves and needs the sorted pairs, so this must precede every OnClone.
    map.Seal();
    for (Component* component : cloned) component->OnClone(map);
    // Activation comes last: by the time the first Awake runs, every component has redirected its
    // references. In a scene still being built it is left out here.
    if (!target->building_ && root->activeInHierarchy()) ActivateTree(*root);
    return root;
}

// ---- coroutines ----

void Engine::StartRoutine(Component& owner, Coroutine routine) {
    // Takes over the coroutine frame; from here on the engine must destroy it.
    Coroutine::Handle handle = routine.Release();
    if (!handle) return;
    // Listed before it first runs, so a StopAllCoroutines from its own body finds it. The index is
    // kept instead of a reference, because the body may start other routines and make the vector
    // grow.
    routines_.push_back({handle, owner.handle()});
    std::size_t index = routines_.size() - 1;
    handle.resume();  // runs up to its first wait
    if (handle.done()) {
        handle.destroy();
        routines_[index].handle = {};
    }
}

void Engine::StopRoutines(const Component& owner) {
    for (Routine& routine : routines_) {
        // Only marked, since the caller may be the very routine being stopped, and a running frame
        // must not be destroyed. RunRoutines does that later; routines started after this call are
        // not affected.
        if (routine.owner == owner.handle()) routine.stopped = true;
    }
}

}  // namespace qm
