#pragma once

namespace qm {

class CombatUI;
class EndBattleWindow;
class GameObject;

/// Builds the end-of-battle window, hidden, on the overlay's canvas `root`:
/// the title, the coin and experience rewards, the rating row, the kills,
/// the row of learned spells (three slots) and the two mode blocks (the time
/// survived, and the no-reinforcements note). Wires it into a new
/// EndBattleWindow and into `ui` as its `winWindow`.
EndBattleWindow* BuildEndBattleWindow(GameObject& root, CombatUI& ui);

}  // namespace qm
