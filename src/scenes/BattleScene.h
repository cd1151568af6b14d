#pragma once

#include <optional>

#include "battle/BattleSceneManager.h"

namespace qm {

class Scene;

/// The game's battle: the arena with its spawn points, the player's fighter
/// under the follow camera, the doll on the centre block wearing the
/// player's outfit, the battle's music, the overlay (joystick, attack and
/// spell buttons, level-up choices) with the end-of-battle window, and the
/// battle manager that sets it all up from the profile and sends in the bots.
inline constexpr const char* kBattleScene = "battle_scene";

/// The scene data of a battle, chosen for a fair three-minute fight for a
/// new account (docs/battle.md says why).
struct BattleSceneData {
    /// Fighters at the start, the player included: in the endless mode the
    /// player and two bots, each replaced when it falls; without
    /// reinforcements a fighter at every one of the arena's ten spawn points.
    static constexpr int kMaxEnemyDeadly = 3;
    static constexpr int kMaxEnemyRoyale = 10;
    /// Bots swing at a target this close, centre to centre, units.
    static constexpr float kAttackDistance = 1.0f;
    /// A bot's first path request comes on its first tick, seconds.
    static constexpr float kFirstPathInterval = 0.0f;
    /// Experience a bot's killer receives.
    static constexpr int kBotExpForKilling = 60;
    /// The bots' navigation agents: other agents keep this far away, units;
    /// below half the attack distance so two bots can close to a swing.
    static constexpr float kBotAgentRadius = 0.4f;
    /// A walking bot stops this far short of its target's position, units.
    static constexpr float kBotStoppingDistance = 0.8f;
};

/// Builds the battle scene in `mode`.
void BuildBattleScene(Scene& scene, BattleSceneManager::TypeBattle mode);

/// Registers (or replaces) "battle_scene": built in `mode` when one is given
/// (the command line's choice), otherwise in the mode last chosen on the
/// menu's mode screen, read each time the scene is built.
void RegisterBattleScene(std::optional<BattleSceneManager::TypeBattle> mode = std::nullopt);

}  // namespace qm
