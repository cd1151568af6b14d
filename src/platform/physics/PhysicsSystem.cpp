/*
 * Passes each fixed step on to the loaded scenes, skipping those without a PhysicsWorld; without a
 * current engine nothing happens.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace qm {

void PhysicsSystem::OnFixedStep(float stepSeconds) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (Scene* scene : engine->loadedScenes()) {
        if (PhysicsWorld* world = scene->FindService<PhysicsWorld>()) world->Step(stepSeconds);
    }
}

}  // namespace qm
