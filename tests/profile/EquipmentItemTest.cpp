/*
 * Checks how an equipment piece's hit points, damage and upgrade price follow from its level. The
 * first two tests pass the level in; the last omits it, so the item's own id is looked up in the
 * live profile. Growing() supplies stats that are exact in binary, which lets floats be compared
 * with EXPECT_EQ.
 */
#include "profile/EquipmentItem.h"

#include <gtest/gtest.h>

#include <climits>

#include "ProfileTestSupport.h"

namespace qm::test {
namespace {

EquipmentItem Growing() {
    EquipmentItem item;
    item.itemId = 7;
    item.startMaxHp = 40.0f;
    item.maxHpPerLvl = 4.5f;
    item.startDamage = 10.0f;
    item.damagePerLvl = 1.25f;
    return item;
}

TEST(EquipmentItemTest, HitPointsAndDamageGrowFromLevelOne) {
    const EquipmentItem item = Growing();
    // Growth counts from level 1, so level 3 gives 40 + 2 × 4.5 = 49 hit points; lower levels,
    // even INT_MIN, are held at the level-1 values.
    const struct {
        int lvl;
        float hp, damage;
    } cases[] = {
        {INT_MIN, 40.0f, 10.0f}, {-1, 40.0f, 10.0f}, {0, 40.0f, 10.0f},
        {1, 40.0f, 10.0f},       {2, 44.5f, 11.25f}, {3, 49.0f, 12.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lvl);
        EXPECT_EQ(item.ReturnMaxHp(c.lvl), c.hp);
        EXPECT_EQ(item.ReturnDamage(c.lvl), c.damage);
    }
}

TEST(EquipmentItemTest, UpgradePriceIsComputedInFloatsAndTruncated) {
    // The price is updatePrice + ((lvl - 1) × 0.1 + 1) × updatePricePerLvl: level 5 gives 50 + 1.4
    // × 100 = 190. Level 0 is not raised to 1 here, so its factor is 0.9.
    const struct {
        int updatePrice, updatePricePerLvl, lvl, expected;
    } cases[] = {
        {50, 100, 1, 150},
        {50, 100, 2, 160},
        {50, 100, 5, 190},
        {50, 100, 11, 250},
        {50, 100, 0, 140},  // not owned: the formula as it stands
        // Here 32-bit arithmetic and doubles part ways: (11 × 0.1f + 1) × 30 is
        // 62.9999962 in floats (62 coins) but 63 in doubles; the other way round below.
        {0, 30, 12, 62},
        {0, 45, 5, 63},
        {0, 2000000000, 1000, INT_MAX},  // far beyond any balance: held, not undefined
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.updatePrice) + " + " + std::to_string(c.updatePricePerLvl) +
                     " at level " + std::to_string(c.lvl));
        EquipmentItem item;
        item.updatePrice = c.updatePrice;
        item.updatePricePerLvl = c.updatePricePerLvl;
        EXPECT_EQ(item.ReturnUpdatePrice(c.lvl), c.expected);
    }
}

using EquipmentItemProfileTest = ProfileTest;

TEST_F(EquipmentItemProfileTest, WithoutALevelTheProfilesLevelIsUsed) {
    EquipmentItem item = Growing();
    item.updatePrice = 50;
    item.updatePricePerLvl = 100;

    Log::Clear();
    EXPECT_EQ(item.ReturnMaxHp(), 40.0f) << "no profile: level-1 values";
    EXPECT_TRUE(Log::Contains("Can't find PlayerProfile!"));

    PlayerProfile* profile = CreateProfile();
    EXPECT_EQ(item.ReturnMaxHp(), 40.0f) << "not owned: level-1 values";
    EXPECT_EQ(item.ReturnDamage(), 10.0f);
    // Three calls take item 7 from level 0 to 3, so the price below is 50 + 1.2 × 100 = 170.
    for (int i = 0; i < 3; ++i) profile->UpdateItemLvl(7);
    EXPECT_EQ(item.ReturnMaxHp(), 49.0f);
    EXPECT_EQ(item.ReturnDamage(), 12.5f);
    EXPECT_EQ(item.ReturnUpdatePrice(), 170);
}

}  // namespace
}  // namespace qm::test
