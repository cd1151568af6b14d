// How the autopilot picks among the cards of a level-up choice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilot/LevelUpPolicy.h"
#include "framework/XMLManager.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using Names = std::vector<std::string>;

// Each listed name must survive the way through Parse and back. Text that names no policy, the
// empty string included, gives an empty optional and not some default policy.
TEST(LevelUpPolicyTest, PoliciesAreNamedAsOnTheCommandLine) {
    for (std::string_view name : LevelUpPolicy::kNames) {
        const std::optional<LevelUpPolicy> policy = LevelUpPolicy::Parse(name);
        ASSERT_TRUE(policy) << name;
        EXPECT_EQ(policy->name(), name);
    }
    EXPECT_FALSE(LevelUpPolicy::Parse("greedy"));
    EXPECT_FALSE(LevelUpPolicy::Parse(""));
}

TEST(LevelUpPolicyTest, EachPolicyTakesItsCard) {
    // The spell document's numbers are read from the battle's XMLManager.
    testing::HeadlessWorld world;
    world.Create("XMLManager")->AddComponent<XMLManager>();
    struct Case {
        LevelUpPolicy::Kind kind;
        Names offered;
        Names known;
        std::uint32_t draw;
        int taken;
    };
    using K = LevelUpPolicy::Kind;
    // A random draw is scaled over the full 32-bit range, not reduced by remainder: 0x60000000 is
    // 0.375 of the range, and 0.375 × 3 = 1.125 takes card 1, where a remainder by 3 would give 0.
    // The highest draw still stays on the last card. An empty offer answers 0, so that result
    // alone does not prove there is a card to take. When no card stands out for the policy, the
    // first one is taken.
    const Case cases[] = {
        {K::greedyDamage, {"increaseMaxHp", "damageIncrease", "chanceBleeding"}, {}, 0, 1},
        {K::greedyDamage, {"increasedMoveSpeed", "criticalStrikeChance", "attackSpeedIncrease"}, {}, 0, 2},
        // 150 % every 7 s beats 130 % every 8 s; the shield deals nothing.
        {K::greedyDamage, {"shield", "circularKick", "iceBall"}, {}, 0, 1},
        {K::greedyDamage, {"jerk", "acceleration", "shield"}, {}, 0, 0},
        {K::spellsFirst, {"increaseMaxHp", "damageIncrease", "chanceBleeding"}, {}, 0, 0},
        {K::spellsFirst, {"stunShot", "shield", "treatment"}, {}, 0, 2},
        // A spell it knows already gives way to one it does not.
        {K::spellsFirst, {"stunShot", "shield", "treatment"}, {"treatment"}, 0, 1},
        {K::spellsFirst, {"treatment", "shield"}, {"treatment", "shield"}, 0, 0},
        {K::random, {"a", "b", "c"}, {}, 0u, 0},
        {K::random, {"a", "b", "c"}, {}, 0x60000000u, 1},
        {K::random, {"a", "b", "c"}, {}, 0xFFFFFFFFu, 2},
        {K::random, {"a", "b"}, {}, 0xFFFFFFFFu, 1},
        {K::random, {}, {}, 7u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LevelUpPolicy(c.kind).name()) + " " +
                     (c.offered.empty() ? "" : c.offered[0]));
        EXPECT_EQ(LevelUpPolicy(c.kind).Choose(c.offered, c.known, c.draw), c.taken);
    }
}

TEST(LevelUpPolicyTest, DamageFollowsTheSpellDocument) {
    testing::HeadlessWorld world;
    // Asked before the XMLManager exists, and again for the same spell below: a zero given for
    // want of a document must not be remembered once there is one.
    EXPECT_EQ(LevelUpPolicy::DamagePerCooldownSecond("circularKick"), 0.0f) << "no document, no numbers";
    world.Create("XMLManager")->AddComponent<XMLManager>();
    // Percent of damage divided by the cooldown in seconds, about 21.4 here. The next two multiply
    // by 6 first: 25 × 6 / 14 is about 10.7, and 60 × 6 / 16 is 22.5.
    EXPECT_FLOAT_EQ(LevelUpPolicy::DamagePerCooldownSecond("circularKick"), 150.0f / 7.0f);
    EXPECT_FLOAT_EQ(LevelUpPolicy::DamagePerCooldownSecond("poisonAura"), 25.0f * 6.0f / 14.0f);
    EXPECT_FLOAT_EQ(LevelUpPolicy::DamagePerCooldownSecond("berserk"), 60.0f * 6.0f / 16.0f);
    EXPECT_EQ(LevelUpPolicy::DamagePerCooldownSecond("treatment"), 0.0f);
}

}  // namespace
}  // namespace qm
