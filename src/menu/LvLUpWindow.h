#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace qm {

class Image;
class Text;

/// The menu's account level-up window: the new rank in the "LvlUpWindow"
/// announcement and the pieces that rank unlocks, one slot each. Closing it
/// goes through StartingSceneUI::PlayerLvlUpActiv(false), which applies a
/// further pending rank, so ranks gained at once show one window at a time.
class LvLUpWindow : public Component {
public:
    std::vector<Ref<GameObject>> newItemMass;   ///< the item slots
    std::vector<Ref<Image>> imagesNewItemMass;  ///< entry i: the picture of slot i
    Ref<Text> textLvL;                          ///< the announcement

    /// Opens the window for account level `lvl`: the announcement, then a
    /// slot with its icon for each piece unlocked at `lvl` (pieces beyond the
    /// slots are not shown).
    void PlayerLvlUp(int lvl);
    /// Hides every item slot.
    void CloseAllItemsObj();

protected:
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
