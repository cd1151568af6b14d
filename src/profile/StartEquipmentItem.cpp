/*
 * Loads the equipment lists of a battle and puts the profile's worn pieces on a character.
 * StartLoadEquipmentItem has to run first: with empty lists no id matches, and dressing changes
 * nothing.
 */
#include "profile/StartEquipmentItem.h"

#include "profile/CharacterEquipment.h"
#include "profile/PlayerProfile.h"

namespace qm {

void StartEquipmentItem::StartLoadEquipmentItem() {
    helmetList = EquipmentCatalogue::LoadPart(EquipmentType::EquipmentPart::helmet);
    armorList = EquipmentCatalogue::LoadPart(EquipmentType::EquipmentPart::armor);
    pantsList = EquipmentCatalogue::LoadPart(EquipmentType::EquipmentPart::pants);
    weaponsList = EquipmentCatalogue::LoadPart(EquipmentType::EquipmentPart::weapons);
}

void StartEquipmentItem::StartEquipmentPlayerCharacter(CharacterEquipment& characterEquipment) {
    PlayerProfile* profile = PlayerProfile::instance();
    if (!profile) return;

    // Ties a body part to its list, the worn id and the profile field to set. `current` is a
    // reference, so assigning through a const Slot writes into the profile itself.
    struct Slot {
        EquipmentType::EquipmentPart part;
        const EquipmentList& list;
        int wornId;
        std::shared_ptr<const EquipmentItem>& current;
    };
    const Slot slots[] = {
        {EquipmentType::EquipmentPart::helmet, helmetList, profile->equipmentHelmet, profile->currentHelmet},
        {EquipmentType::EquipmentPart::armor, armorList, profile->equipmentArmor, profile->currentArmor},
        {EquipmentType::EquipmentPart::pants, pantsList, profile->equipmentPants, profile->currentPants},
        {EquipmentType::EquipmentPart::weapons, weaponsList, profile->equipmentWeapons,
         profile->currentWeapons},
    };
    for (const Slot& slot : slots) {
        for (const auto& item : slot.list) {
            // The scan runs on after a match, so if two definitions share an id the later one in
            // the list is the one that stays.
            if (item->itemId != slot.wornId) continue;
            slot.current = item;
            characterEquipment.ActivEquipmentElement(slot.part, item->equipmentModel);
        }
    }
}

}  // namespace qm
