#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace qm {

class EquipmentItem;
class Image;
class Text;
class Toggle;

/// One element of the equipment window's list: a piece's icon in its rarity
/// frame and, below, what the player has of it — its level when owned, its
/// price when it can be bought, or the rank it needs. Its toggle selects it.
class ItemElement : public Component {
public:
    Ref<Image> itemImage;                                ///< the piece's icon
    Ref<Image> imageRarity;                              ///< the rarity frame
    Ref<Text> itemLvl;                                   ///< the owned level
    Ref<GameObject> lvlObg;                              ///< the level block; shown only for owned pieces
    std::shared_ptr<const EquipmentItem> equipmentItem;  ///< the definition shown; empty until loaded
    Ref<GameObject> coinsLock;                           ///< the price block, for a piece that can be bought
    Ref<Text> coisPrice;                                 ///< the purchase price, coins
    Ref<GameObject> rankLock;  ///< the rank block, for a piece the account level does not allow yet
    Ref<Text> rankNum;         ///< the rank block's text
    Ref<Toggle> toggle;        ///< selects the element

    /// Shows `profile` in the element: icon, frame, and the level, price or rank block.
    void LoadProfile(std::shared_ptr<const EquipmentItem> profile);
    /// Makes this the window's selected element: shows the piece, tries it on and offers its action.
    void SelectItem();
    /// LoadProfile with the element's own definition, then SelectItem.
    void UpdateAllParamItem();
    /// The toggle's change: a toggle coming on selects; one going off does nothing.
    void OnToggleChanged(bool isOn);

protected:
    void OnClone(const CloneMap& map) override;

private:
    void LockCheck(int accountLevel);
};

}  // namespace qm
