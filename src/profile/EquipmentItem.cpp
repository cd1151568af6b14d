#include "profile/EquipmentItem.h"

#include <climits>

#include "profile/PlayerProfile.h"

namespace qm {

float EquipmentItem::ReturnMaxHp(int lvl) const {
    if (lvl <= 0) return startMaxHp;
    return startMaxHp + maxHpPerLvl * static_cast<float>(lvl - 1);
}

float EquipmentItem::ReturnDamage(int lvl) const {
    if (lvl <= 0) return startDamage;
    return startDamage + damagePerLvl * static_cast<float>(lvl - 1);
}

float EquipmentItem::ReturnMaxHp() const { return ReturnMaxHp(ProfileLevel()); }

float EquipmentItem::ReturnDamage() const { return ReturnDamage(ProfileLevel()); }

int EquipmentItem::ReturnUpdatePrice(int lvl) const {
    // Each step is rounded to float on its own, as the price table was tuned with.
    const float levelsAboveFirst = static_cast<float>(static_cast<long long>(lvl) - 1);
    const float growth = levelsAboveFirst * 0.1f + 1.0f;
    const float coins = growth * static_cast<float>(updatePricePerLvl) + static_cast<float>(updatePrice);
    // A cast of a float beyond int's range is undefined; an item upgraded that
    // far simply costs the most coins a balance can hold.
    if (coins >= 2147483648.0f) return INT_MAX;
    if (coins <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(coins);
}

int EquipmentItem::ReturnUpdatePrice() const { return ReturnUpdatePrice(ProfileLevel()); }

int EquipmentItem::ProfileLevel() const {
    const PlayerProfile* profile = PlayerProfile::instance();
    return profile ? profile->ItemLvl(itemId) : 0;
}

}  // namespace qm
