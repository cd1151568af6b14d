#pragma once

#include <string>

#include "profile/EquipmentType.h"
#include "profile/Lock.h"
#include "profile/Rarity.h"

namespace qm {

/// One piece of the equipment catalogue, read from content/Item/<Part>/<id>.json
/// (see EquipmentCatalogue). A definition is read-only data shared by every
/// list that holds it and by the profile's equipped references; nothing
/// changes it once it is loaded.
///
/// Only hit points and damage grow with the item's level; the other stats are
/// the same at every level. Stats are 32-bit floats, prices whole coins.
class EquipmentItem {
public:
    int itemId = 0;          ///< unique over the catalogue, 0..99: index into the profile's level table
    std::string spriteItem;  ///< sprite name in the "Icons" atlas
    EquipmentType::EquipmentPart equipmentPart = EquipmentType::EquipmentPart::helmet;
    Rarity::RarityType rarityType = Rarity::RarityType::normal;
    float startMaxHp = 0.0f;      ///< hit points at level 1
    float startDamage = 0.0f;     ///< damage at level 1
    float movementSpeed = 0.0f;   ///< units per second
    float attackSpeed = 0.0f;     ///< factor of the attack animation's speed
    float criticalChance = 0.0f;  ///< percent points
    float vampirism = 0.0f;       ///< percent of dealt damage healed
    float chanceBleeding = 0.0f;  ///< percent points
    float chanceDodge = 0.0f;     ///< percent points
    float regeneration = 0.0f;    ///< hit points per regeneration step
    float maxHpPerLvl = 0.0f;     ///< hit points added per level above 1
    float damagePerLvl = 0.0f;    ///< damage added per level above 1
    Lock::LockType lockType = Lock::LockType::rank;
    int lockId = 0;              ///< account level from which the piece can be bought
    int price = 0;               ///< purchase price, coins
    int updatePrice = 0;         ///< fixed part of the upgrade price, coins
    int updatePricePerLvl = 0;   ///< level-dependent part of the upgrade price, coins
    std::string equipmentModel;  ///< name of the model piece that shows the item (CharacterModel)

    /// Hit points at item level `lvl`; levels 0 and below give the level-1 value.
    float ReturnMaxHp(int lvl) const;
    /// Damage at item level `lvl`; levels 0 and below give the level-1 value.
    float ReturnDamage(int lvl) const;
    /// The same at the profile's level of this item (a piece not owned reports
    /// its level-1 values, as does every piece when no profile is loaded).
    float ReturnMaxHp() const;
    float ReturnDamage() const;

    /// Coins to raise the item from level `lvl` to `lvl` + 1:
    /// ((lvl − 1) × 0.1 + 1) × updatePricePerLvl + updatePrice, in 32-bit
    /// floats, truncated toward zero (and held at the int range).
    int ReturnUpdatePrice(int lvl) const;
    /// The same at the profile's level of this item.
    int ReturnUpdatePrice() const;

private:
    /// The profile's level of this item; 0 without a profile.
    int ProfileLevel() const;
};

}  // namespace qm
