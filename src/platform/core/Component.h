#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace qm {

class Collider;
class Coroutine;
class CloneMap;
class GameObject;
class Transform;

namespace detail {
void SetComponentClone(Component& component, std::unique_ptr<Component> (*clone)(const Component&));
}

/// A behaviour attached to a game object. The engine calls, per component:
/// Awake at creation (or when its object first becomes active) → OnEnable at
/// once after it → Start just before its first Update → Update each frame →
/// LateUpdate each frame after every Update → OnDisable when disabled and as
/// the first step of destruction → OnDestroy.
///
/// Every component type is copyable (its copy constructor is what
/// Instantiate uses); a type that holds a reference into its own object tree
/// redirects it to the clone in OnClone.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    /// Enabling calls OnEnable (and Awake if due) when the object is active;
    /// disabling calls OnDisable.
    void SetEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return lifecycleEnabled_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Runs `routine` on this component: its body runs at once up to its first
    /// wait, then resumes as the waits come due. It stops when this
    /// component's object is destroyed, or on StopAllCoroutines.
    void StartCoroutine(Coroutine routine);
    void StopAllCoroutines();

    /// Trigger contact begun with `other` (physics calls it on every component
    /// of both objects).
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

    /// True for a scene's one manager, which others look up by type
    /// (framework's Singleton). Attaching, cloning or showing one bumps
    /// ManagerGeneration(), so a lookup that missed searches again.
    virtual bool IsSceneManager() const { return false; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions tell the engine the type has no such step, so only
    // components that declare one cost a call per frame.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// After a clone's whole tree exists: redirect references that pointed into
    /// the original's tree (see CloneMap).
    virtual void OnClone(const CloneMap& map) { (void)map; }

    // Engine-level hooks for base classes that must act on enable and disable
    // before (and regardless of) what a subclass does in OnEnable/OnDisable.
    virtual void EngineEnabled() {}
    virtual void EngineDisabled() {}

    /// Takes this component out of the LateUpdate walk until ResumeLateUpdate:
    /// for one that has nothing to do for a while (an idle effect) and would
    /// otherwise cost a call every frame. Lasts across disable and enable.
    void PauseLateUpdate();
    /// Back into the LateUpdate walk; a component woken during the walk is
    /// called from the next frame on.
    void ResumeLateUpdate();

private:
    friend class Engine;
    friend class GameObject;
    friend void detail::SetComponentClone(Component&, std::unique_ptr<Component> (*)(const Component&));

    using CloneFn = std::unique_ptr<Component> (*)(const Component&);

    GameObject* owner_ = nullptr;
    // The owner's Transform, which lives exactly as long as the owner: kept
    // here so reaching it is one read of this component, not two hops.
    Transform* transform_ = nullptr;
    CloneFn clone_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool lifecycleEnabled_ = false;  // OnEnable delivered, OnDisable not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;             // set by the base Update: nothing to call per frame
    bool noLateUpdate_ = false;         // set by the base LateUpdate
    bool lateUpdatePaused_ = false;     // PauseLateUpdate: out of the walk until resumed
    std::int32_t updateSlot_ = -1;      // index in the engine's Update list while in it
    std::int32_t lateUpdateSlot_ = -1;  // index in the engine's LateUpdate list while in it
};

/// Maps objects and components of an original tree to their clones, for
/// OnClone. References to anything outside the original tree stay as they are.
class CloneMap {
public:
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (HandleId mapped = Map(ref.id()); mapped.index != 0) ref.RebindTo(mapped);
    }
    /// The clone of the object or component named by `original`, or a null id.
    HandleId Map(HandleId original) const;
    void Add(HandleId original, HandleId clone);

private:
    std::vector<std::pair<HandleId, HandleId>> pairs_;  // sorted by original index after Seal
    friend class Engine;
    void Seal();
};

}  // namespace qm
