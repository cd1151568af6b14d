/*
 * Keeps the objects and services of a loaded scene, holds the table of scene builders by name, and
 * runs the searches by tag and name. Objects sit in one list in creation order; a slot can be
 * null, so every walk here skips null, destroyed and template entries. SceneManager only stores
 * builders and hands load requests to the current Engine, which must exist for a load to start.
 * The free search functions go through the engine's loaded scenes and add one more condition, that
 * the object is active in its hierarchy.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/Log.h"

namespace qm {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Services are popped one by one from the back, so the last one created goes first and may still
// use those created before it. Clearing the vector at once would leave that order to the library.
Scene::~Scene() {
    // Objects first: their components may still use the services while they go.
    objects_.clear();
    while (!services_.empty()) services_.pop_back();
}

int Scene::AddParentListener(std::function<void(GameObject&)> listener) {
    // Ids count up from 1 and are not reused, so an old id can't remove a newer listener.
    const int id = nextListener_++;
    parentListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Scene::RemoveParentListener(int id) {
    std::erase_if(parentListeners_, [id](const auto& entry) { return entry.first == id; });
}

// Listeners run in the order they were added. They must not add or remove listeners from inside
// the call, because the loop walks the list itself.
void Scene::ParentChanged(GameObject& object) {
    for (const auto& [id, listener] : parentListeners_) listener(object);
}

GameObject* Scene::AddObject(std::unique_ptr<GameObject> object) {
    // The size before the push is the slot the object is about to take: with 3 slots in use, null
    // ones included, it gets index 3.
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    if (parent) return parent->gameObject().CreateChild(std::move(name));
    return AddObject(std::make_unique<GameObject>(std::move(name), this, false));
}

GameObject* Scene::CreateTemplate(std::string name) {
    return AddObject(std::make_unique<GameObject>(std::move(name), this, true));
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        // An object marked as destroyed can still occupy its slot, so the null test alone is not
        // enough.
        if (object && !object->destroyed() && !object->isTemplate() && !object->transform().parent()) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    // Objects created by `visit` are visited too: the count is read afresh.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        // Fetched through the index on each turn: `visit` may add objects and make the vector move
        // its storage, which would break an iterator. The objects themselves stay where they are.
        GameObject* object = objects_[i].get();
        if (object && !object->destroyed() && !object->isTemplate()) visit(*object);
    }
}

GameObject* Scene::FindObject(const std::function<bool(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        // `visit` comes last in the chain, so it is called only for live, non-template objects.
        if (object && !object->destroyed() && !object->isTemplate() && visit(*object)) return object;
    }
    return nullptr;
}

// ---- SceneManager ----

namespace {

// A static inside a function is built on first use, so scenes can be registered from static
// initializers in other files. `std::less<>` lets a string_view be looked up without building a
// string.
std::map<std::string, StagedSceneBuilder, std::less<>>& Builders() {
    static std::map<std::string, StagedSceneBuilder, std::less<>> builders;
    return builders;
}

}  // namespace

void SceneManager::Register(std::string name, SceneBuilder builder) {
    // Wraps a plain builder as a staged one, so loading knows only one form. The step holds its
    // own copy of the builder and stays valid if the name is registered again meanwhile.
    Builders()[std::move(name)] = [builder = std::move(builder)] {
        return std::vector<SceneBuildStep>{{1.0f, builder}};
    };
}

void SceneManager::RegisterStaged(std::string name, StagedSceneBuilder makeSteps) {
    Builders()[std::move(name)] = std::move(makeSteps);
}

void SceneManager::Unregister(std::string_view name) {
    // Erases by iterator, since erasing by key would need a std::string built from the view.
    if (auto it = Builders().find(name); it != Builders().end()) Builders().erase(it);
}

bool SceneManager::IsRegistered(std::string_view name) { return Builders().find(name) != Builders().end(); }

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted, not in order of registration.
    for (const auto& [name, builder] : Builders()) names.push_back(name);
    return names;
}

std::vector<SceneBuildStep> SceneManager::MakeBuildSteps(std::string_view name) {
    auto it = Builders().find(name);
    if (it == Builders().end()) return {};
    // A copy: a step may register scenes of its own while the build runs.
    const StagedSceneBuilder makeSteps = it->second;
    return makeSteps();
}

void SceneManager::LoadScene(std::string_view name) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("SceneManager.LoadScene: no engine is running");
        return;
    }
    engine->RequestSceneLoad(name);
}

std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("SceneManager.LoadSceneAsync: no engine is running");
        return nullptr;
    }
    return engine->RequestSceneLoadAsync(name);
}

Scene* SceneManager::GetActiveScene() {
    Engine* engine = Engine::Current();
    return engine ? engine->activeScene() : nullptr;
}

// ---- searches by tag and name ----

namespace {

template <class Match>
void CollectObjects(Match&& match, std::vector<GameObject*>& out) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (Scene* scene : engine->loadedScenes()) {
        scene->ForEachObject([&](GameObject& object) {
            if (object.activeInHierarchy() && match(object)) out.push_back(&object);
        });
    }
}

// The walk ends at the first match: a lookup of an object made early in the
// scene (the player, a manager) costs little however large the scene grew.
template <class Match>
GameObject* FirstObject(Match&& match) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // A match in an earlier loaded scene wins over any match in a later one.
    for (Scene* scene : engine->loadedScenes()) {
        GameObject* found = scene->FindObject(
            [&](GameObject& object) { return object.activeInHierarchy() && match(object); });
        if (found) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* FindWithTag(std::string_view tag) {
    return FirstObject([&](GameObject& object) { return object.CompareTag(tag); });
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    CollectObjects([&](GameObject& object) { return object.CompareTag(tag); }, found);
    return found;
}

GameObject* FindGameObject(std::string_view name) {
    return FirstObject([&](GameObject& object) { return object.name() == name; });
}

}  // namespace qm
