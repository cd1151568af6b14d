/*
 * Routes static calls to the physics worlds of the running engine. Sphere queries and
 * SyncTransforms visit every loaded scene that has a world, while gravity concerns the active
 * scene alone. With no current engine, queries find nothing and SyncTransforms does nothing.
 */
#include "platform/physics/Physics.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace qm {

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                   std::uint32_t layerMask, QueryTriggers triggers) {
    // Cleared before the checks, so an early return never leaves the previous query's colliders
    // behind.
    results.clear();
    // Written as a negation so that NaN is rejected too; radius < 0 would let it through.
    if (!(radius >= 0.0f)) {
        Log::Error("Physics.OverlapSphere: radius " + std::to_string(radius) + " must be 0 or more");
        return 0;
    }
    Engine* engine = Engine::Current();
    if (!engine) return 0;
    for (Scene* scene : engine->loadedScenes()) {
        if (const PhysicsWorld* world = scene->FindService<PhysicsWorld>()) {
            world->OverlapSphere(center, radius, layerMask, triggers, results);
        }
    }
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> results;
    OverlapSphereNonAlloc(center, radius, results, layerMask, triggers);
    return results;
}

bool Physics::SphereTouches(const Collider& collider, Vector3 center, float radius, std::uint32_t layerMask,
                            QueryTriggers triggers) {
    // Only the collider's own world is asked; a collider in no world touches nothing.
    const PhysicsWorld* world = collider.world_;
    return world && world->SphereTouches(collider, center, radius, layerMask, triggers);
}

void Physics::SyncTransforms() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (Scene* scene : engine->loadedScenes()) {
        if (PhysicsWorld* world = scene->FindService<PhysicsWorld>()) world->SyncTransforms();
    }
}

Vector3 Physics::gravity() {
    Engine* engine = Engine::Current();
    Scene* scene = engine ? engine->activeScene() : nullptr;
    // Without an active scene the caller still gets a usable default of 9.81 downwards.
    return scene ? scene->Service<PhysicsWorld>().gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(Vector3 value) {
    Engine* engine = Engine::Current();
    Scene* scene = engine ? engine->activeScene() : nullptr;
    // Gravity is held by a scene's world, so with no active scene the value is dropped, not kept
    // for a later one.
    if (!scene) {
        Log::Error("Physics.SetGravity: no scene is loaded");
        return;
    }
    scene->Service<PhysicsWorld>().SetGravity(value);
}

}  // namespace qm
