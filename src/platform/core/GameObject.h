#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace qm {

class Scene;

/// A named object in a scene: tag, physics layer (0–31), active flag, a
/// Transform and an ordered list of components. The scene owns its objects;
/// an object owns its components. Create objects through Scene or
/// GameObject::CreateChild, never with `new`.
class GameObject : public Object {
public:
    static constexpr const char* kUntagged = "Untagged";

    GameObject(std::string name, Scene* scene, bool isTemplate);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    /// Physics layer 0–31; other values are logged and ignored.
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active; templates are never active in a hierarchy.
    bool activeInHierarchy() const;
    /// Shows or hides the object and its children: components receive
    /// OnEnable/OnDisable as their effective state changes.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return isTemplate_; }

    /// A new object under this one, in the same scene (or the same template).
    GameObject* CreateChild(std::string name);

    /// Adds a component constructed from `args`. On an active object in a
    /// running scene its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool destroyed() const { return destroyed_; }

private:
    friend class Engine;
    friend class Scene;
    Component* AttachComponent(std::unique_ptr<Component> component);

    std::string name_;
    std::string tag_ = kUntagged;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool isTemplate_ = false;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    std::size_t sceneIndex_ = 0;  // where the scene's list holds this object
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {

void SetComponentClone(Component& component, std::unique_ptr<Component> (*clone)(const Component&));

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& original) {
    return std::make_unique<T>(static_cast<const T&>(original));
}

}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> takes a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) clone = &detail::CloneComponent<T>;
    detail::SetComponentClone(*raw, clone);
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_->children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy()) return found;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (Transform* child : transform_->children()) {
        for (T* below : child->gameObject().GetComponentsInChildren<T>(includeInactive))
            found.push_back(below);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* at = transform_; at; at = at->parent()) {
        if (T* found = at->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
T* Object::Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
                       Transform* parent) {
    if (!original) return nullptr;
    const GameObject& source = original->gameObject();
    GameObject* clone = Instantiate(&source, position, rotation, parent);
    if (!clone) return nullptr;
    // The matching component sits at the same position in the clone's list.
    const auto& from = source.components();
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i].get() == original) return dynamic_cast<T*>(clone->components()[i].get());
    }
    return nullptr;
}

}  // namespace qm
