/*
 * Pins down how a fighter's hit points change through blows, dodging, shield, bleeding, vampirism,
 * regeneration, death and revival. Fighters come from the CombatTest fixture and are struck
 * through TakeDamage, either with a hand-made Blow or with the result of the attacker's own damage
 * roll. Random outcomes are fixed by queueing raw draws with Script before the call that consumes
 * them, so the queue has to follow the order in which the combat code draws. Effects that take
 * time are watched by stepping the headless world and checking just before and just after the
 * expected moment.
 */
#include <vector>

#include "CombatFixture.h"
#include "combat/BleedingEffect.h"
#include "combat/CharacterMechanics.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "presentation/FighterPresentation.h"

namespace qm::testing {
namespace {

class CharacterStatsTest : public CombatTest {};

// ---------------------------------------------------------------------------
// Chances

struct ChanceCase {
    float chance;
    int draw;
    bool succeeds;
};

// A roll succeeds when chance >= draw, with draws running from 0 to 99. The pairs sit on that
// boundary: 25 against 25 succeeds and 25 against 26 fails, so a change to a strict comparison
// shows up here.
const ChanceCase kChanceCases[] = {
    {0.0f, 0, true},  // a chance of 0 still succeeds once in a hundred
    {0.0f, 1, false}, {25.0f, 25, true}, {25.0f, 26, false}, {99.0f, 99, true},  // 99 always succeeds
};

TEST_F(CharacterStatsTest, DodgeBleedingAndCriticalSucceedWhenTheChanceIsAtLeastTheDraw) {
    CharacterStats* attacker = Fighter("Attacker");
    CharacterStats* target = Fighter("Target", {0.0f, 0.0f, 5.0f});
    for (const ChanceCase& c : kChanceCases) {
        SCOPED_TRACE(::testing::Message() << "chance " << c.chance << ", draw " << c.draw);

        // The previous case may have landed its blow, and full hit points are how a dodge is
        // recognised below, so they are restored first.
        target->currentHp = 100.0f;
        target->chanceDodge = c.chance;
        DamageInfo dodgeable = Blow(attacker, 10.0f);
        // Blow() makes undodgeable blows, which draw nothing. The flag has to be cleared for the
        // scripted draw to be used as the dodge roll.
        dodgeable.cantВodge = false;
        Script({Draw(c.draw)});
        target->TakeDamage(dodgeable);
        EXPECT_EQ(target->currentHp == 100.0f, c.succeeds) << "dodge";

        attacker->chanceBleeding = c.chance;
        attacker->criticalChance = 0.0f;
        // The damage roll draws three times in a fixed order: the damage spread, then bleeding,
        // then critical. The critical chance is 0 here and its draw is 99, so bleeding alone can
        // succeed.
        Script({kLowestFloat, Draw(c.draw), Draw(kUnlucky)});
        DamageInfo bleeding = attacker->СalculationDamage();
        EXPECT_EQ(bleeding.isBleeding, c.succeeds) << "bleeding";
        EXPECT_FALSE(bleeding.isCritical);

        attacker->chanceBleeding = 0.0f;
        attacker->criticalChance = c.chance;
        Script({kLowestFloat, Draw(kUnlucky), Draw(c.draw)});
        DamageInfo critical = attacker->СalculationDamage();
        EXPECT_FALSE(critical.isBleeding);
        EXPECT_EQ(critical.isCritical, c.succeeds) << "critical";
        // An empty queue shows that the dodge took one draw and the two damage rolls took three
        // each. A leftover draw would shift the meaning of those queued for the next case.
        EXPECT_TRUE(script.empty());
    }
}

TEST_F(CharacterStatsTest, TheMeleeBlowSpreadsTenPercentTruncatedAndIsDodgeable) {
    CharacterStats* attacker = Fighter("Attacker", {}, 0.0f, [](CharacterStats& s) { s.damage = 25.0f; });
    // Only the spread is scripted. The bleeding and critical rolls that follow fall back to the
    // fixture's 99 and fail against chances of 0.
    Script({kLowestFloat});
    DamageInfo low = attacker->СalculationDamage();
    Script({kHighestFloat});
    DamageInfo high = attacker->СalculationDamage();
    // The spread of 10% around 25 runs from 22.5 to 27.5, and the fraction is dropped rather than
    // rounded, so 27.5 gives 27.
    EXPECT_EQ(low.damageValue, 22.0f) << "22.5 truncated";
    EXPECT_EQ(high.damageValue, 27.0f) << "27.5 truncated";
    EXPECT_FALSE(low.cantВodge);
    EXPECT_EQ(low.attackCharacter.Get(), attacker);
    EXPECT_EQ(low.attackerName, "Attacker");
}

TEST_F(CharacterStatsTest, AnUndodgeableBlowLandsWhateverTheDodgeChance) {
    CharacterStats* attacker = Fighter("Attacker");
    // A dodge chance of 100 would beat any draw, so the hit points lost below can only mean that
    // the roll was skipped.
    CharacterStats* target = Fighter("Target", {}, 0.0f, [](CharacterStats& s) { s.chanceDodge = 100.0f; });
    target->TakeDamage(Blow(attacker, 10.0f));
    EXPECT_EQ(target->currentHp, 90.0f);
    EXPECT_EQ(target->lastDamageCharacter.Get(), attacker);
}

TEST_F(CharacterStatsTest, ADodgedOrIgnoredBlowChangesNothing) {
    CharacterStats* attacker = Fighter("Attacker");
    CharacterStats* target = Fighter("Target", {}, 0.0f, [](CharacterStats& s) { s.chanceDodge = 50.0f; });
    // Zero serves as a marker: if either blow restarted the regeneration pause, the current time
    // would replace it.
    target->timeLastDamage = 0.0f;

    DamageInfo dodgeable = Blow(attacker, 10.0f, true);
    dodgeable.cantВodge = false;
    // A draw of 10 is under the dodge chance of 50, so this blow is dodged. The next one cannot be
    // dodged and is stopped by invulnerability instead, which covers both ways out of TakeDamage.
    Script({Draw(10)});
    target->TakeDamage(dodgeable);

    target->invulnerability = true;
    target->TakeDamage(Blow(attacker, 10.0f, true));

    EXPECT_EQ(target->currentHp, 100.0f);
    EXPECT_FALSE(target->lastDamageCharacter);
    EXPECT_EQ(target->timeLastDamage, 0.0f) << "the regeneration pause is not restarted";
    EXPECT_EQ(target->gameObject().GetComponent<BleedingEffect>(), nullptr);
}

TEST_F(CharacterStatsTest, ACriticalBlowRingsOnTheFighterOnlyWhenItGetsThrough) {
    AudioMixer& mixer = *world.engine.AddSystem<AudioSystem>().output();
    FighterSounds sounds;
    sounds.critical = AudioClip::Create("critical", std::vector<float>(64, 0.5f), 1, 8000);
    CharacterStats* attacker = Fighter("Attacker");
    const struct {
        const char* what;
        bool critical, dodged, invulnerable, shield;
        int rings;
    } cases[] = {
        {"a critical blow", true, false, false, false, 1},
        {"a critical blow on a shield", true, false, false, true, 1},
        {"a plain blow", false, false, false, false, 0},
        {"a dodged critical blow", true, true, false, false, 0},
        {"a critical blow on the invulnerable", true, false, true, false, 0},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterStats* target = Fighter("Target", {x += 5.0f, 0.0f, 0.0f}, 0.0f, [&](CharacterStats& s) {
            // The sounds are attached in the setup callback, while the object is still inactive,
            // so they are in place before the fighter's creation step.
            FighterPresentation::AddSounds(s.gameObject(), sounds);
            s.chanceDodge = 50.0f;
            s.invulnerability = c.invulnerable;
            s.shield = c.shield;
        });
        DamageInfo blow = Blow(attacker, 10.0f);
        blow.isCritical = c.critical;
        // Only the dodged case leaves the blow dodgeable. In the others the dodge roll is skipped
        // and the dodge chance of 50 has no effect.
        blow.cantВodge = !c.dodged;
        Script({Draw(10)});  // under the dodge chance
        target->TakeDamage(blow);
        // The voices are counted right after the blow, with no frame stepped in between, and only
        // on this target's own source, so earlier targets do not add to the number.
        EXPECT_EQ(mixer.VoiceCountOf(target->GetComponent<AudioSource>()->handle()), c.rings);
        // Cases with an undodgeable blow leave their draw in the queue. Clearing it lets each case
        // start with its own script alone.
        script.clear();
    }
}

// ---------------------------------------------------------------------------
// Shield and bleeding

struct ShieldCase {
    // The blow as struck, before truncation and before the shield.
    float value;
    bool shield;
    // Hit points actually lost: the value is truncated, then halved and truncated again under a
    // shield. A blow of 7 on a shield deals 3.
    float dealt;
    int perTick;  // of the bleeding the blow starts
};

// The expected ticks fit a fifth of the blow, truncated, with a minimum of 1. The 12.9 case tells
// the two possible bases apart: the whole 12 gives 2 a tick, while the halved 6 would give 1.
TEST_F(CharacterStatsTest, TheShieldHalvesTheBlowButBleedingIsReckonedFromTheWholeValue) {
    const ShieldCase cases[] = {
        {7.0f, true, 3.0f, 1},    {1.0f, true, 0.0f, 1},   // nothing dealt, the pause still restarts
        {12.0f, false, 12.0f, 2}, {12.9f, true, 6.0f, 2},  // truncated before halving
        {4.0f, false, 4.0f, 1},                            // never less than 1 a tick
    };
    CharacterStats* attacker = Fighter("Attacker");
    for (const ShieldCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "blow " << c.value << (c.shield ? " on a shield" : ""));
        CharacterStats* target = Fighter("Target", {}, 0.0f, [&](CharacterStats& s) { s.shield = c.shield; });
        target->timeLastDamage = 0.0f;
        target->TakeDamage(Blow(attacker, c.value, true));
        EXPECT_EQ(target->currentHp, 100.0f - c.dealt);
        // No frame is stepped in this test, so every case is struck at the same clock time of 5 s,
        // which replaces the 0 set above. That includes the blow of 1 that deals nothing.
        EXPECT_EQ(target->timeLastDamage, 5.0f);
        auto* bleeding = target->gameObject().GetComponent<BleedingEffect>();
        ASSERT_NE(bleeding, nullptr);
        EXPECT_EQ(bleeding->damageForTick, c.perTick);
        EXPECT_EQ(bleeding->countTick, 4);
        EXPECT_EQ(bleeding->attackCharacter.Get(), attacker);
    }
}

// The times, from the blow, at which the target's hit points changed.
std::vector<float> HitPointChanges(HeadlessWorld& world, CharacterStats& target, float seconds) {
    std::vector<float> at;
    // Times are measured from this call, so it has to follow the blow directly, without a frame in
    // between.
    const float start = Time::time();
    float last = target.currentHp;
    for (int frame = 0; frame < static_cast<int>(seconds / HeadlessWorld::kFrame); ++frame) {
        world.Step();
        // Hit points are compared once a frame. Two changes within one frame would be recorded as
        // one, and a rise counts as much as a fall.
        if (target.currentHp != last) at.push_back(Time::time() - start);
        last = target.currentHp;
    }
    return at;
}

TEST_F(CharacterStatsTest, ABleedingBlowOfTwelveTicksTwoAtHalfASecondAndEverySecondAfter) {
    CharacterStats* attacker = Fighter("Attacker");
    CharacterStats* target = Fighter("Target");
    target->TakeDamage(Blow(attacker, 12.0f, true));
    EXPECT_EQ(target->currentHp, 88.0f);

    // The fourth tick is due at about 3.5 s, so 4.5 s leaves room for the extra frames of each
    // wait and for the effect to be removed.
    std::vector<float> ticks = HitPointChanges(world, *target, 4.5f);
    ASSERT_EQ(ticks.size(), 4u);
    // Each wait is its nominal time plus the frame or two that the countdown
    // and the tick itself take.
    const float slack = 3 * HeadlessWorld::kFrame;
    // Centre and tolerance are both half the slack, so the accepted window runs from exactly 0.5 s
    // to three frames later. A tick that comes early fails.
    EXPECT_NEAR(ticks[0], 0.5f + slack / 2, slack / 2);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(ticks[i] - ticks[i - 1], 1.0f + slack / 2, slack / 2) << "tick " << i;
    // 88 left after the blow, less four ticks of 2.
    EXPECT_EQ(target->currentHp, 80.0f);
    EXPECT_EQ(target->gameObject().GetComponent<BleedingEffect>(), nullptr) << "removed after its last tick";
    EXPECT_EQ(target->lastDamageCharacter.Get(), attacker);
}

TEST_F(CharacterStatsTest, TwoBleedingBlowsRunSideBySide) {
    CharacterStats* attacker = Fighter("Attacker");
    CharacterStats* target = Fighter("Target");
    target->TakeDamage(Blow(attacker, 10.0f, true));
    // The second blow falls between the first and second ticks of the first bleeding, so both
    // effects are active together.
    world.StepSeconds(1.0f);
    target->TakeDamage(Blow(attacker, 15.0f, true));
    EXPECT_EQ(target->gameObject().GetComponents<BleedingEffect>().size(), 2u);
    world.StepSeconds(5.0f);
    // Each effect keeps its own strength and count: 2 a tick from the blow of 10 and 3 a tick from
    // the blow of 15, four ticks each, which leaves 55.
    EXPECT_EQ(target->currentHp, 100.0f - 25.0f - 4 * 2 - 4 * 3);
    EXPECT_TRUE(target->gameObject().GetComponents<BleedingEffect>().empty());
}

TEST_F(CharacterStatsTest, BleedingIgnoresShieldAndInvulnerabilityButNotDeath) {
    CharacterStats* attacker = Fighter("Attacker");
    CharacterStats* target = Fighter("Target", {}, 0.0f, [](CharacterStats& s) {
        s.shield = true;
        s.invulnerability = true;
        s.vampirism = 0.0f;
    });
    attacker->vampirism = 100.0f;
    // The attacker is left below its maximum so that any healing would show. At full health the
    // cap would hide it.
    attacker->currentHp = 50.0f;
    target->BleedingEffectDamage(3, attacker);
    EXPECT_EQ(target->currentHp, 97.0f);
    EXPECT_EQ(attacker->currentHp, 50.0f) << "no vampirism from bleeding";

    // The flag is set by hand, which leaves 97 hit points. A further tick would be visible, as it
    // would not be at zero.
    target->isDead = true;
    target->BleedingEffectDamage(3, attacker);
    EXPECT_EQ(target->currentHp, 97.0f);
}

// ---------------------------------------------------------------------------
// Vampirism, healing, regeneration

TEST_F(CharacterStatsTest, VampirismHealsTheAttackerAtLeastOne) {
    struct Case {
        float vampirism;
        float dealt;
        float attackerHp;
        float healedTo;
    };
    // Healing is the vampirism percentage of the damage, truncated: 10% of 25 is 2.5 and heals 2.
    // The third case would reach 101.5 and is capped at 100. The minimum of 1 does not apply when
    // vampirism is 0, as the last case shows.
    const Case cases[] = {
        {10.0f, 25.0f, 50.0f, 52.0f},
        {10.0f, 5.0f, 50.0f, 51.0f},  // 0.5 rounds up to the minimum of 1
        {10.0f, 25.0f, 99.5f, 100.0f},
        {0.0f, 25.0f, 50.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vampirism " << c.vampirism << ", dealt " << c.dealt);
        CharacterStats* attacker = Fighter("Attacker", {}, 0.0f, [&](CharacterStats& s) {
            s.vampirism = c.vampirism;
            s.currentHp = c.attackerHp;
        });
        Fighter("Target")->TakeDamage(Blow(attacker, c.dealt));
        EXPECT_EQ(attacker->currentHp, c.healedTo);
    }
}

TEST_F(CharacterStatsTest, HealingStopsAtTheMaximumAndStillWorksOnTheDead) {
    CharacterStats* fighter = Fighter("Fighter", {}, 0.0f, [](CharacterStats& s) { s.currentHp = 40.0f; });
    fighter->Healing(30);
    EXPECT_EQ(fighter->currentHp, 70.0f);
    fighter->Healing(500);
    EXPECT_EQ(fighter->currentHp, 100.0f);
    // Healing does not look at isDead. A caller that must not heal the dead has to check for
    // itself.
    fighter->currentHp = 0.0f;
    fighter->isDead = true;
    fighter->Healing(5);
    EXPECT_EQ(fighter->currentHp, 5.0f);
}

TEST_F(CharacterStatsTest, RegenerationWaitsFiveSecondsAfterDamageThenStepsEveryTwo) {
    CharacterStats* attacker = Fighter("Attacker");
    CharacterStats* fighter = Fighter("Fighter", {}, 0.0f, [](CharacterStats& s) {
        s.regeneration = 3.5f;
        s.currentHp = 50.0f;
    });
    fighter->TakeDamage(Blow(attacker, 10.0f));
    // The pause is bracketed: nothing at 4.9 s after the blow, one step by 5.1 s. The next two
    // waits bracket the 2 s interval in the same way, and each step adds the full 3.5 without
    // truncation.
    world.StepSeconds(4.9f);
    EXPECT_EQ(fighter->currentHp, 40.0f);
    world.StepSeconds(0.2f);
    EXPECT_EQ(fighter->currentHp, 43.5f);
    world.StepSeconds(1.8f);
    EXPECT_EQ(fighter->currentHp, 43.5f);
    world.StepSeconds(0.3f);
    EXPECT_EQ(fighter->currentHp, 47.0f);

    // Hit every 4 s, it never gets to regenerate.
    for (int i = 0; i < 4; ++i) {
        fighter->TakeDamage(Blow(attacker, 1.0f));
        world.StepSeconds(4.0f);
    }
    // Four hits of 1 take 47 down to 43. Each comes 4 s after the last and restarts the 5 s pause
    // before it runs out.
    EXPECT_EQ(fighter->currentHp, 43.0f);

    // Never above the maximum.
    fighter->currentHp = 99.0f;
    // Both times are moved into the past because the pause after damage and the interval between
    // steps must each be over. The step would then give 102.5 without the cap.
    fighter->timeLastDamage = 0.0f;
    fighter->timeLastRegeneration = 0.0f;
    world.Step(2);
    EXPECT_EQ(fighter->currentHp, 100.0f);
}

// ---------------------------------------------------------------------------
// Death

TEST_F(CharacterStatsTest, AKillingBlowLandsAtZeroAndCreditsTheKillerOnce) {
    CharacterStats* killer = Fighter("Killer", {}, 0.0f, [](CharacterStats& s) {
        s.vampirism = 10.0f;
        s.currentHp = 50.0f;
    });
    CharacterStats* victim = Fighter("Victim", {}, 0.0f, [](CharacterStats& s) {
        s.currentHp = 10.0f;
        s.expForKillingl = 60;
    });
    // The reference turns false once the object is destroyed. The raw victim pointer does not, so
    // it must not be used after the 3 s have passed.
    Ref<GameObject> victimObject = &victim->gameObject();

    victim->TakeDamage(Blow(killer, 25.0f));
    EXPECT_EQ(victim->currentHp, 0.0f);
    EXPECT_TRUE(victim->isDead);
    EXPECT_EQ(victim->lastDamageCharacterName, "Killer");
    EXPECT_EQ(killer->killCount, 1);
    EXPECT_EQ(killer->currentExp, 60);
    // Vampirism counts the whole blow of 25, not the 10 hit points that were left: 2 healed, where
    // 10% of 10 would give 1.
    EXPECT_EQ(killer->currentHp, 52.0f) << "vampirism also applies to the killing blow";

    // Neither a second blow nor a late bleeding tick may credit the killer again.
    victim->TakeDamage(Blow(killer, 25.0f));
    victim->BleedingEffectDamage(5, killer);
    EXPECT_EQ(victim->currentHp, 0.0f);
    EXPECT_EQ(killer->killCount, 1);
    EXPECT_EQ(killer->currentExp, 60);

    // A dead bot lies still, then its object goes 3 s after the death.
    EXPECT_FALSE(victim->gameObject().GetComponent<CapsuleCollider>()->enabled());
    EXPECT_TRUE(victim->gameObject().GetComponent<Rigidbody>()->isKinematic());
    world.StepSeconds(2.9f);
    EXPECT_TRUE(victimObject);
    EXPECT_EQ(victim->gameObject().GetComponent<Animator>()->currentStateName(), "Dead");
    world.StepSeconds(0.2f);
    EXPECT_FALSE(victimObject);
}

TEST_F(CharacterStatsTest, AKillByBleedingCreditsAKillerThatDiedMeanwhile) {
    CharacterStats* killer = Fighter("Killer");
    CharacterStats* victim = Fighter("Victim", {}, 0.0f, [](CharacterStats& s) {
        s.currentHp = 14.0f;
        s.expForKillingl = 30;
    });
    // The blow leaves 2 hit points, exactly one tick of 2, so the first tick at about 0.5 s is the
    // one that kills.
    victim->TakeDamage(Blow(killer, 12.0f, true));
    killer->TakeDamage(Blow(victim, 500.0f));
    ASSERT_TRUE(killer->isDead);

    // The dead killer's object goes 3 s after its death, so at 0.6 s it is still there to receive
    // the kill and the experience.
    world.StepSeconds(0.6f);
    EXPECT_TRUE(victim->isDead);
    EXPECT_EQ(victim->currentHp, 0.0f);
    EXPECT_EQ(killer->killCount, 1);
    EXPECT_EQ(killer->currentExp, 30);
}

TEST_F(CharacterStatsTest, AKillByBleedingOfAKillerWhoseObjectIsGoneNamesItAndCreditsNobody) {
    CharacterStats* killer = Fighter("Killer", {}, 0.0f, [](CharacterStats& s) { s.vampirism = 50.0f; });
    CharacterStats* archer = Fighter("Archer");
    CharacterStats* victim = Fighter("Victim", {}, 0.0f, [](CharacterStats& s) { s.currentHp = 20.0f; });
    victim->TakeDamage(Blow(killer, 12.0f, true));  // 8 left, bleeding 2 a tick
    DamageInfo inFlight = Blow(killer, 1.0f);       // a projectile of the killer's, still on its way
    Object::DestroyImmediate(&killer->gameObject());

    victim->TakeDamage(inFlight);
    EXPECT_EQ(victim->currentHp, 7.0f) << "the blow lands; there is nobody to heal";
    // The archer becomes the last attacker, so the checks below can tell whether the bleeding tick
    // replaces it. If it did not, the archer would wrongly get the kill.
    victim->TakeDamage(Blow(archer, 1.0f));
    ASSERT_EQ(victim->lastDamageCharacter.Get(), archer);

    // 6 hit points are left after blows of 12, 1 and 1 on 20, so it takes three ticks of 2 to
    // kill.
    world.StepSeconds(3.0f);  // ticks at about 0.5, 1.5 and 2.5 s
    EXPECT_TRUE(victim->isDead);
    EXPECT_EQ(victim->currentHp, 0.0f);
    EXPECT_FALSE(victim->lastDamageCharacter) << "the bleeding's attacker, whose object is gone";
    EXPECT_EQ(victim->lastDamageCharacterName, "Killer") << "the kill feed still names it";
    EXPECT_EQ(archer->killCount, 0);
    EXPECT_TRUE(Log::Contains("Can't find CombatUI!"));
}

TEST_F(CharacterStatsTest, ThePlayerDiesAndRevivesWithoutAnyManagerInTheScene) {
    CharacterStats* attacker = Fighter("Attacker");
    CharacterStats* player = Fighter("Player", {}, 0.0f, [](CharacterStats& s) {
        s.isPlayer = true;
        s.gameObject().AddComponent<CharacterController>();
        s.gameObject().AddComponent<CharacterMechanics>();
    });
    auto* controller = player->gameObject().GetComponent<CharacterController>();
    auto* mechanics = player->gameObject().GetComponent<CharacterMechanics>();
    world.Step();
    EXPECT_TRUE(mechanics->canMove);
    // Messages logged while the scene was set up are dropped, so those checked below come from the
    // death.
    Log::Clear();

    player->TakeDamage(Blow(attacker, 150.0f));
    EXPECT_TRUE(player->isDead);
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(mechanics->canMove) << "a dead player does not walk";
    EXPECT_EQ(attacker->killCount, 1);
    for (const char* manager : {"CombatUI", "BattleSceneManager", "ADS"}) {
        EXPECT_TRUE(Log::Contains(std::string("Can't find ") + manager + "!")) << manager;
    }
    // Longer than the 3 s after which a dead bot's object is removed.
    world.StepSeconds(3.5f);
    // IsAlive() speaks of the object here, not of the fighter, whose isDead is still true.
    ASSERT_TRUE(player->IsAlive()) << "the player's object stays";
    EXPECT_EQ(player->gameObject().GetComponent<Animator>()->currentStateName(), "Dead");

    // A value other than 0 shows that Resurrection keeps the kill count.
    player->killCount = 2;
    player->Resurrection();
    world.Step();
    EXPECT_FALSE(player->isDead);
    EXPECT_EQ(player->currentHp, 100.0f);
    EXPECT_TRUE(controller->enabled());
    EXPECT_TRUE(mechanics->canMove);
    EXPECT_EQ(player->killCount, 2);
    EXPECT_EQ(player->gameObject().GetComponent<Animator>()->currentStateName(), "Revival");
    world.StepSeconds(1.05f);
    EXPECT_EQ(player->gameObject().GetComponent<Animator>()->currentStateName(), "Idle")
        << "back on its feet";
}

TEST_F(CharacterStatsTest, CountersAndAttackSpeed) {
    CharacterStats* player = Fighter("Player", {}, 0.0f, [](CharacterStats& s) { s.isPlayer = true; });
    Log::Clear();
    player->UpKillCount();
    player->UpCoinsCount(40);
    player->UpCoinsCount(2);
    EXPECT_EQ(player->killCount, 1);
    EXPECT_EQ(player->coinsCount, 42);
    // Each of the three counter calls looks for the overlay once. With none in the scene, the
    // counters still change.
    EXPECT_EQ(Log::Count("Can't find CombatUI!"), 3);

    player->attackSpeed = 1.5f;  // copied in directly: not yet on the animation
    auto* animator = player->gameObject().GetComponent<Animator>();
    EXPECT_EQ(animator->GetFloat("AttackSpeed"), 1.0f);
    // The argument is added to the current speed, and the sum of 1.75 is what reaches the
    // animator.
    player->UpdateAttackSpeed(0.25f);
    EXPECT_EQ(player->attackSpeed, 1.75f);
    EXPECT_EQ(animator->GetFloat("AttackSpeed"), 1.75f);
}

TEST_F(CharacterStatsTest, TheTestControlStrikesTheFighterWithItsOwnDodgeableBlow) {
    CharacterStats* fighter = Fighter("Fighter");
    // Four draws in order: spread, bleeding, critical, then the dodge. The lowest spread of 10
    // damage is 9, which leaves 91.
    Script({kLowestFloat, Draw(kUnlucky), Draw(kUnlucky), Draw(kUnlucky)});
    fighter->TakeDamageTest();
    EXPECT_EQ(fighter->currentHp, 91.0f);
    EXPECT_EQ(fighter->lastDamageCharacter.Get(), fighter);
    EXPECT_TRUE(script.empty()) << "the dodge was rolled";
}

}  // namespace
}  // namespace qm::testing
