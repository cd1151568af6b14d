#pragma once

#include <optional>

#include "battle/BattleSceneManager.h"
#include "platform/math/Vector3.h"

namespace qm {

class Scene;

/// The game's battle: the arena with its spawn points, the player's fighter
/// under the battle camera (CameraFollow), the doll on the centre block wearing the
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
    /// The camera looks down at this pitch, degrees, facing north: the
    /// fighters' overhead panels are held at it, so they face the camera.
    static constexpr float kCameraPitch = 60.0f;
    /// The camera's distance from the point it centres on, units: about
    /// 14 units of floor across the picture's middle, a bot coming at the
    /// player is in view a few seconds before it arrives.
    static constexpr float kCameraDistance = 11.0f;
    /// That point's height above the player's feet, units (about the chest).
    static constexpr float kCameraFocusHeight = 1.0f;

    /// The camera's place relative to the player's feet, from the three above.
    static Vector3 CameraOffset();
};

/// How the battle scene is built.
struct BattleSceneOptions {
    /// The battle's mode; none: the mode last chosen on the menu's mode screen.
    std::optional<BattleSceneManager::TypeBattle> mode;
};

/// Builds the battle scene in `mode`.
void BuildBattleScene(Scene& scene, BattleSceneManager::TypeBattle mode);
void BuildBattleScene(Scene& scene, const BattleSceneOptions& options);

/// Registers (or replaces) "battle_scene" so that it is built in `mode`.
void RegisterBattleScene(BattleSceneManager::TypeBattle mode);
/// Registers (or replaces) "battle_scene" with `options`; without a mode it is
/// built in the mode last chosen on the menu's mode screen, read each time
/// the scene is built.
void RegisterBattleScene(const BattleSceneOptions& options = {});

}  // namespace qm
