/*
 * Adds the three simulation systems to the given engine in a fixed order: physics first, then
 * navigation, then animation.
 */
#include "scenes/GameSystems.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace qm {

void AddSimulationSystems(Engine& engine) {
    engine.AddSystem<PhysicsSystem>();
    engine.AddSystem<NavigationSystem>();
    engine.AddSystem<AnimationSystem>();
}

}  // namespace qm
