#include "scenes/GameScenes.h"

#include "framework/UpdateManager.h"
#include "platform/core/Scene.h"

namespace qm {

void RegisterGameScenes() {
    SceneManager::Register(kBootScene, [](Scene& scene) {
        scene.CreateGameObject("UpdateManager")->AddComponent<UpdateManager>();
    });
}

void ApplyStartupOptions(const std::string& dataDir, const std::string& contentDir) {
    (void)dataDir;
    (void)contentDir;
}

}  // namespace qm
