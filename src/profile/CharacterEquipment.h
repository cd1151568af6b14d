#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "profile/EquipmentType.h"

namespace qm {

/// The outfit of one character model (the player, a bot, the menu's preview,
/// the battle's doll): per part, every model piece the character can show,
/// and the piece last shown. CharacterModel::BuildEquipmentPieces fills the
/// arrays for a model; each piece's object name is what an item's
/// `equipmentModel` names.
class CharacterEquipment : public Component {
public:
    std::vector<Ref<GameObject>> pantsMass;
    std::vector<Ref<GameObject>> armorMass;
    std::vector<Ref<GameObject>> helmeMass;
    std::vector<Ref<GameObject>> weaponsMass;
    Ref<GameObject> selectPants;  ///< may be empty
    Ref<GameObject> selectArmor;
    Ref<GameObject> selectHelme;
    Ref<GameObject> selectWeapons;

    /// Hides the part's current piece, then shows every piece of the part
    /// whose object name is `equipmentName` exactly; the last of them becomes
    /// the selected piece. With no match the part is left bare (the selected
    /// reference still names the piece just hidden). A value outside the four
    /// parts does nothing.
    void ActivEquipmentElement(EquipmentType::EquipmentPart equipmentPart, std::string_view equipmentName);

protected:
    /// The pieces live in the model's own tree: a clone shows its own pieces.
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
