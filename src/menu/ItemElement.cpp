/*
 * Fills one entry of the equipment list from an item definition and the player's profile, and
 * reports the entry to the equipment window when it is picked. LoadProfile stores the definition
 * that the other methods read, so it has to run first. The owned level decides the display, with 0
 * meaning not owned, and only then does LockCheck choose between price and rank. SelectItem
 * repeats the level and rank tests to tell the window which action to offer.
 */
#include "menu/ItemElement.h"

#include <string>

#include "localization/Localization.h"
#include "localization/TextFormat.h"
#include "menu/EquipmentWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "presentation/SpriteManager.h"
#include "profile/EquipmentItem.h"
#include "profile/PlayerProfile.h"

namespace qm {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* live = object.Get()) live->SetActive(shown);
}

void SetLabel(const Ref<Text>& label, std::string text) {
    if (Text* live = label.Get()) live->SetText(std::move(text));
}

}  // namespace

void ItemElement::LoadProfile(std::shared_ptr<const EquipmentItem> profile) {
    // A null definition leaves the entry as it was, with its earlier piece still shown.
    if (!profile) return;
    equipmentItem = std::move(profile);
    const SpriteManager* sprites = SpriteManager::instance();
    if (Image* icon = itemImage.Get(); icon && sprites)
        icon->SetSprite(sprites->TakeSprite(SpriteManager::kIcons, equipmentItem->spriteItem));

    const PlayerProfile* player = PlayerProfile::instance();
    const int level = player ? player->ItemLvl(equipmentItem->itemId) : 0;
    SetLabel(itemLvl, std::to_string(level));
    if (Image* frame = imageRarity.Get(); frame && sprites) {
        frame->SetSprite(sprites->TakeSprite(
            SpriteManager::kGui, "rarity_" + std::string(Rarity::Name(equipmentItem->rarityType))));
    }
    if (level != 0) {
        Show(coinsLock, false);
        Show(rankLock, false);
        Show(lvlObg, true);
    } else {
        // Without a profile the rank counts as 0, so a piece with a lockId above 0 shows its rank
        // block.
        LockCheck(player ? player->accountLevel : 0);
        Show(lvlObg, false);
    }
}

// Reads equipmentItem without a test, so it must be set before the call, as LoadProfile does.
void ItemElement::LockCheck(int accountLevel) {
    // Both blocks are hidden first, so an entry that is filled again shows just one of them.
    Show(coinsLock, false);
    Show(rankLock, false);
    // Reaching the rank is enough: with lockId 5, account level 5 shows the price and level 4 the
    // rank block.
    if (accountLevel >= equipmentItem->lockId) {
        Show(coinsLock, true);
        SetLabel(coisPrice, std::to_string(equipmentItem->price));
        return;
    }
    Show(rankLock, true);
    const Localization* texts = Localization::instance();
    const std::string format = texts ? texts->TakeTextLocalization("UI", "RankLock") : std::string();
    // The line break is argument 0 and the rank argument 1, so the translated text decides where
    // each goes.
    SetLabel(rankNum, FormatText(format, {"\r\n", std::to_string(equipmentItem->lockId)}));
}

void ItemElement::SelectItem() {
    EquipmentWindow* window = EquipmentWindow::instance();
    if (!window || !equipmentItem) return;
    window->selectItem = this;
    window->UpdateItemInfo(*equipmentItem);
    const PlayerProfile* player = PlayerProfile::instance();
    // Without a profile the piece's details are already shown, but the offered action stays as it
    // was.
    if (!player) return;
    if (player->ItemLvl(equipmentItem->itemId) != 0) {
        window->UpdateStateInteractionWithSubject("upgrade");
        window->SetEquipInteractable(!window->IsEquipped(*equipmentItem));
    } else {
        window->UpdateStateInteractionWithSubject(player->accountLevel >= equipmentItem->lockId ? "buy"
                                                                                                : "close");
    }
}

void ItemElement::UpdateAllParamItem() {
    // The pointer is copied into the parameter, so LoadProfile can move it back into the same
    // field. With an empty field both calls return without effect.
    LoadProfile(equipmentItem);
    SelectItem();
}

void ItemElement::OnToggleChanged(bool isOn) {
    if (isOn) SelectItem();
}

void ItemElement::OnClone(const CloneMap& map) {
    map.Remap(itemImage);
    map.Remap(imageRarity);
    map.Remap(itemLvl);
    map.Remap(lvlObg);
    map.Remap(coinsLock);
    map.Remap(coisPrice);
    map.Remap(rankLock);
    map.Remap(rankNum);
    map.Remap(toggle);
}

}  // namespace qm
