#pragma once

#include "platform/core/Engine.h"

namespace qm {

/// Steps the physics world of every loaded scene once per fixed step of the
/// frame (0.02 s each). Installed once per engine:
/// `engine.AddSystem<PhysicsSystem>()`. Without it colliders still answer
/// queries, but bodies never move and no trigger contact is reported.
class PhysicsSystem : public EngineSystem {
public:
    void OnFixedStep(float stepSeconds) override;
};

}  // namespace qm
