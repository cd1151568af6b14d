/*
 * Builds objects around a Transform, parents children, attaches components and answers whether an
 * object is active. Nothing caches the effective active state: each query walks up the parents, so
 * SetActive has to read it before flipping the flag. Ownership goes to the scene for objects and
 * to components_ for components, while the links between them are raw pointers.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ManagerGeneration.h"
#include "platform/core/Scene.h"

namespace qm {

GameObject::GameObject(std::string name, Scene* scene, bool isTemplate)
    : name_(std::move(name)), isTemplate_(isTemplate), scene_(scene) {
    // The Transform skips AttachComponent, so the engine is not told of it. It takes index 0 in
    // components_, which owns it.
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform_->owner_ = this;
    transform_->transform_ = transform_;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject.SetLayer: layer " + std::to_string(layer) + " for '" + name_ +
                   "' is outside 0..31; kept " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    if (isTemplate_ || destroyed_ || !activeSelf_) return false;
    Transform* parent = transform_->parent();
    return parent ? parent->gameObject().activeInHierarchy() : true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Under an inactive parent this is false, and the effective state stays false whichever way
    // the flag goes.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    Engine::HierarchyActivityChanged(*this, wasActive);
}

GameObject* GameObject::CreateChild(std::string name) {
    if (!scene_) {
        Log::Error("GameObject.CreateChild: '" + name_ + "' belongs to no scene");
        return nullptr;
    }
    auto child = std::make_unique<GameObject>(std::move(name), scene_, isTemplate_);
    child->layer_ = layer_;
    GameObject* raw = scene_->AddObject(std::move(child));
    raw->transform_->parent_ = transform_;
    transform_->children_.push_back(raw->transform_);
    return raw;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Both links must be set before ComponentAttached, since Awake may run inside that call and
    // use them.
    raw->owner_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(component));
    // Findable at once on an active object, even in a scene still being built.
    if (raw->IsSceneManager()) BumpManagerGeneration();
    if (Engine* engine = Engine::Current()) engine->ComponentAttached(*raw);
    return raw;
}

}  // namespace qm
