// The six area spells on fighters around their caster: who is reached and
// who just is not, which blows can be dodged, what each adds (bleeding,
// freezing, the vampire's share), the ground-level centre, and the two
// auras' pulses at 60 frames per second.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SpellWorld.h"
#include "combat/BleedingEffect.h"
#include "combat/FreezingEffect.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "spells/CircularKick.h"
#include "spells/DeathBlow.h"
#include "spells/FrostExplosion.h"
#include "spells/IceStorm.h"
#include "spells/PoisonAura.h"
#include "spells/VampireBlow.h"

namespace qm {
namespace {

class AreaSpells : public testing::SpellTest {
protected:
    AreaSpells() {
        UseSpells({{"CircularKick", 120, 7, 0},
                   {"DeathBlow", 120, 15, 0},
                   {"VampireBlow", 120, 10, 0},
                   {"FrostExplosion", 120, 12, 0},
                   {"PoisonAura", 20, 14, 5},
                   {"IceStorm", 0, 16, 2}});
    }

    template <class S>
    Spell* LearnOne(CharacterStats* fighter) {
        return LearnReady<S>(fighter);
    }
    static ISpell& Use(Spell* spell) { return *dynamic_cast<ISpell*>(spell); }

    /// A fighter that dodges every blow it is allowed to dodge.
    CharacterStats* Dodger(const std::string& name, Vector3 feet) {
        return Fighter(name, feet, 0.0f, [](CharacterStats& s) { s.chanceDodge = 100.0f; });
    }
    /// Seconds of each change of `victim`'s hit points over the next `seconds`,
    /// counted from now.
    std::vector<float> HitTimes(const CharacterStats* victim, float seconds) {
        std::vector<float> times;
        float hp = victim->currentHp;
        const int frames = static_cast<int>(seconds / testing::HeadlessWorld::kFrame + 0.5f);
        for (int frame = 1; frame <= frames; ++frame) {
            world.Step();
            if (victim->currentHp != hp)
                times.push_back(static_cast<float>(frame) * testing::HeadlessWorld::kFrame);
            hp = victim->currentHp;
        }
        return times;
    }
};

// Caster damage 25 and "SpellModifier" 120 (20 for the aura): every blow is
// 30 (the aura's pulse 5). A fighter whose capsule still touches the sphere is
// struck; one a little further out is not; a fighter who always dodges is
// struck only by the undodgeable blows.
TEST_F(AreaSpells, EachBlowReachesWhoTouchesItsRadiusAndOnlyTheUndodgeableOnesHitADodger) {
    const struct {
        const char* name;
        Spell* (AreaSpells::*learn)(CharacterStats*);
        float radius;  // units from the caster's ground point
        float blow;    // hit points one blow takes
        bool dodgeable;
        bool bleeds;
        bool freezes;
    } cases[] = {
        {"circular kick", &AreaSpells::LearnOne<CircularKick>, 3.0f, 30.0f, false, false, false},
        {"death blow", &AreaSpells::LearnOne<DeathBlow>, 3.0f, 30.0f, false, true, false},
        {"vampire blow", &AreaSpells::LearnOne<VampireBlow>, 3.0f, 30.0f, false, false, false},
        {"frost explosion", &AreaSpells::LearnOne<FrostExplosion>, 3.5f, 30.0f, true, false, true},
        {"poison aura", &AreaSpells::LearnOne<PoisonAura>, 3.5f, 5.0f, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at{0.0f, 0.0f, 40.0f * static_cast<float>(&c - cases)};
        const float edge = EdgeOfReach(c.radius);
        CharacterStats* caster = Caster(c.name, at, [](CharacterStats& s) { s.damage = 25.0f; });
        CharacterStats* inside = Fighter("Inside", at + Vector3{edge - 0.05f, 0.0f, 0.0f});
        CharacterStats* beyond = Fighter("Beyond", at + Vector3{-(edge + 0.05f), 0.0f, 0.0f});
        CharacterStats* dodger = Dodger("Dodger", at + Vector3{0.0f, 0.0f, 1.5f});
        Spell* spell = (this->*c.learn)(caster);

        Use(spell).UseSpell();
        if (c.name == std::string("poison aura")) world.Step();  // its first active step pulses

        EXPECT_FLOAT_EQ(inside->currentHp, 100.0f - c.blow);
        EXPECT_FLOAT_EQ(beyond->currentHp, 100.0f) << "just beyond the reach";
        EXPECT_FLOAT_EQ(dodger->currentHp, c.dodgeable ? 100.0f : 100.0f - c.blow);
        EXPECT_FLOAT_EQ(caster->currentHp, 100.0f) << "never the caster";
        EXPECT_EQ(inside->GetComponent<BleedingEffect>() != nullptr, c.bleeds);
        EXPECT_EQ(inside->GetComponent<FreezingEffect>() != nullptr, c.freezes);
        EXPECT_EQ(dodger->GetComponent<FreezingEffect>() != nullptr, c.freezes) << "frozen though it dodged";
        EXPECT_EQ(beyond->GetComponent<FreezingEffect>(), nullptr);
        EXPECT_EQ(beyond->GetComponent<BleedingEffect>(), nullptr);
        EXPECT_EQ(caster->GetComponent<FreezingEffect>(), nullptr);
        EXPECT_EQ(caster->GetComponent<BleedingEffect>(), nullptr);
    }
}

// A vampire blow of 12 on three fighters, one of them invulnerable: the
// caster regains all 36; a blow that finds nobody heals nothing.
TEST_F(AreaSpells, TheVampireBlowHealsItsCasterByEveryBlowHandedOut) {
    CharacterStats* caster = Caster("Caster", {}, [](CharacterStats& s) { s.currentHp = 50.0f; });
    Fighter("Left", {-1.5f, 0.0f, 0.0f});
    Fighter("Right", {1.5f, 0.0f, 0.0f});
    CharacterStats* untouchable = Fighter("Untouchable", {0.0f, 0.0f, 1.5f});
    untouchable->invulnerability = true;
    Spell* vampire = LearnOne<VampireBlow>(caster);
    Use(vampire).UseSpell();
    EXPECT_FLOAT_EQ(untouchable->currentHp, 100.0f);
    EXPECT_FLOAT_EQ(caster->currentHp, 86.0f);

    CharacterStats* alone =
        Caster("Alone", {40.0f, 0.0f, 0.0f}, [](CharacterStats& s) { s.currentHp = 50.0f; });
    Use(LearnOne<VampireBlow>(alone)).UseSpell();
    EXPECT_TRUE(alone->spellList[0]->ReturnCdState()) << "the cooldown is spent";
    EXPECT_FLOAT_EQ(alone->currentHp, 50.0f);
}

// Death blow of 30 on a shielded fighter: 15 lost to the blow, and the
// bleeding is a fifth of the whole 30 for each of its four ticks.
TEST_F(AreaSpells, TheDeathBlowsBleedingIsComputedFromTheWholeBlowThroughAShield) {
    CharacterStats* caster = Caster("Caster", {}, [](CharacterStats& s) { s.damage = 25.0f; });
    CharacterStats* shielded = Fighter("Shielded", {1.5f, 0.0f, 0.0f});
    shielded->shield = true;
    Use(LearnOne<DeathBlow>(caster)).UseSpell();
    EXPECT_FLOAT_EQ(shielded->currentHp, 85.0f);
    world.StepSeconds(4.0f);
    EXPECT_FLOAT_EQ(shielded->currentHp, 85.0f - 4.0f * 6.0f);
    EXPECT_EQ(shielded->GetComponent<BleedingEffect>(), nullptr) << "four ticks, then over";
}

// The sphere sits at height 0 under the caster: a caster standing high
// reaches the ground around it, and a fighter up beside it is out of reach.
TEST_F(AreaSpells, TheReachIsCentredOnTheGroundUnderTheCaster) {
    CharacterStats* caster = Caster("High", {0.0f, 5.0f, 0.0f}, [](CharacterStats& s) { s.damage = 25.0f; });
    CharacterStats* below = Fighter("Below", {2.0f, 0.0f, 0.0f});
    CharacterStats* beside = Fighter("Beside", {1.0f, 4.0f, 0.0f});  // capsule from 4 to 6 units up
    Use(LearnOne<CircularKick>(caster)).UseSpell();
    EXPECT_FLOAT_EQ(below->currentHp, 70.0f);
    EXPECT_FLOAT_EQ(beside->currentHp, 100.0f);
}

// Learned with damage 20 and "SpellModifier" 15 every pulse is 3, however
// the caster's damage grows later. With "Duration" 5 at 60 frames per second
// one activation pulses five times: at its first step, and then an interval
// plus a frame apart (about 1.02, 2.03, 3.05 and 4.07 s). Counting 1 s down
// in sixtieths leaves a 32-bit timer a hair above zero, so a gap may take one
// frame more; the next pulse would fall after the end.
TEST_F(AreaSpells, ThePoisonAuraPulsesEverySecondAndAFrameWithItsDamageFixedWhenLearned) {
    UseSpells({{"PoisonAura", 15, 3, 5}});
    CharacterStats* caster = Caster("Caster", {}, [](CharacterStats& s) { s.damage = 20.0f; });
    CharacterStats* victim = Fighter("Victim", {1.5f, 0.0f, 0.0f});
    Spell* aura = LearnOne<PoisonAura>(caster);
    caster->damage = 200.0f;  // grown after learning

    Use(aura).UseSpell();
    const std::vector<float> pulses = HitTimes(victim, 7.0f);
    EXPECT_FALSE(aura->isActiv);
    ASSERT_EQ(pulses.size(), 5u);
    EXPECT_FLOAT_EQ(victim->currentHp, 85.0f) << "five pulses of 3";
    constexpr float kFrame = testing::HeadlessWorld::kFrame;
    EXPECT_NEAR(pulses[0], kFrame, 0.5f * kFrame) << "the first active step pulses";
    for (std::size_t k = 1; k < pulses.size(); ++k) {
        SCOPED_TRACE(k);
        const float gap = pulses[k] - pulses[k - 1];
        EXPECT_GE(gap, 1.0f + kFrame - 0.1f * kFrame);
        EXPECT_LE(gap, 1.0f + 2.0f * kFrame + 0.1f * kFrame);
    }
}

// The pulse timer is set to 0 only when the spell is learned: a later
// activation first waits out what the last one left of it.
TEST_F(AreaSpells, ALaterActivationFirstWaitsOutThePulseTimersRemainder) {
    UseSpells({{"PoisonAura", 15, 1, 1.5f}});
    CharacterStats* caster = Caster("Caster", {}, [](CharacterStats& s) { s.damage = 20.0f; });
    CharacterStats* victim = Fighter("Victim", {1.5f, 0.0f, 0.0f});
    auto* aura = static_cast<PoisonAura*>(LearnOne<PoisonAura>(caster));
    Use(aura).UseSpell();
    world.StepSeconds(1.2f);  // pulses at about 0 and 1.02 s
    ASSERT_FLOAT_EQ(victim->currentHp, 94.0f);
    SecondsUntil([&] { return !aura->ReturnCdState(); });
    const float left = aura->tickTimer;
    ASSERT_GT(left, 0.3f);  // about 0.5 s, untouched by the cooldown

    Use(aura).UseSpell();
    const std::vector<float> pulses = HitTimes(victim, 1.5f);
    ASSERT_FALSE(pulses.empty());
    EXPECT_NEAR(pulses[0], left + testing::HeadlessWorld::kFrame, 1.5f * testing::HeadlessWorld::kFrame);
}

// A fighter already frozen with 2.5 s left has its freeze cut to 1 s by the
// storm, renewed to 1 s at every pulse while it stays, and thaws about 1 s
// after the last pulse; the storm never adds a second freeze. A fighter the
// storm finds unfrozen gets one freeze of 1 s.
TEST_F(AreaSpells, TheIceStormHoldsOneFreezeAtOneSecondWhileItLasts) {
    CharacterStats* caster = Caster();
    CharacterStats* frozen = Fighter("Frozen", {1.5f, 0.0f, 0.0f});
    CharacterStats* fresh = Fighter("Fresh", {-1.5f, 0.0f, 0.0f});
    CharacterStats* away = Fighter("Away", {10.0f, 0.0f, 0.0f});
    auto* freeze = frozen->gameObject().AddComponent<FreezingEffect>();
    world.StepSeconds(0.5f);
    ASSERT_NEAR(freeze->timer, 2.5f, 0.05f);
    ASSERT_FLOAT_EQ(frozen->movementSpeed, 0.5f);

    Spell* storm = LearnOne<IceStorm>(caster);  // "Duration" 2
    Use(storm).UseSpell();
    world.Step();
    // Cut to 1 s by the pulse; the freeze's own step of the same frame follows it.
    EXPECT_NEAR(freeze->timer, 1.0f - testing::HeadlessWorld::kFrame, 1e-4f) << "cut to 1 s";
    ASSERT_EQ(fresh->gameObject().GetComponents<FreezingEffect>().size(), 1u);
    EXPECT_FLOAT_EQ(fresh->GetComponent<FreezingEffect>()->timer, 1.0f);

    // Watch the held freeze: each pulse puts its timer back up to 1 s.
    constexpr float kFrame = testing::HeadlessWorld::kFrame;
    const Ref<FreezingEffect> held(freeze);
    float now = 0.0f;
    float lastPulse = 0.0f;
    float previous = freeze->timer;
    bool onlyOne = true;
    while (held && now < 6.0f) {
        world.Step();
        now += kFrame;
        onlyOne = onlyOne && frozen->gameObject().GetComponents<FreezingEffect>().size() <= 1u;
        if (const FreezingEffect* running = held.Get()) {
            if (running->timer > previous) lastPulse = now;
            previous = running->timer;
        }
    }
    EXPECT_TRUE(onlyOne) << "never frozen twice by the storm";
    EXPECT_FALSE(storm->isActiv);
    // Pulses fall at about 0, 0.52, 1.03 and 1.55 s of the 2 s storm; the
    // freeze runs out 1 s (and a frame) after the last one.
    EXPECT_NEAR(lastPulse, 1.55f, 3.0f * kFrame);
    EXPECT_NEAR(now - lastPulse, 1.0f, 3.0f * kFrame);
    EXPECT_FLOAT_EQ(frozen->movementSpeed, 5.0f) << "given back once";
    EXPECT_EQ(away->GetComponent<FreezingEffect>(), nullptr);
    EXPECT_FLOAT_EQ(frozen->currentHp, 100.0f) << "the storm deals no damage";
}

}  // namespace
}  // namespace qm
