#include "scenes/BootScene.h"

#include "framework/UpdateManager.h"
#include "platform/core/Scene.h"

namespace qm {

void BuildBootScene(Scene& scene) {
    scene.CreateGameObject("UpdateManager")->AddComponent<UpdateManager>();
}

}  // namespace qm
