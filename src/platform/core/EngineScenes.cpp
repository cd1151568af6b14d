// The engine's scene loading: at once, at the end of a frame, and in steps
// over several frames. The frame loop itself is in Engine.cpp.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ManagerGeneration.h"
#include "platform/core/Scene.h"

namespace qm {

void Engine::RequestSceneLoad(std::string_view name) {
    if (!SceneManager::IsRegistered(name)) {
        Log::Error("LoadScene: no scene is registered as '" + std::string(name) + "'");
        return;
    }
    CancelStagedLoad();
    pendingLoad_ = std::string(name);
    hasPendingLoad_ = true;
}

std::shared_ptr<const SceneLoadOperation> Engine::RequestSceneLoadAsync(std::string_view name) {
    if (!SceneManager::IsRegistered(name)) {
        Log::Error("LoadSceneAsync: no scene is registered as '" + std::string(name) + "'");
        return nullptr;
    }
    CancelStagedLoad();
    hasPendingLoad_ = false;
    auto load = std::make_shared<StagedLoad>();
    load->operation = std::make_shared<SceneLoadOperation>(std::string(name));
    load->steps = SceneManager::MakeBuildSteps(name);
    for (const SceneBuildStep& step : load->steps) load->totalWeight += std::max(0.0f, step.weight);
    load->scene = std::make_unique<Scene>(std::string(name));
    stagedLoad_ = load;
    return load->operation;
}

void Engine::CancelStagedLoad() {
    if (!stagedLoad_) return;
    std::shared_ptr<StagedLoad> load = std::move(stagedLoad_);
    load->operation->cancelled_ = true;
    // Its objects never woke; they go without a lifecycle call. (A load
    // cancelled by its own step still has its scene out; the step's end frees it.)
    UnloadScene(load->scene);
}

void Engine::ContinueStagedLoad() {
    std::shared_ptr<StagedLoad> load = stagedLoad_;
    if (load->next < load->steps.size()) {
        const SceneBuildStep step = load->steps[load->next++];
        // For the step's length the scene being built is the only one besides
        // the persistent scene, as in a build at once: what the step creates,
        // clones or looks up is its own. The shown scenes are back after it.
        std::vector<std::unique_ptr<Scene>> shown;
        shown.swap(scenes_);
        Scene* shownActive = activeScene_;
        scenes_.push_back(std::move(load->scene));
        activeScene_ = scenes_.back().get();
        activeScene_->building_ = true;
        // The scene in the making is searched now, the shown ones not: a
        // lookup that missed before may find its manager here.
        BumpManagerGeneration();
        if (step.run) step.run(*activeScene_);
        load->scene = std::move(scenes_.back());
        scenes_.clear();
        scenes_.swap(shown);
        activeScene_ = shownActive;
        BumpManagerGeneration();    // and the shown scenes are searched again
        if (stagedLoad_ != load) {  // the step asked for another load, which replaces this one
            UnloadScene(load->scene);
            return;
        }
        load->doneWeight += std::max(0.0f, step.weight);
        const float share = load->totalWeight > 0.0f
                                ? load->doneWeight / load->totalWeight
                                : static_cast<float>(load->next) / static_cast<float>(load->steps.size());
        // Done means woken: the last step leaves the bar just short of full.
        load->operation->progress_ = std::min(share, 0.99f);
    }
    if (load->next < load->steps.size()) return;
    stagedLoad_.reset();
    ActivateBuiltScene(std::move(load->scene));
    load->operation->progress_ = 1.0f;
    load->operation->done_ = true;
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (!SceneManager::IsRegistered(name)) {
        Log::Error("LoadScene: no scene is registered as '" + std::string(name) + "'");
        return false;
    }
    if (walkDepth_ > 0) {
        Log::Warning("LoadSceneNow called during a frame; '" + std::string(name) +
                     "' loads at the end of it");
        RequestSceneLoad(name);
        return true;
    }
    BuildScene(name);
    Compact();
    CollectGarbage();
    return true;
}

Scene& Engine::CreateScene(std::string name) {
    UnloadAll();
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    activeScene_ = scenes_.back().get();
    return *activeScene_;
}

void Engine::UnloadScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    for (auto& [type, system] : systems_) system->OnSceneUnloading(*scene);
    // Walk by index: destroying one root can't invalidate the walk.
    for (std::size_t i = 0; i < scene->objects_.size(); ++i) {
        GameObject* object = scene->objects_[i].get();
        if (object && !object->destroyed_ && !object->transform().parent()) DestroyNow(*object);
    }
    needsCompaction_ = true;
    Compact();
    // Called during a frame, Compact waits; the scene's destroyed objects
    // still leave its list for the dead ones, which outlive the walks.
    MoveOutDestroyed();
    CollectGarbage();
    if (activeScene_ == scene.get()) activeScene_ = nullptr;
    scene.reset();
}

void Engine::UnloadAll() {
    for (auto& scene : scenes_) UnloadScene(scene);
    scenes_.clear();
    activeScene_ = nullptr;
}

void Engine::BuildScene(std::string_view name) {
    if (!SceneManager::IsRegistered(name)) return;
    std::vector<SceneBuildStep> steps = SceneManager::MakeBuildSteps(name);
    CancelStagedLoad();
    UnloadAll();
    scenes_.push_back(std::make_unique<Scene>(std::string(name)));
    Scene& scene = *scenes_.back();
    activeScene_ = &scene;
    scene.building_ = true;
    BumpManagerGeneration();
    for (SceneBuildStep& step : steps) {
        if (step.run) step.run(scene);
    }
    std::unique_ptr<Scene> built = std::move(scenes_.back());
    scenes_.pop_back();
    ActivateBuiltScene(std::move(built));
}

void Engine::ActivateBuiltScene(std::unique_ptr<Scene> built) {
    UnloadAll();
    scenes_.push_back(std::move(built));
    Scene& scene = *scenes_.back();
    activeScene_ = &scene;
    scene.building_ = false;
    BumpManagerGeneration();  // its managers are among the loaded scenes' now
    // Every object exists before the first Awake, so Awake may find any other.
    for (GameObject* root : scene.GetRootGameObjects()) ActivateTree(*root);
    for (auto& [type, system] : systems_) system->OnSceneLoaded(scene);
}

}  // namespace qm
