/*
 * Switches the visible piece of one equipment part on a character model. The switch picks the
 * part's piece list and its selected reference, and the code after it serves all four parts
 * through these two pointers.
 */
#include "profile/CharacterEquipment.h"

namespace qm {

void CharacterEquipment::ActivEquipmentElement(EquipmentType::EquipmentPart equipmentPart,
                                               std::string_view equipmentName) {
    std::vector<Ref<GameObject>>* pieces = nullptr;
    Ref<GameObject>* selected = nullptr;
    switch (equipmentPart) {
        case EquipmentType::EquipmentPart::helmet:
            pieces = &helmeMass;
            selected = &selectHelme;
            break;
        case EquipmentType::EquipmentPart::armor:
            pieces = &armorMass;
            selected = &selectArmor;
            break;
        case EquipmentType::EquipmentPart::pants:
            pieces = &pantsMass;
            selected = &selectPants;
            break;
        case EquipmentType::EquipmentPart::weapons:
            pieces = &weaponsMass;
            selected = &selectWeapons;
            break;
    }
    if (!pieces) return;

    // Hiding comes before showing: in the opposite order, choosing the piece already worn would
    // leave it hidden.
    if (GameObject* current = selected->Get()) current->SetActive(false);
    for (const Ref<GameObject>& piece : *pieces) {
        GameObject* object = piece.Get();
        if (!object || object->name() != equipmentName) continue;
        object->SetActive(true);
        *selected = piece;
    }
}

// Lists and selected references must both be remapped; a selected reference left behind would make
// the clone's next change hide a piece of the original.
void CharacterEquipment::OnClone(const CloneMap& map) {
    for (auto* pieces : {&pantsMass, &armorMass, &helmeMass, &weaponsMass}) {
        for (Ref<GameObject>& piece : *pieces) map.Remap(piece);
    }
    for (Ref<GameObject>* selected : {&selectPants, &selectArmor, &selectHelme, &selectWeapons})
        map.Remap(*selected);
}

}  // namespace qm
