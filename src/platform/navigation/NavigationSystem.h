#pragma once

#include "platform/core/Engine.h"

namespace qm {

/// Moves the agents of every loaded scene's crowd once per frame, by the
/// frame time, in the animation step (after every Update, so destinations set
/// this frame are followed this frame, and before LateUpdate and drawing).
/// Installed once per engine: `engine.AddSystem<NavigationSystem>()`.
class NavigationSystem : public EngineSystem {
public:
    void OnAnimate(float deltaSeconds) override;
};

}  // namespace qm
