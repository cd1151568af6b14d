#pragma once

namespace qm {

class CharacterStats;
class CombatUI;
class LvlUpUpgradManager;
class Scene;

/// Builds the player's battle overlay on a new screen canvas: the joystick
/// and the attack button, the level badge with the experience bar, the kill
/// and coin counts, the kill feed's container, the three spell buttons
/// (hidden until learned, each with its cooldown overlay and key hint) and
/// the level-up choice panel (hidden) with its three buttons. Wires the
/// widgets into a new CombatUI, and the choice and spell buttons into
/// `choices` (their presses call ChooseGain and UseSpell).
CombatUI* BuildBattleOverlay(Scene& scene, CharacterStats& player, LvlUpUpgradManager& choices);

}  // namespace qm
