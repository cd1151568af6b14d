/*
 * Pins the numbers and names of the spell and upgrade enumerations in both directions. Each test
 * walks a literal table, asking Name for the text of a number and Parse for the number of a text.
 * Numbers just outside the tables must give an empty name.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "framework/Spells.h"
#include "framework/Upgrads.h"

namespace qm {
namespace {

// The numbers are what the spell document, the icons, the localization keys
// and the sound clips are keyed by: a value that moves breaks all of them.
TEST(Enumerations, EverySpellTypeHasItsNumberAndName) {
    const std::pair<int, std::string_view> expected[] = {
        {0, "stunShot"},         {1, "jerk"},          {2, "shield"},        {3, "poisonAura"},
        {4, "vampireBlow"},      {5, "berserk"},       {6, "iceBall"},       {7, "frostExplosion"},
        {8, "iceStorm"},         {9, "bloodySphere"},  {10, "acceleration"}, {11, "deafeningWave"},
        {12, "powerWave"},       {13, "fieryLunge"},   {14, "deathBlow"},    {15, "treatment"},
        {16, "invulnerability"}, {17, "circularKick"},
    };
    // Adding an enumerator and raising kCount fails here until the table gets its row, so no value
    // goes unchecked.
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(Spells::kCount));
    for (const auto& [value, name] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Spells::Name(static_cast<Spells::SpellType>(value)), name);
        // An ASSERT, because the next line dereferences the optional, which must not be empty.
        ASSERT_TRUE(Spells::Parse(name).has_value());
        EXPECT_EQ(static_cast<int>(*Spells::Parse(name)), value);
    }
    // The 18 values run from 0 to 17, so 18 is the first number past the end.
    EXPECT_EQ(Spells::Name(static_cast<Spells::SpellType>(18)), "");
    EXPECT_FALSE(Spells::Parse("Healing").has_value()) << "the class name is not a value name";
}

TEST(Enumerations, EveryUpgradTypeHasItsNumberAndName) {
    const std::pair<int, std::string_view> expected[] = {
        {0, "chanceBleeding"},          {1, "criticalStrikeChance"}, {2, "damageIncrease"},
        {3, "attackSpeedIncrease"},     {4, "increasedMoveSpeed"},   {5, "increaseMaxHp"},
        {6, "increaseVampirismEffect"},
    };
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(Upgrads::kCount));
    for (const auto& [value, name] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Upgrads::Name(static_cast<Upgrads::UpgradType>(value)), name);
        // A name that does not parse becomes -1, a number no row has, so it shows up as a mismatch
        // and no empty optional is dereferenced.
        EXPECT_EQ(static_cast<int>(Upgrads::Parse(name).value_or(Upgrads::UpgradType{-1})), value);
    }
    EXPECT_EQ(Upgrads::Name(static_cast<Upgrads::UpgradType>(-1)), "");
}

}  // namespace
}  // namespace qm
