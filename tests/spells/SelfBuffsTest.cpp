/*
 * Casts the five self-buffs on fighters in a stepped world and checks what each does to its caster
 * while active and what remains once it ends. The fixture fixes the spells' numbers, and the
 * expected values follow from that table. A test makes a caster, learns spells through LearnOne,
 * casts through Use and steps the world, in most cases past the five active seconds. Boosts are
 * checked as amounts added and later taken back, so upgrades and freezes that overlap them must
 * survive. A foe serves as the source of blows and as the bystander who must stay unchanged.
 */
#include <gtest/gtest.h>

#include "SpellWorld.h"
#include "combat/BleedingEffect.h"
#include "combat/FreezingEffect.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "spells/Acceleration.h"
#include "spells/Berserk.h"
#include "spells/Healing.h"
#include "spells/Invulnerability.h"
#include "spells/Shield.h"

namespace qm {
namespace {

using Effect = Ref<ParticleSystem> ParticleController::*;

class SelfBuffs : public testing::SpellTest {
protected:
    SelfBuffs() {
        // The first number is the strength, read differently by each spell: a factor for Berserk
        // and Acceleration, a percentage of maximum hit points for Healing. The last is the active
        // time in seconds, 0 for Healing, which acts at once.
        UseSpells({{"Shield", 0, 10, 5},
                   {"Invulnerability", 0, 10, 5},
                   {"Berserk", 1.5f, 10, 5},
                   {"Acceleration", 2, 10, 5},
                   {"Healing", 30, 10, 0}});
    }

    // Returns the base pointer whatever S is, so its instances share one member function type and
    // can sit in the tables of the tests below.
    template <class S>
    Spell* LearnOne(CharacterStats* fighter) {
        return LearnReady<S>(fighter);
    }

    static bool Emitting(const CharacterStats* fighter, Effect effect) {
        return (fighter->GetComponent<ParticleController>()->*effect)->isEmitting();
    }
    static const std::string& State(const CharacterStats* fighter) {
        return fighter->GetComponent<Animator>()->currentStateName();
    }
    // Dereferenced without a null test, so the spell must implement ISpell.
    static ISpell& Use(Spell* spell) { return *dynamic_cast<ISpell*>(spell); }

    // Initialised after the base fixture is built but before the constructor body runs, so the foe
    // exists before UseSpells is called.
    CharacterStats* foe = Fighter("Foe", {0.0f, 0.0f, 1.0f}, 180.0f);
};

TEST_F(SelfBuffs, EachCastPlaysItsSoundAnimationAndEffectAndTheEndStopsTheEffect) {
    const struct {
        const char* name;
        Spell* (SelfBuffs::*learn)(CharacterStats*);
        const char* animation;
        Effect effect;
        bool lasting;
    } cases[] = {
        {"shield", &SelfBuffs::LearnOne<Shield>, "CastSpell", &ParticleController::shield, true},
        {"invulnerability", &SelfBuffs::LearnOne<Invulnerability>, "CastSpell",
         &ParticleController::invulnerability, true},
        {"berserk", &SelfBuffs::LearnOne<Berserk>, "CastBoost", &ParticleController::berserk, true},
        {"acceleration", &SelfBuffs::LearnOne<Acceleration>, "CastBoost", &ParticleController::acceleration,
         true},
        {"healing", &SelfBuffs::LearnOne<Healing>, "CastSpell", &ParticleController::healStream, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The address difference is the row's index, which puts the casters at x = 0, 10, 20 and
        // so on. They stay in the scene for the whole test, so they need the distance.
        CharacterStats* caster = Caster(c.name, {10.0f * static_cast<float>(&c - cases), 0.0f, 10.0f});
        Spell* spell = (this->*c.learn)(caster);
        Use(spell).UseSpell();
        EXPECT_EQ(Voices(caster), 1);
        world.Step();
        EXPECT_EQ(State(caster), c.animation);
        EXPECT_TRUE(Emitting(caster, c.effect));
        if (c.lasting) {
            // With the step above, the two waits look just before and just after the end of the 5
            // s: at about 4.5 s and 5.5 s.
            world.StepSeconds(4.5f);
            EXPECT_TRUE(Emitting(caster, c.effect)) << "on for the whole active time";
            world.StepSeconds(1.0f);
            EXPECT_FALSE(spell->isActiv);
            EXPECT_FALSE(Emitting(caster, c.effect)) << "off at the end";
        }
    }
}

TEST_F(SelfBuffs, TheShieldHalvesBlowsAndInvulnerabilityIgnoresThemUntilTheEnd) {
    const struct {
        const char* name;
        Spell* (SelfBuffs::*learn)(CharacterStats*);
        bool CharacterStats::*flag;
        // Half of 9 is 4.5, and only whole points are taken, hence 4 for the shield.
        float lostToNine;  // hit points a blow of 9 takes while active
    } cases[] = {
        {"shield", &SelfBuffs::LearnOne<Shield>, &CharacterStats::shield, 4.0f},
        {"invulnerability", &SelfBuffs::LearnOne<Invulnerability>, &CharacterStats::invulnerability, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterStats* caster = Caster(c.name);
        Spell* spell = (this->*c.learn)(caster);
        Use(spell).UseSpell();
        EXPECT_TRUE(caster->*c.flag);
        caster->TakeDamage(Blow(foe, 9.0f));
        EXPECT_FLOAT_EQ(caster->currentHp, 100.0f - c.lostToNine);

        world.StepSeconds(5.2f);
        EXPECT_FALSE(caster->*c.flag);
        caster->TakeDamage(Blow(foe, 9.0f));
        // Both blows together: 100 - 4 - 9 = 87 after the shield, 100 - 0 - 9 = 91 after the
        // invulnerability.
        EXPECT_FLOAT_EQ(caster->currentHp, 91.0f - c.lostToNine) << "the whole blow once it ended";
        caster->gameObject().SetActive(false);  // out of the next case's way
    }
}

TEST_F(SelfBuffs, BleedingThatRunsBeforeTheCastGoesOnTicking) {
    CharacterStats* caster = Caster();
    Spell* invulnerability = LearnOne<Invulnerability>(caster);
    caster->TakeDamage(Blow(foe, 10.0f, /*bleeding=*/true));  // 2 a tick
    ASSERT_FLOAT_EQ(caster->currentHp, 90.0f);
    Use(invulnerability).UseSpell();
    // Shorter than the 5 s of invulnerability, so the four ticks fall while it is active: 90 - 4 ×
    // 2 = 82. The bleed has then run out and removed itself.
    world.StepSeconds(4.0f);
    EXPECT_FLOAT_EQ(caster->currentHp, 82.0f) << "four ticks of 2 through the invulnerability";
    EXPECT_EQ(caster->GetComponent<BleedingEffect>(), nullptr);
}

TEST_F(SelfBuffs, BerserkMultipliesAttackSpeedAndGivesBackWhatItAdded) {
    CharacterStats* caster = Caster("Caster", {}, [](CharacterStats& c) { c.attackSpeed = 1.2f; });
    Spell* berserk = LearnOne<Berserk>(caster);
    Animator* animator = caster->GetComponent<Animator>();
    Use(berserk).UseSpell();
    EXPECT_FLOAT_EQ(caster->attackSpeed, 1.8f);
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 1.8f);

    // The boost added 0.6 to 1.2. With the upgrade the speed is 1.9, and taking 0.6 back leaves
    // 1.3; dividing by the factor of 1.5 would leave about 1.27 and eat into the upgrade.
    caster->UpdateAttackSpeed(0.1f);  // an upgrade taken during the boost stays
    world.StepSeconds(5.2f);
    EXPECT_FALSE(berserk->isActiv);
    EXPECT_NEAR(caster->attackSpeed, 1.3f, 1e-5f);
    // The animator holds its own copy of the speed, which must follow at the end as well as at the
    // start.
    EXPECT_NEAR(animator->GetFloat("AttackSpeed"), 1.3f, 1e-5f);
}

TEST_F(SelfBuffs, AccelerationGivesBackExactlyWhatItAddedWhateverChangedMeanwhile) {
    // Speed 5, factor 2, for 5 s.
    CharacterStats* caster = Caster();
    Spell* acceleration = LearnOne<Acceleration>(caster);
    Use(acceleration).UseSpell();
    EXPECT_FLOAT_EQ(caster->movementSpeed, 10.0f);
    // Ten per cent of the boosted 10 is 1. At the end the 5 that was added is subtracted, so 11
    // becomes 6; halving would give 5.5.
    caster->movementSpeed += 0.1f * caster->movementSpeed;  // a +10 % upgrade during the boost
    EXPECT_FLOAT_EQ(caster->movementSpeed, 11.0f);
    world.StepSeconds(5.2f);
    EXPECT_FALSE(acceleration->isActiv);
    EXPECT_FLOAT_EQ(caster->movementSpeed, 6.0f);
}

TEST_F(SelfBuffs, AFreezeDuringTheBoostUnwindsOnItsOwnAndBothEndsLeaveTheSpeedExact) {
    CharacterStats* caster = Caster();
    Spell* acceleration = LearnOne<Acceleration>(caster);
    Use(acceleration).UseSpell();  // 5 → 10 until about 5 s
    world.StepSeconds(3.0f);
    caster->gameObject().AddComponent<FreezingEffect>();  // 3 s from about 3 s
    world.Step();
    EXPECT_NEAR(caster->movementSpeed, 1.0f, 1e-5f) << "90 % of the boosted speed taken";
    world.StepSeconds(2.5f);
    ASSERT_FALSE(acceleration->isActiv);
    // The freeze took 9 from 10 and left 1, and the ending boost subtracts its 5 without regard to
    // that. The negative value lasts until the freeze returns its 9: -4 + 9 = 5. Clamping the
    // speed at zero here would make the final value wrong.
    EXPECT_NEAR(caster->movementSpeed, -4.0f, 1e-5f) << "the boost's 5 given back while still frozen";
    world.StepSeconds(1.0f);
    ASSERT_EQ(caster->GetComponent<FreezingEffect>(), nullptr);
    EXPECT_NEAR(caster->movementSpeed, 5.0f, 1e-5f);
}

TEST_F(SelfBuffs, HealingRestoresAShareOfMaximumHitPointsInWholePointsUpToTheMaximum) {
    const struct {
        float before;
        float after;
    } cases[] = {
        {100.0f, 146.0f},  // 30 % of 155 is 46.5: 46
        {150.0f, 155.0f},  // capped
        {155.0f, 155.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // The callback sets the hit points of the new caster before the spell is learned; 155 is
        // chosen so that 30 % is not a whole number.
        CharacterStats* caster = Caster("Caster", {}, [&](CharacterStats& s) {
            s.maxHp = 155.0f;
            s.currentHp = c.before;
        });
        Spell* healing = LearnOne<Healing>(caster);
        Use(healing).UseSpell();
        EXPECT_FLOAT_EQ(caster->currentHp, c.after);
        EXPECT_TRUE(Use(healing).ReturnCdState());
        EXPECT_FALSE(healing->isActiv) << "no active time";
        caster->gameObject().SetActive(false);
    }
}

TEST_F(SelfBuffs, NoSelfBuffTouchesAnotherFighter) {
    CharacterStats* caster = Caster();
    // Below the maximum on purpose: at full health a stray heal would be capped and go unseen.
    foe->currentHp = 50.0f;
    // The braces build the whole list before the loop starts, so all five spells are learned
    // before the first is cast.
    for (Spell* spell :
         {LearnOne<Shield>(caster), LearnOne<Invulnerability>(caster), LearnOne<Berserk>(caster),
          LearnOne<Acceleration>(caster), LearnOne<Healing>(caster)}) {
        Use(spell).UseSpell();
    }
    world.Step();
    EXPECT_FALSE(foe->shield);
    EXPECT_FALSE(foe->invulnerability);
    EXPECT_FLOAT_EQ(foe->attackSpeed, 1.0f);
    EXPECT_FLOAT_EQ(foe->movementSpeed, 5.0f);
    EXPECT_FLOAT_EQ(foe->currentHp, 50.0f);
}

}  // namespace
}  // namespace qm
