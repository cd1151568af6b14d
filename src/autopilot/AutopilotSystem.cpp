/*
 * Gives each loaded scene that holds a battle manager, a combat overlay and an object tagged
 * "Player" its own autopilot, set up with the stored policy, seed and layers.
 */
#include "autopilot/AutopilotSystem.h"

#include "autopilot/Autopilot.h"
#include "battle/BattleSceneManager.h"
#include "overlay/CombatUI.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace qm {

AutopilotSystem::AutopilotSystem(LevelUpPolicy policy, std::uint64_t seed, std::uint32_t fighterLayers)
    : policy_(policy), seed_(seed), fighterLayers_(fighterLayers) {}

void AutopilotSystem::OnSceneLoaded(Scene& scene) {
    const BattleSceneManager* battle = FindObjectOfType<BattleSceneManager>();
    if (!battle || !FindObjectOfType<CombatUI>() || !FindWithTag("Player")) return;
    auto* pilot = scene.CreateGameObject("Autopilot")->AddComponent<Autopilot>();
    pilot->policy = policy_;
    pilot->seed = seed_;
    pilot->fighterLayers = fighterLayers_;
    pilot->roams = battle->typeBattle == BattleSceneManager::battleRoyale;
    // Zero turns leaving off, so only a battle royale pilot gives up after 30 seconds alone.
    pilot->leaveWhenAloneFor = pilot->roams ? kLeaveWhenAloneSeconds : 0.0f;
}

}  // namespace qm
