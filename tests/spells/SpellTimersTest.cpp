/*
 * Steps a headless world frame by frame to check when spells become active, cool down and turn
 * ready again. A test first puts its own numbers into the spell document or keeps the shipped one,
 * then attaches spells to a caster and steps a frame, on which each spell starts and reads its
 * element. The document must therefore be replaced before that step. Casts go through the ISpell
 * side of a spell, while its counters are read from the Spell side. Elapsed time comes from
 * counting frames, so timer ends are compared within a tolerance of three frames (0.05 s).
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "SpellWorld.h"
#include "platform/core/GameObject.h"
#include "spells/Acceleration.h"
#include "spells/Berserk.h"
#include "spells/CircularKick.h"
#include "spells/DeathBlow.h"
#include "spells/FrostExplosion.h"
#include "spells/Healing.h"
#include "spells/IceStorm.h"
#include "spells/Invulnerability.h"
#include "spells/PoisonAura.h"
#include "spells/Shield.h"
#include "spells/VampireBlow.h"

namespace qm {
namespace {

using testing::SpellNumbers;

class SpellTimers : public testing::SpellTest {
public:
    // Learn<S> returns S*, so its instantiations have different member-pointer types. Returning
    // Spell* gives them one common type that fits the table below, and being public lets the
    // table, which lies outside the class, take their addresses.
    template <class S>
    Spell* LearnOne(CharacterStats* fighter) {
        return Learn<S>(fighter);
    }
};

// The eleven spells as a fighter learns them, with what they are.
struct Kind {
    // The element name is kept beside the type because the two can differ: the "Healing" element
    // belongs to Spells::treatment.
    const char* element;
    Spells::SpellType type;
    bool lasting;  // a duration spell: active time, then cooldown
    Spell* (SpellTimers::*learn)(CharacterStats*);
};

// Tests use a row's index for the numbers they write, the spells they learn and the fighter's
// spell list alike, so learning has to follow the table's order.
const Kind kKinds[] = {
    {"Shield", Spells::shield, true, &SpellTimers::LearnOne<Shield>},
    {"Invulnerability", Spells::invulnerability, true, &SpellTimers::LearnOne<Invulnerability>},
    {"Berserk", Spells::berserk, true, &SpellTimers::LearnOne<Berserk>},
    {"Acceleration", Spells::acceleration, true, &SpellTimers::LearnOne<Acceleration>},
    {"Healing", Spells::treatment, false, &SpellTimers::LearnOne<Healing>},
    {"CircularKick", Spells::circularKick, false, &SpellTimers::LearnOne<CircularKick>},
    {"DeathBlow", Spells::deathBlow, false, &SpellTimers::LearnOne<DeathBlow>},
    {"VampireBlow", Spells::vampireBlow, false, &SpellTimers::LearnOne<VampireBlow>},
    {"FrostExplosion", Spells::frostExplosion, false, &SpellTimers::LearnOne<FrostExplosion>},
    {"PoisonAura", Spells::poisonAura, true, &SpellTimers::LearnOne<PoisonAura>},
    {"IceStorm", Spells::iceStorm, true, &SpellTimers::LearnOne<IceStorm>},
};

// The cast yields null for a Spell that does not implement ISpell, and the result is dereferenced
// unchecked, so pass only spells that have both sides.
ISpell& Interface(Spell* spell) { return *dynamic_cast<ISpell*>(spell); }

TEST_F(SpellTimers, EverySpellReadsItsOwnElementAndIsReadyAtOnce) {
    std::vector<SpellNumbers> numbers;
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        // Gives each row its own value in every field: row 0 gets 10, 2 and 0.5, row 10 gets 110,
        // 22 and 5.5. A spell that read its neighbour's element would show the wrong numbers.
        const auto n = static_cast<float>(i + 1);
        numbers.push_back({kKinds[i].element, 10.0f * n, 2.0f * n, 0.5f * n});
    }
    UseSpells(numbers);
    CharacterStats* caster = Caster();
    std::vector<Spell*> spells;
    for (const Kind& kind : kKinds) spells.push_back((this->*kind.learn)(caster));
    world.Step();
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        SCOPED_TRACE(kKinds[i].element);
        Spell* spell = spells[i];
        EXPECT_EQ(Interface(spell).ReturnSpellType(), kKinds[i].type);
        EXPECT_EQ(spell->spellType, kKinds[i].type);
        EXPECT_FLOAT_EQ(spell->spellModifier, numbers[i].spellModifier);
        EXPECT_FLOAT_EQ(spell->cooldown, numbers[i].cooldown);
        // A ready spell holds full counters, not zero ones, so a counter by itself does not tell
        // whether the spell is cooling; ReturnCdState does.
        EXPECT_FLOAT_EQ(spell->currentCooldown, numbers[i].cooldown);
        EXPECT_FLOAT_EQ(spell->duration, numbers[i].duration);
        EXPECT_FLOAT_EQ(spell->currentDuration, numbers[i].duration);
        EXPECT_FALSE(spell->isActiv);
        EXPECT_FALSE(Interface(spell).ReturnCdState());
        EXPECT_EQ(caster->spellList[i].Get(), &Interface(spell));
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty log.
    EXPECT_TRUE(Log::Entries().empty()) << Log::Entries().front().message;
}

TEST_F(SpellTimers, TheShippedDocumentGivesEverySpellACooldownAndTheLastingOnesAnActiveTime) {
    // With no UseSpells call, the spells read the document that XMLManager loaded itself.
    CharacterStats* caster = Caster();
    std::vector<Spell*> spells;
    for (const Kind& kind : kKinds) spells.push_back((this->*kind.learn)(caster));
    world.Step();
    EXPECT_TRUE(Log::Entries().empty()) << Log::Entries().front().message;
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        SCOPED_TRACE(kKinds[i].element);
        EXPECT_GT(spells[i]->cooldown, 0.0f);
        if (kKinds[i].lasting) {
            EXPECT_GT(spells[i]->duration, 0.0f);
        }
        // For these three kinds a modifier of zero is accepted; the others must have a positive
        // one.
        if (kKinds[i].type != Spells::shield && kKinds[i].type != Spells::invulnerability &&
            kKinds[i].type != Spells::iceStorm) {
            EXPECT_GT(spells[i]->spellModifier, 0.0f) << "the spell's main number is set";
        }
    }
}

// Cast at 0 s with "Duration" 5 and "Cooldown" 10, on either way of stepping.
TEST_F(SpellTimers, ADurationSpellIsActiveForItsDurationThenCoolsDownForItsCooldown) {
    // The numbers stand in the order modifier, cooldown, duration, so both spells are active for 5
    // s and then cool for 10 s.
    UseSpells({{"Shield", 0, 10, 5}, {"Acceleration", 2, 10, 5}});
    CharacterStats* caster = Caster();
    Spell* spells[] = {Learn<Shield>(caster), Learn<Acceleration>(caster)};
    world.Step();
    // The spells are cast one after the other, so the second stays idle and ready while the first
    // runs its whole cycle.
    for (Spell* spell : spells) {
        SCOPED_TRACE(Spells::Name(spell->spellType));
        ISpell& use = Interface(spell);
        use.UseSpell();
        ASSERT_TRUE(spell->isActiv);
        ASSERT_TRUE(use.ReturnCdState());

        bool overlayFull = true;
        // The condition runs before each step and samples the overlay before it looks at isActiv.
        // The last sample thus falls on the frame where the effect ends, and the overlay must
        // still be exactly full there.
        const float activeFor = SecondsUntil([&] {
            overlayFull = overlayFull && use.ReturnRecoveryTimeForButton() == 1.0f;
            return !spell->isActiv;
        });
        EXPECT_NEAR(activeFor, 5.0f, kFrameTolerance);
        EXPECT_TRUE(overlayFull) << "the overlay stays full while the effect runs";
        EXPECT_TRUE(use.ReturnCdState());

        float last = use.ReturnRecoveryTimeForButton();
        bool falling = true;
        const float coolingFor = SecondsUntil([&] {
            const float now = use.ReturnRecoveryTimeForButton();
            falling = falling && now <= last;
            last = now;
            return !use.ReturnCdState();
        });
        // The second measurement begins where the first stopped, so the sum is the time since the
        // cast: 5 + 10 = 15 s. A timer that never ended would give up at the 60 s limit and fail
        // here instead of hanging.
        EXPECT_NEAR(activeFor + coolingFor, 15.0f, kFrameTolerance);
        EXPECT_TRUE(falling);
        // One frame of a 10 s cooldown is about 0.0017 of the overlay, so the margin of 0.002
        // covers a single frame's remainder.
        EXPECT_NEAR(use.ReturnRecoveryTimeForButton(), 0.0f, 0.002f);
        EXPECT_LE(use.ReturnRecoveryTimeForButton(), 0.002f);
    }
}

TEST_F(SpellTimers, AnInstantSpellIsReadyAgainAfterItsCooldown) {
    UseSpells({{"Healing", 10, 8, 0}, {"CircularKick", 100, 8, 0}});
    CharacterStats* caster = Caster();
    Spell* spells[] = {Learn<Healing>(caster), Learn<CircularKick>(caster)};
    world.Step();
    for (Spell* spell : spells) {
        SCOPED_TRACE(Spells::Name(spell->spellType));
        ISpell& use = Interface(spell);
        use.UseSpell();
        // An instant spell skips the active stage, so the overlay starts to fall at the cast:
        // after 4 of 8 s it reads 0.5.
        EXPECT_FALSE(spell->isActiv);
        EXPECT_FLOAT_EQ(use.ReturnRecoveryTimeForButton(), 1.0f);
        world.StepSeconds(4.0f);
        EXPECT_NEAR(use.ReturnRecoveryTimeForButton(), 0.5f, 0.01f) << "falls from the cast on";
        // SecondsUntil counts from its own call, so the 4 s already stepped are added back.
        EXPECT_NEAR(4.0f + SecondsUntil([&] { return !use.ReturnCdState(); }), 8.0f, kFrameTolerance);
    }
}

TEST_F(SpellTimers, ACastWhileTheSpellIsActiveOrCoolingIsIgnored) {
    UseSpells({{"Shield", 0, 10, 5}, {"Healing", 10, 8, 0}});
    // Starting at 50 makes the heal of 10 visible as 60, and a wrongly repeated one as 70.
    CharacterStats* caster = Caster("Caster", {}, [](CharacterStats& c) { c.currentHp = 50.0f; });
    Spell* shield = LearnReady<Shield>(caster);
    Spell* healing = LearnReady<Healing>(caster);

    Interface(shield).UseSpell();
    Interface(healing).UseSpell();
    ASSERT_EQ(Voices(caster), 2);
    // The test clip lasts 64 / 8000 = 0.008 s, less than a frame. Later checks therefore compare
    // the count of voices started, which keeps clips that have played out.
    const std::uint64_t started = VoicesStarted();
    ASSERT_FLOAT_EQ(caster->currentHp, 60.0f);
    world.StepSeconds(2.0f);
    const float shieldLeft = shield->currentDuration;
    const float healingLeft = healing->currentCooldown;
    // No frame is stepped inside the loop, so the counters can change only if a cast restarts
    // them.
    for (int call = 0; call < 30; ++call) {  // a bot asking on every tick
        Interface(shield).UseSpell();
        Interface(healing).UseSpell();
    }
    EXPECT_EQ(VoicesStarted(), started) << "no sound";
    EXPECT_FLOAT_EQ(shield->currentDuration, shieldLeft) << "not restarted";
    EXPECT_FLOAT_EQ(healing->currentCooldown, healingLeft) << "not restarted";
    EXPECT_FLOAT_EQ(caster->currentHp, 60.0f) << "not healed again";

    // This is 6 s after the cast: past the shield's 5 s of activity, but well before its cooldown
    // ends at 15 s.
    world.StepSeconds(4.0f);  // the shield is now cooling
    Interface(shield).UseSpell();
    EXPECT_FALSE(shield->isActiv);
    EXPECT_FALSE(caster->shield);
    EXPECT_EQ(VoicesStarted(), started);
}

TEST_F(SpellTimers, AUseBeforeTheSpellHasStartedDoesNothing) {
    CharacterStats* caster = Caster();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.element);
        Spell* spell = (this->*kind.learn)(caster);
        Interface(spell).UseSpell();  // learned earlier in this same frame
        EXPECT_FALSE(spell->IsCd);
        EXPECT_FALSE(spell->isActiv);
    }
    EXPECT_EQ(Voices(caster), 0);
    EXPECT_FALSE(caster->shield);
    EXPECT_FALSE(caster->invulnerability);
    // The spells start on this step. The early casts must have been dropped, not kept until now.
    world.Step();
    for (const Ref<ISpell>& spell : caster->spellList) EXPECT_FALSE(spell->ReturnCdState()) << "still ready";
}

TEST_F(SpellTimers, TwoCopiesOfOneSpellKeepTheirOwnTimersAndShareTheFlag) {
    UseSpells({{"Shield", 0, 10, 5}});
    CharacterStats* caster = Caster();
    Spell* first = Learn<Shield>(caster);
    Spell* second = Learn<Shield>(caster);
    world.Step();
    EXPECT_FLOAT_EQ(first->duration, second->duration);
    EXPECT_FLOAT_EQ(first->cooldown, second->cooldown);

    const std::uint64_t before = VoicesStarted();
    Interface(first).UseSpell();
    world.StepSeconds(2.0f);
    Interface(second).UseSpell();
    EXPECT_EQ(VoicesStarted(), before + 2) << "each copy plays its cast";
    // The first copy was cast 2 s before this measurement, so it ends at 5 s; the second, cast at
    // 2 s, ends at 7 s.
    const float firstEnds = 2.0f + SecondsUntil([&] { return !first->isActiv; });
    EXPECT_NEAR(firstEnds, 5.0f, kFrameTolerance);
    EXPECT_TRUE(second->isActiv) << "the second copy runs on";
    EXPECT_FALSE(caster->shield) << "the first copy's end lowers the fighter's one shield";
    const float secondEnds = firstEnds + SecondsUntil([&] { return !second->isActiv; });
    EXPECT_NEAR(secondEnds, 7.0f, kFrameTolerance);
    // By now the first copy has cooled for about 2 s and has some 8 of its 10 s left, while the
    // second has only begun.
    EXPECT_LT(first->currentCooldown, second->currentCooldown) << "each counts its own cooldown";
}

TEST_F(SpellTimers, AMissingDurationIsALoggedFaultAlsoForAnInstantSpell) {
    struct Case {
        const char* element;
        std::function<Spell*(CharacterStats*)> learn;
    };
    const Case cases[] = {
        {"Shield", [this](CharacterStats* c) { return Learn<Shield>(c); }},
        {"Healing", [this](CharacterStats* c) { return Learn<Healing>(c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // Cleared for each case, so the second cannot pass on the message logged by the first.
        Log::Clear();
        UseSpellDocument(std::string("<Configs><") + c.element +
                         " SpellModifier=\"30\" Cooldown=\"9\"/></Configs>");
        Spell* spell = c.learn(Caster());
        world.Step();
        EXPECT_TRUE(
            Log::Contains(std::string("attribute 'Duration' of /Configs/") + c.element + " is missing"));
        EXPECT_TRUE(Log::Contains("XML/SpellConfigs"));
        EXPECT_FLOAT_EQ(spell->spellModifier, 30.0f) << "what was read before the fault stays";
        EXPECT_FLOAT_EQ(spell->cooldown, 9.0f);
        // Modifier and cooldown are read before the duration, but currentCooldown is not filled
        // until after it, so the missing attribute leaves it at zero.
        EXPECT_FLOAT_EQ(spell->currentCooldown, 0.0f) << "the read stopped at the fault";
    }
}

TEST_F(SpellTimers, ADocumentWithAnotherRootLeavesEveryNumberAtZeroSilently) {
    // The shield element itself is complete; only the root differs from "Configs", so the zeros
    // below come from the root alone.
    UseSpellDocument("<Spells><Shield SpellModifier=\"1\" Cooldown=\"10\" Duration=\"5\"/></Spells>");
    CharacterStats* caster = Caster();
    Spell* shield = LearnReady<Shield>(caster);
    EXPECT_TRUE(Log::Entries().empty()) << Log::Entries().front().message;
    for (float value : {shield->spellModifier, shield->cooldown, shield->currentCooldown, shield->duration,
                        shield->currentDuration}) {
        EXPECT_FLOAT_EQ(value, 0.0f);
    }
    // No active time and no cooldown: over within two steps, and the overlay
    // reads empty rather than 0 / 0.
    Interface(shield).UseSpell();
    EXPECT_FLOAT_EQ(Interface(shield).ReturnRecoveryTimeForButton(), 0.0f);
    world.Step(2);
    EXPECT_FALSE(caster->shield);
    EXPECT_FALSE(Interface(shield).ReturnCdState());
}

TEST_F(SpellTimers, AClonedFightersSpellsAreTheClonesOwn) {
    UseSpells({{"Shield", 0, 10, 5}, {"CircularKick", 100, 7, 0}});
    CharacterStats* original = Caster("Original");
    LearnReady<Shield>(original);
    LearnReady<CircularKick>(original);

    GameObject* copy =
        Object::Instantiate(&original->gameObject(), Vector3{20.0f, 0.0f, 0.0f}, Quaternion::identity());
    auto* clone = copy->GetComponent<CharacterStats>();
    ASSERT_EQ(clone->spellList.size(), 2u);
    // The copied list must point at the copy's own components. If it still held the original's,
    // casting through the clone would act on the original fighter.
    EXPECT_EQ(clone->spellList[0].Get(), static_cast<ISpell*>(copy->GetComponent<Shield>()));
    EXPECT_EQ(clone->spellList[1].Get(), static_cast<ISpell*>(copy->GetComponent<CircularKick>()));

    // Cast at once, before the copy's own start: it acts on the copy alone.
    clone->spellList[0]->UseSpell();
    // A freshly learned spell ignores a cast before its first step, but this copy was made from a
    // spell that had already started, and it takes the cast at once.
    EXPECT_TRUE(clone->shield);
    EXPECT_TRUE(clone->spellList[0]->ReturnCdState());
    EXPECT_FALSE(original->shield);
    EXPECT_FALSE(original->spellList[0]->ReturnCdState());

    // Once started, the copy's kick spins around the copy and sounds on it.
    world.Step();
    // Each victim stands 1 unit from its fighter, and the two fighters are 20 units apart, so a
    // kick centred on the wrong one would hurt the wrong victim.
    CharacterStats* nearCopy = Fighter("NearCopy", {21.0f, 0.0f, 0.0f});
    CharacterStats* nearOriginal = Fighter("NearOriginal", {1.0f, 0.0f, 0.0f});
    // Taken before the kick, so that a sound played on the original by mistake would raise the
    // count.
    const int originalVoices = Voices(original);
    clone->spellList[1]->UseSpell();
    EXPECT_FLOAT_EQ(nearCopy->currentHp, 90.0f);
    EXPECT_FLOAT_EQ(nearOriginal->currentHp, 100.0f);
    EXPECT_EQ(Voices(clone), 1);
    EXPECT_EQ(Voices(original), originalVoices);
}

}  // namespace
}  // namespace qm
