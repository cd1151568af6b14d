/*
 * Runs the freeze, stun and bleeding components in a stepped world and checks what they do to a
 * fighter while active and what they leave behind. A test attaches an effect, may set its timer or
 * parameters before the first step, then advances time and reads the stats, the animator and the
 * component list. Time checks stand a little before and a little after the expected end, so a few
 * frames of drift do not matter.
 */
#include "CombatFixture.h"
#include "combat/BleedingEffect.h"
#include "combat/FreezingEffect.h"
#include "combat/StunEffect.h"

namespace qm::testing {
namespace {

class StatusEffectsTest : public CombatTest {};

TEST_F(StatusEffectsTest, AFreezeTakesNinetyPercentOfTheSpeedForThreeSecondsAndGivesItBack) {
    CharacterStats* fighter = Fighter("Fighter");
    fighter->gameObject().AddComponent<FreezingEffect>();
    world.Step();
    EXPECT_FLOAT_EQ(fighter->movementSpeed, 0.5f);
    world.StepSeconds(2.9f);
    EXPECT_FLOAT_EQ(fighter->movementSpeed, 0.5f);
    world.StepSeconds(0.2f);
    EXPECT_EQ(fighter->movementSpeed, 5.0f);
    EXPECT_EQ(fighter->gameObject().GetComponent<FreezingEffect>(), nullptr);
}

TEST_F(StatusEffectsTest, TwoFreezesStackToNinetyNinePercentAndEachGivesBackWhatItTook) {
    CharacterStats* fighter = Fighter("Fighter", {}, 0.0f, [](CharacterStats& s) { s.movementSpeed = 6.0f; });
    fighter->gameObject().AddComponent<FreezingEffect>()->SetTimer(1.0f);
    world.Step();
    fighter->gameObject().AddComponent<FreezingEffect>();  // the default 3 s
    world.Step();
    // 6.0 loses 5.4 to the first freeze, leaving 0.6; the second takes 90% of that, 0.54, leaving
    // 0.06. The order of the steps matters, since the second freeze must see the already reduced
    // speed.
    EXPECT_NEAR(fighter->movementSpeed, 0.06f, 1e-5f);

    world.StepSeconds(1.2f);  // the short one ends first, giving back its 5.4
    EXPECT_NEAR(fighter->movementSpeed, 5.46f, 1e-5f);
    // The long freeze returns only its own 0.54, so 5.46 goes back to 6.0.
    world.StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(fighter->movementSpeed, 6.0f);
    EXPECT_TRUE(fighter->gameObject().GetComponents<FreezingEffect>().empty());
}

TEST_F(StatusEffectsTest, ARunningFreezeTimerCanBeRewritten) {
    CharacterStats* fighter = Fighter("Fighter");
    auto* freeze = fighter->gameObject().AddComponent<FreezingEffect>();
    world.StepSeconds(2.5f);
    // The timer holds the time left. Without the rewrite the freeze would end 0.5 s from here, so
    // still being slow after 0.9 s proves that the new value counts.
    freeze->timer = 1.0f;  // the ice storm on a fighter already frozen
    world.StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(fighter->movementSpeed, 0.5f);
    world.StepSeconds(0.2f);
    EXPECT_EQ(fighter->movementSpeed, 5.0f);
}

TEST_F(StatusEffectsTest, AStunBlocksAttacksForItsTimeThenClearsItself) {
    CharacterStats* attacker = Fighter("Attacker");
    CharacterStats* target = Fighter("Target", {0.0f, 0.0f, 1.0f});
    auto* animator = attacker->gameObject().GetComponent<Animator>();
    attacker->gameObject().AddComponent<StunEffect>()->StartEffectParam(2.0f);
    world.Step(2);
    EXPECT_TRUE(attacker->stun);
    EXPECT_TRUE(animator->GetBool("IsStunned"));
    EXPECT_EQ(animator->currentStateName(), "Stunned");

    attacker->StartAttackAnimation();
    // One second is ample for a swing to land: the same attack at the end of this test does its
    // damage within 0.5 s.
    world.StepSeconds(1.0f);
    EXPECT_EQ(target->currentHp, 100.0f) << "a stunned fighter does not swing";

    world.StepSeconds(1.1f);
    EXPECT_FALSE(attacker->stun);
    EXPECT_FALSE(animator->GetBool("IsStunned"));
    EXPECT_EQ(attacker->gameObject().GetComponent<StunEffect>(), nullptr);
    world.Step();
    EXPECT_EQ(animator->currentStateName(), "Idle");

    attacker->StartAttackAnimation();
    world.StepSeconds(0.5f);
    EXPECT_EQ(target->currentHp, 90.0f);
}

TEST_F(StatusEffectsTest, OverlappingStunsEndWithTheFirst) {
    CharacterStats* fighter = Fighter("Fighter");
    fighter->gameObject().AddComponent<StunEffect>()->StartEffectParam(1.0f);
    fighter->gameObject().AddComponent<StunEffect>();  // 3 s
    // The stun flag is not counted per effect: the 1 s stun clears it on ending, although the 3 s
    // one is still attached.
    world.StepSeconds(1.2f);
    EXPECT_FALSE(fighter->stun);
    EXPECT_EQ(fighter->gameObject().GetComponents<StunEffect>().size(), 1u);
    world.StepSeconds(2.0f);
    EXPECT_TRUE(fighter->gameObject().GetComponents<StunEffect>().empty());
}

TEST_F(StatusEffectsTest, EffectsKeepRunningOnTheDeadWhoIgnoreTheirBleeding) {
    CharacterStats* attacker = Fighter("Attacker");
    CharacterStats* player = Fighter("Player", {}, 0.0f, [](CharacterStats& s) { s.isPlayer = true; });
    player->TakeDamage(Blow(attacker, 10.0f, true));
    player->gameObject().AddComponent<FreezingEffect>();
    world.Step();
    // 10 and 90 damage use up the 100 health, so the fighter dies with the freeze still running.
    player->TakeDamage(Blow(attacker, 90.0f));
    ASSERT_TRUE(player->isDead);
    world.StepSeconds(4.0f);
    EXPECT_EQ(player->currentHp, 0.0f);
    EXPECT_EQ(player->movementSpeed, 5.0f);
    EXPECT_EQ(attacker->killCount, 1) << "the dead take no further bleeding, so die only once";
    EXPECT_EQ(player->gameObject().GetComponent<BleedingEffect>(), nullptr);
    EXPECT_EQ(player->gameObject().GetComponent<FreezingEffect>(), nullptr);
}

TEST_F(StatusEffectsTest, AnEffectOnAnObjectThatIsNoFighterReportsItAndRemovesItself) {
    GameObject* crate = world.Create("Crate");
    crate->AddComponent<BleedingEffect>()->BleedingEffectParam(4, 2, nullptr);
    crate->AddComponent<FreezingEffect>();
    crate->AddComponent<StunEffect>();
    world.Step(2);
    EXPECT_EQ(crate->GetComponent<BleedingEffect>(), nullptr);
    EXPECT_EQ(crate->GetComponent<FreezingEffect>(), nullptr);
    EXPECT_EQ(crate->GetComponent<StunEffect>(), nullptr);
    // One report from each of the three effects; a component that stayed and reported again would
    // raise the count.
    EXPECT_EQ(Log::Count("'Crate': the object has no CharacterStats"), 3);
}

}  // namespace
}  // namespace qm::testing
