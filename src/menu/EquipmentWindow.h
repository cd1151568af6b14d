#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "profile/EquipmentCatalogue.h"

namespace qm {

class CharacterEquipment;
class ItemElement;
class RectTransform;
class StartingSceneSoundManager;
class Text;
class Toggle;

/// The menu's equipment window: four tabs, one per part, each listing the
/// part's pieces in id order in a fixed pool of list elements. Selecting an
/// element shows the piece's name and stats, tries it on the preview
/// character and offers buy, upgrade and equip, or nothing. Every purchase,
/// upgrade and equip goes to the profile, which writes the save at once.
///
/// An action that does not fit the selected piece — buying one that is owned
/// or locked, upgrading or equipping one that is not owned, equipping the
/// worn one, paying more coins than the player has — changes nothing and
/// writes nothing, however it was reached.
class EquipmentWindow : public Singleton<EquipmentWindow> {
public:
    EquipmentList helmetList;
    EquipmentList armorList;
    EquipmentList pantsList;
    EquipmentList weaponsList;
    std::vector<Ref<ItemElement>> itemElementMassObj;  ///< the element pool, in display order
    // One stat row each, shown only for a stat the piece gives.
    Ref<GameObject> maxHpObj, damageObj, attackSpeedObj, movementSpeedObj, criticalChanceObj, vampirismObj,
        chanceBleedingObj, chanceDodgeObj, regenerationObj;
    Ref<Text> itemName;
    // The value of each stat row.
    Ref<Text> maxHpText, damageText, attackSpeedText, movementSpeedText, criticalChanceText, vampirismText,
        chanceBleedingText, chanceDodgeText, regenerationText;
    Ref<Toggle> ToggleHelmet;
    Ref<Toggle> ToggleArmor;
    Ref<Toggle> TogglePants;
    Ref<Toggle> ToggleWeapons;
    Ref<RectTransform> transformPosItemList;  ///< the list's content, moved by its scroll container
    Ref<ItemElement> selectItem;              ///< the element selected last; empty until one is
    Ref<GameObject> upgradeButton;
    Ref<GameObject> buyButton;
    Ref<GameObject> equipButton;
    Ref<Text> priceUpgradeText;  ///< the next upgrade's price, coins
    Ref<Text> equipButtonText;   ///< "Equip", or "Equipped" while the selected piece is worn; may be empty
    Ref<CharacterEquipment> characterEquipment;  ///< the preview character's outfit
    Ref<StartingSceneSoundManager> sounds;       ///< plays "Buy" after a purchase or upgrade; may be empty

    /// Loads the four part lists from the catalogue, replacing earlier ones.
    void StartLoadEquipmentItem();
    /// Dresses the preview character in the profile's worn pieces and sets the
    /// profile's four worn references to their definitions.
    void StartEquipmentCharacter();
    /// The tab of `equipmentType` ("helmet", "armor", "pants", "weapons")
    /// changed: coming on it lists the part and selects the worn piece; going
    /// off it puts the worn piece of the part back on the preview.
    void OpenEquipmentList(std::string equipmentType);
    /// Fills the pool from `list`; pieces beyond the pool are not shown.
    void LoadItemList(const EquipmentList& list);
    /// Shows the piece's name and stat rows and tries it on the preview.
    void UpdateItemInfo(const EquipmentItem& item);
    /// "upgrade", "buy" or "close": which action buttons show.
    void UpdateStateInteractionWithSubject(const std::string& state);
    /// Buys the selected piece for its price.
    void BuyItem();
    /// Raises the selected owned piece by one level for its upgrade price.
    void UpdateItem();
    /// Wears the selected owned piece and saves it as worn.
    void EquipItem();
    /// Puts the four worn pieces back on the preview (undoes try-ons).
    void DropArmorOnDressed();
    /// The definition with `_itemId` (helmets, then armour, trousers, weapons), or nullptr.
    std::shared_ptr<const EquipmentItem> ReturnItemProfile(int _itemId) const;
    /// Every piece whose unlock rank is `lvl`: helmets, armour, trousers, weapons, each in id order.
    EquipmentList NewAvailableEquipmentItems(int lvl) const;

    /// Whether `item` is the profile's worn piece of its part.
    bool IsEquipped(const EquipmentItem& item) const;
    /// Makes the equip button operable or not (and labels it).
    void SetEquipInteractable(bool interactable);

protected:
    void Start() override;
    void OnClone(const CloneMap& map) override;

private:
    const EquipmentList& ListOf(EquipmentType::EquipmentPart part) const;
    Toggle* TabOf(EquipmentType::EquipmentPart part) const;
    void PlayPurchaseSound();
};

}  // namespace qm
