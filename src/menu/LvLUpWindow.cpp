/*
 * Announces a reached account level together with the pieces it unlocks. PlayerLvlUp activates the
 * window, clears the slots through CloseAllItemsObj, writes the text and then fills slots from the
 * list the equipment window returns for that level. Slots and pictures sit in two vectors matched
 * by index.
 */
#include "menu/LvLUpWindow.h"

#include <string>

#include "localization/Localization.h"
#include "localization/TextFormat.h"
#include "menu/EquipmentWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteManager.h"
#include "profile/EquipmentItem.h"

namespace qm {

void LvLUpWindow::PlayerLvlUp(int lvl) {
    gameObject().SetActive(true);
    // Slots left on from an earlier level would otherwise remain when this one unlocks fewer
    // pieces.
    CloseAllItemsObj();
    if (Text* label = textLvL.Get()) {
        const Localization* texts = Localization::instance();
        const std::string format = texts ? texts->TakeTextLocalization("UI", "LvlUpWindow") : std::string();
        // The colour tags are arguments 1 and 2, so the translation chooses which words they
        // enclose.
        label->SetText(FormatText(format, {std::to_string(lvl), "<color=orange>", "</color>"}));
    }
    const EquipmentWindow* equipment = EquipmentWindow::instance();
    if (!equipment) return;
    const SpriteManager* sprites = SpriteManager::instance();
    const EquipmentList unlocked = equipment->NewAvailableEquipmentItems(lvl);
    // Stops at the shorter of the two lists: five unlocked pieces and three slots show the first
    // three.
    for (std::size_t i = 0; i < unlocked.size() && i < newItemMass.size(); ++i) {
        if (GameObject* slot = newItemMass[i].Get()) slot->SetActive(true);
        // The picture list may be shorter than the slot list; such a slot is still shown, without
        // a new icon.
        Image* image = i < imagesNewItemMass.size() ? imagesNewItemMass[i].Get() : nullptr;
        if (image && sprites)
            image->SetSprite(sprites->TakeSprite(SpriteManager::kIcons, unlocked[i]->spriteItem));
    }
}

void LvLUpWindow::CloseAllItemsObj() {
    for (const Ref<GameObject>& slot : newItemMass) {
        if (GameObject* live = slot.Get()) live->SetActive(false);
    }
}

void LvLUpWindow::OnClone(const CloneMap& map) {
    for (Ref<GameObject>& slot : newItemMass) map.Remap(slot);
    for (Ref<Image>& image : imagesNewItemMass) map.Remap(image);
    map.Remap(textLvL);
}

}  // namespace qm
