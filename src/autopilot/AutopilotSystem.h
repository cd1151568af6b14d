#pragma once

#include <cstdint>

#include "autopilot/LevelUpPolicy.h"
#include "platform/core/Engine.h"

namespace qm {

/// Puts an autopilot in every battle the run opens (`--autopilot`): when a
/// scene with the battle overlay, a fighter tagged "Player" and a battle
/// manager has loaded, it adds an object with an Autopilot to it, which goes
/// with the scene. In a battle without reinforcements it roams and leaves
/// once nobody is left to find.
class AutopilotSystem : public EngineSystem {
public:
    /// Nobody seen for this long in a battle without reinforcements: leave, seconds.
    static constexpr float kLeaveWhenAloneSeconds = 30.0f;

    /// `fighterLayers`: the physics layers of the fighters' bodies.
    AutopilotSystem(LevelUpPolicy policy, std::uint64_t seed, std::uint32_t fighterLayers);

    /// Adds the autopilot to `scene` when it is a battle with the overlay and the player.
    void OnSceneLoaded(Scene& scene) override;

private:
    LevelUpPolicy policy_;
    std::uint64_t seed_;
    std::uint32_t fighterLayers_;
};

}  // namespace qm
