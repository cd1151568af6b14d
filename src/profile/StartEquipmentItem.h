#pragma once

#include "platform/core/Component.h"
#include "profile/EquipmentCatalogue.h"

namespace qm {

class CharacterEquipment;

/// The battle scene's copy of the catalogue: the four part lists (sorted by
/// itemId) that the battle dresses the player from and picks bot outfits from.
class StartEquipmentItem : public Component {
public:
    EquipmentList helmetList;
    EquipmentList armorList;
    EquipmentList pantsList;
    EquipmentList weaponsList;

    /// Loads the four lists from content, replacing any earlier ones.
    void StartLoadEquipmentItem();

    /// Resolves the profile's four worn ids to definitions, sets the profile's
    /// currentHelmet, currentArmor, currentPants and currentWeapons to them and
    /// shows the pieces on `characterEquipment`. An
    /// id with no definition leaves that reference and model part as they
    /// were. Without a profile (logged) nothing happens.
    void StartEquipmentPlayerCharacter(CharacterEquipment& characterEquipment);
};

}  // namespace qm
