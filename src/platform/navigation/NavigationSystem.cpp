/*
 * Steps the crowds of the current engine's loaded scenes by the frame time, passing over scenes
 * without a NavMesh.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"

namespace qm {

void NavigationSystem::OnAnimate(float deltaSeconds) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (Scene* scene : engine->loadedScenes()) {
        if (NavMesh* mesh = scene->FindService<NavMesh>()) mesh->UpdateCrowd(deltaSeconds);
    }
}

}  // namespace qm
