/*
 * Casts six area spells in a headless world and checks whom they strike, freeze, bleed or pass
 * over, and what the caster regains. The fixture installs a spell table; a test then places a
 * caster, teaches it a spell, casts it and steps the world. That order matters, since the poison
 * aura takes its strength from the caster when it is learned. One table of expected results drives
 * the tests that cover several spells, and its rows use separate patches of ground because
 * fighters are not removed between rows. The later tests follow pulses and freezes over many
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "SpellWorld.h"
#include "combat/BleedingEffect.h"
#include "combat/FreezingEffect.h"
#include "framework/GameAssets.h"
#include "platform/animation/Animator.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/TextMesh.h"
#include "presentation/CharacterUI.h"
#include "presentation/DamagePopup.h"
#include "spells/CircularKick.h"
#include "spells/DeathBlow.h"
#include "spells/FrostExplosion.h"
#include "spells/IceStorm.h"
#include "spells/PoisonAura.h"
#include "spells/VampireBlow.h"

namespace qm {
namespace {

using Effect = Ref<ParticleSystem> ParticleController::*;
using testing::HeadlessWorld;

// Every blow below is 120 % of a caster's damage of 25: 30.
class AreaSpells : public testing::SpellTest {
public:
    AreaSpells() {
        // The numbers are percent of the caster's damage, cooldown and duration in seconds. The
        // storm's 0 % means that only its freeze can show whom it reached. A test that needs other
        // numbers calls UseSpells again before learning.
        UseSpells({{"CircularKick", 120, 10, 0},
                   {"DeathBlow", 120, 10, 0},
                   {"VampireBlow", 120, 10, 0},
                   {"FrostExplosion", 120, 10, 0},
                   {"PoisonAura", 120, 10, 5},
                   {"IceStorm", 0, 10, 5}});
    }

    // Public because the table below takes its address from outside the class. Returning the base
    // Spell pointer gives the instantiations one common signature, so that a single member pointer
    // type can hold them.
    template <class S>
    Spell* LearnOne(CharacterStats* fighter) {
        return LearnReady<S>(fighter);
    }

protected:
    // The damage is set before the caster is handed back, so it is in place when the spell is
    // learned.
    CharacterStats* CasterAt(Vector3 feet, float damage = 25.0f) {
        return Caster("Caster", feet, [damage](CharacterStats& c) { c.damage = damage; });
    }

    // A cast across from Spell to ISpell, resolved at run time; the spell's type must implement
    // both.
    static void Cast(Spell* spell) { dynamic_cast<ISpell*>(spell)->UseSpell(); }
    static FreezingEffect* Freeze(const CharacterStats* fighter) {
        return fighter->GetComponent<FreezingEffect>();
    }
    static bool Bleeds(const CharacterStats* fighter) {
        return fighter->GetComponent<BleedingEffect>() != nullptr;
    }
    // Looks for all three traces because no single one covers every spell: the storm takes no hit
    // points, and the circular kick leaves neither a freeze nor a bleed.
    static bool ActedOn(const CharacterStats* fighter) {
        return fighter->currentHp < fighter->maxHp || Freeze(fighter) || Bleeds(fighter);
    }
};

// The six as a fighter learns them, with what each does to a fighter in reach
// of a caster with damage 25 by the end of the cast's first frame.
struct Kind {
    const char* name;
    // Called as (this->*learn)(caster), so one loop can teach spells of different classes.
    Spell* (AreaSpells::*learn)(CharacterStats*);
    float radius;  // units from the caster's ground point
    float lost;    // hit points a victim loses
    bool freezes;
    bool bleeds;
    // Whether a fighter with full dodge chance escapes the damage. It says nothing about the
    // freeze, which is judged by the freezes field alone.
    bool dodgeable;
    const char* animation;
    // Selects the particle system on whichever caster is at hand, as a pointer to a member of
    // ParticleController.
    Effect effect;
};

// A row's position also decides its patch: row 2, the vampire blow, plays out around x = 80. Rows
// must stay elements of this array, because Patch subtracts the array's start from the row's
// address.
const Kind kKinds[] = {
    {"circular kick", &AreaSpells::LearnOne<CircularKick>, 3.0f, 30.0f, false, false, false, "CircularAttack",
     &ParticleController::circularKick},
    {"death blow", &AreaSpells::LearnOne<DeathBlow>, 3.0f, 30.0f, false, true, false, "CircularAttack",
     &ParticleController::deathBlow},
    {"vampire blow", &AreaSpells::LearnOne<VampireBlow>, 3.0f, 30.0f, false, false, false, "CircularAttack",
     &ParticleController::vampireBlow},
    {"frost explosion", &AreaSpells::LearnOne<FrostExplosion>, 3.5f, 30.0f, true, false, true, "MagicArea",
     &ParticleController::frostExplosion},
    {"poison aura", &AreaSpells::LearnOne<PoisonAura>, 3.5f, 30.0f, false, false, true, "MagicArea",
     &ParticleController::poisonAura},
    {"ice storm", &AreaSpells::LearnOne<IceStorm>, 3.5f, 0.0f, true, false, false, "MagicArea",
     &ParticleController::iceStorm},
};

// Each case on its own patch of ground, far from the others.
Vector3 Patch(const Kind& kind) { return {40.0f * static_cast<float>(&kind - kKinds), 0.0f, 0.0f}; }

// An offset on the ground plane, with the angle measured from +z towards +x: 0 degrees gives {0,
// 0, distance} and 90 degrees gives {distance, 0, 0}.
Vector3 Toward(float degrees, float distance) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {distance * std::sin(r), 0.0f, distance * std::cos(r)};
}

TEST_F(AreaSpells, EachActsOnEveryOtherFighterInItsReachAndOnNobodyJustBeyondIt) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const Vector3 origin = Patch(kind);
        CharacterStats* caster = CasterAt(origin);
        caster->maxHp = 200.0f;  // room for the vampire blow's share
        caster->currentHp = 5.0f;
        // Fighters are placed 0.05 on either side of this distance, which pins the reach down to a
        // band 0.1 wide.
        const float edge = EdgeOfReach(kind.radius);
        std::vector<CharacterStats*> inside;
        std::vector<CharacterStats*> outside;
        // The two rings interleave, with insiders at 0, 135 and 250 degrees and outsiders at 60,
        // 195 and 310, so a reach that is off-centre or covers only a sector would fail.
        for (float degrees : {0.0f, 135.0f, 250.0f}) {
            inside.push_back(Fighter("In", origin + Toward(degrees, edge - 0.05f)));
            outside.push_back(Fighter("Out", origin + Toward(degrees + 60.0f, edge + 0.05f)));
        }
        // A fourth victim well inside, so that the spell must act on the whole area and not just
        // near its rim.
        inside.push_back(Fighter("Close", origin + Toward(300.0f, 1.0f)));
        Spell* spell = (this->*kind.learn)(caster);

        Cast(spell);
        // Counted before any step, so the sound has to start in the cast itself.
        EXPECT_EQ(Voices(caster), 1);
        world.Step();  // an aura's first pulse
        EXPECT_EQ(caster->GetComponent<Animator>()->currentStateName(), kind.animation);
        EXPECT_TRUE((caster->GetComponent<ParticleController>()->*kind.effect)->isPlaying());
        for (CharacterStats* victim : inside) {
            EXPECT_FLOAT_EQ(victim->currentHp, 100.0f - kind.lost);
            EXPECT_EQ(Freeze(victim) != nullptr, kind.freezes);
            EXPECT_EQ(Bleeds(victim), kind.bleeds);
        }
        for (CharacterStats* bystander : outside) EXPECT_FALSE(ActedOn(bystander));

        const bool vampire = spell->spellType == Spells::vampireBlow;
        // With four victims the vampire blow gives back 4 × 30, taking the caster from 5 to 125.
        // For the other five spells the caster must stay at exactly 5, which also shows that it
        // did not strike itself.
        EXPECT_FLOAT_EQ(caster->currentHp, vampire ? 5.0f + 4 * 30.0f : 5.0f);
        EXPECT_EQ(Freeze(caster), nullptr) << "never the caster";
        EXPECT_FALSE(Bleeds(caster));
        // A freeze slows its fighter, so an unchanged speed rules out a slowdown even where no
        // freeze component is found.
        EXPECT_FLOAT_EQ(caster->movementSpeed, 5.0f);
    }
}

// Separates a reach measured from the ground from one measured from the caster's own position, by
// checking one fighter that only the second would take and one that only the first would.
TEST_F(AreaSpells, TheReachIsCentredOnTheGroundUnderTheCasterWhateverItsHeight) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // On a ledge 4 up: a neighbour there has every collider above any
        // reach, while one on the ground near the reach's rim is struck, out
        // of reach of a sphere round the caster's own height.
        const Vector3 origin = Patch(kind);
        CharacterStats* caster = CasterAt(origin + Vector3{0.0f, 4.0f, 0.0f});
        CharacterStats* neighbour = Fighter("Neighbour", origin + Vector3{1.0f, 4.0f, 0.0f});
        // For a radius of 3 this fighter stands 2.9 along the ground but about 4.9 from the
        // caster's feet, since 4 units of height come on top.
        CharacterStats* below = Fighter("Below", origin + Vector3{kind.radius - 0.1f, 0.0f, 0.0f});
        Spell* spell = (this->*kind.learn)(caster);
        Cast(spell);
        world.Step();
        EXPECT_FALSE(ActedOn(neighbour));
        EXPECT_TRUE(ActedOn(below));
    }
}

// Hit points show whether the blow landed, and the popup shows that a miss was really a dodge and
// not a spell that failed to reach.
TEST_F(AreaSpells, TheBlowsCannotBeDodgedTheBlastAndTheAuraCanAndTheBlastFreezesADodgerAnyway) {
    GameObject* popup = world.scene->CreateTemplate("Popup");
    popup->AddComponent<DamagePopup>();
    popup->CreateChild("Text")->AddComponent<TextMesh>();
    // The popup template has to be registered before the first cast, as the count below relies on
    // the popups made from it.
    world.Create("GameAssets")->AddComponent<GameAssets>()->pfDamagePopup = popup;
    const auto dodges = [] {
        int shown = 0;
        // Searches the whole world, so popups left by earlier rows are counted too; callers
        // compare the count before and after a cast.
        for (DamagePopup* p : FindObjectsOfType<DamagePopup>()) {
            shown += p->GetComponentInChildren<TextMesh>()->text() == "Мимо" ? 1 : 0;
        }
        return shown;
    };

    for (const Kind& kind : kKinds) {
        if (kind.lost == 0.0f) continue;  // the storm strikes no blow
        SCOPED_TRACE(kind.name);
        const Vector3 origin = Patch(kind);
        CharacterStats* caster = CasterAt(origin);
        CharacterStats* dodger =
            Fighter("Dodger", origin + Vector3{1.0f, 0.0f, 0.0f}, 0.0f, [](CharacterStats& s) {
                s.chanceDodge = 100.0f;  // dodges whatever is drawn
                s.gameObject().AddComponent<CharacterUI>();
            });
        Spell* spell = (this->*kind.learn)(caster);
        const int dodgedBefore = dodges();
        Cast(spell);
        world.Step();
        EXPECT_FLOAT_EQ(dodger->currentHp, kind.dodgeable ? 100.0f : 70.0f);
        EXPECT_EQ(dodges() - dodgedBefore, kind.dodgeable ? 1 : 0);
        // The frost explosion is the one row here that freezes: its dodger keeps all 100 hit
        // points and is frozen all the same.
        EXPECT_EQ(Freeze(dodger) != nullptr, kind.freezes);
    }
}

// The shield halves the blow, 30 to 15, but not the bleeding: four ticks of 6 take 24 in both
// cases, so 70 falls to 46 and 85 to 61.
TEST_F(AreaSpells, TheDeathBlowBleedsFromTheFullAmountThroughAShield) {
    const struct {
        bool shield;
        float afterBlow;
        float afterBleeding;  // four ticks of a fifth of 30
    } cases[] = {
        {false, 70.0f, 46.0f},
        {true, 85.0f, 61.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shield);
        const Vector3 origin{40.0f * static_cast<float>(&c - cases), 0.0f, 0.0f};
        CharacterStats* caster = CasterAt(origin);
        CharacterStats* victim = Fighter("Victim", origin + Vector3{0.0f, 0.0f, 1.0f}, 180.0f,
                                         [&](CharacterStats& s) { s.shield = c.shield; });
        Cast(LearnOne<DeathBlow>(caster));
        // No step has run since the cast, so this sees the blow alone, before any bleeding.
        EXPECT_FLOAT_EQ(victim->currentHp, c.afterBlow);
        // Long enough for the four ticks and for the effect to remove itself.
        world.StepSeconds(5.0f);
        EXPECT_FLOAT_EQ(victim->currentHp, c.afterBleeding);
        EXPECT_FALSE(Bleeds(victim));
    }
}

// The share counts fighters struck, not hit points lost: three victims give 3 × 12 = 36 even
// though one of them is invulnerable, and a shielded one still counts for the full 12.
TEST_F(AreaSpells, TheVampireBlowRegainsTheAmountForEveryFighterStruckWhateverItDidToThem) {
    // 120 % of damage 10: 12 to each.
    const struct {
        const char* name;
        std::vector<const char*> victims;
        float regained;
    } cases[] = {
        {"nobody", {}, 0.0f},
        {"one", {"plain"}, 12.0f},
        {"one of three invulnerable", {"plain", "invulnerable", "plain"}, 36.0f},
        {"shielded and invulnerable", {"shielded", "invulnerable"}, 24.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 origin{40.0f * static_cast<float>(&c - cases), 0.0f, 0.0f};
        CharacterStats* caster = CasterAt(origin, 10.0f);
        // Starting at 50 leaves the largest share, 36, room to show in full.
        caster->currentHp = 50.0f;
        float spot = 0.0f;
        // Building a std::string makes the comparisons below compare text; two char pointers would
        // be compared by address.
        for (const std::string kind : c.victims) {
            Fighter(kind, origin + Toward(spot += 90.0f, 1.5f), 0.0f, [&](CharacterStats& s) {
                s.invulnerability = kind == "invulnerable";
                s.shield = kind == "shielded";
            });
        }
        Cast(LearnOne<VampireBlow>(caster));
        EXPECT_FLOAT_EQ(caster->currentHp, 50.0f + c.regained);
    }
}

// The gap is a second plus one frame, about 1.017 s, so five pulses fit into the 5 s duration: the
// fifth comes at 4.067 s and a sixth would be due at about 5.08 s.
TEST_F(AreaSpells, ThePoisonPulseIsFixedWhenLearnedAndFallsASecondAndAFrameApart) {
    UseSpells({{"PoisonAura", 15, 10, 5}});
    CharacterStats* caster = CasterAt({}, 20.0f);
    CharacterStats* victim = Fighter("Victim", {0.0f, 0.0f, 2.0f}, 180.0f);
    Spell* aura = LearnOne<PoisonAura>(caster);
    caster->damage = 100.0f;  // grown since the spell was learned

    Cast(aura);
    std::vector<float> pulses;  // seconds after the cast's first frame
    float before = victim->currentHp;
    // Runs three seconds past the duration, so a pulse after the end would be recorded and fail
    // the count.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        world.Step();
        if (victim->currentHp != before) {
            EXPECT_FLOAT_EQ(before - victim->currentHp, 3.0f) << "20 × 15 %, not 100 × 15 %";
            pulses.push_back(static_cast<float>(frame) * HeadlessWorld::kFrame);
            before = victim->currentHp;
        }
    }
    EXPECT_FALSE(aura->isActiv);
    EXPECT_FALSE(caster->GetComponent<ParticleController>()->poisonAura->isEmitting());
    const std::vector<float> expected = {0.0f, 1.017f, 2.033f, 3.05f, 4.067f};
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same
    // count.
    ASSERT_EQ(pulses.size(), expected.size());
    for (std::size_t i = 0; i < pulses.size(); ++i) EXPECT_NEAR(pulses[i], expected[i], 0.005f) << i;
}

// What a fighter's freeze did, frame by frame, from the moment it is made.
struct FreezeWatch {
    // A freeze that is already running is taken as the starting point, so it does not count as a
    // renewal later on.
    explicit FreezeWatch(CharacterStats* watched) : fighter(watched) {
        if (const FreezingEffect* freeze = fighter->GetComponent<FreezingEffect>()) {
            held = true;
            first = freeze->handle();
            previous = freeze->timer;
        }
    }

    // Call it exactly once after each step, with rising frame numbers from 1: it detects changes
    // by comparing with the timer it saw on the call before.
    void See(int frame) {
        const std::vector<FreezingEffect*> freezes = fighter->gameObject().GetComponents<FreezingEffect>();
        if (freezes.size() > 1) doubled = true;
        if (freezes.empty()) {
            // Only the first thaw is kept; -1 stands for not thawed yet.
            if (held && thawed < 0) thawed = frame;
            held = false;
            return;
        }
        const FreezingEffect* freeze = freezes.front();
        if (first.index == 0) first = freeze->handle();
        // A different handle means the old freeze was replaced by a new one instead of being
        // prolonged.
        if (freeze->handle() != first) doubled = true;
        // The timer otherwise only runs down, so a rise marks a renewal. A cut from 2.5 s to 1 s
        // is no rise and is not counted; the test checks that separately.
        if (!held || freeze->timer > previous + 0.1f) {  // frozen or renewed on this frame
            // The value from the frame before, so it is what was left just ahead of the renewal. A
            // fighter not yet frozen has no remainder to record.
            if (held) leastLeft = std::min(leastLeft, previous);
            // Set to 1 s, and counted down by this frame unless just made.
            if (freeze->timer < 1.0f - HeadlessWorld::kFrame - 1e-4f || freeze->timer > 1.0f)
                notToASecond = true;
            ++renewals;
            lastRenewal = frame;
        }
        held = true;
        previous = freeze->timer;
        if (fighter->movementSpeed < 0.4f) doubled = true;  // 10 % of 5 once, 1 % twice
    }

    CharacterStats* fighter;
    bool held = false;
    HandleId first{};
    float previous = 0.0f;
    int renewals = 0;
    int lastRenewal = -1;
    int thawed = -1;
    float leastLeft = 10.0f;  // seconds the freeze still had when the storm renewed it
    bool notToASecond = false;
    bool doubled = false;  // a second freeze, or slowed twice
};

TEST_F(AreaSpells, TheStormCutsARunningFreezeToASecondAndRenewsItWhileInReach) {
    // The blast freezes the first fighter from the left; the storm, cast
    // from the right half a second later, then moves off to a second fighter.
    CharacterStats* blaster = CasterAt({-3.0f, 0.0f, 0.0f});
    // The casters stand 6 apart with the first fighter 3 from each, so both spells, with a reach
    // of 3.5, take in that fighter but not the other caster.
    CharacterStats* stormer = CasterAt({3.0f, 0.0f, 0.0f});
    CharacterStats* first = Fighter("First", {});
    CharacterStats* second = Fighter("Second", {42.0f, 0.0f, 0.0f});
    Spell* blast = LearnOne<FrostExplosion>(blaster);
    Spell* storm = LearnOne<IceStorm>(stormer);
    Cast(blast);
    world.StepSeconds(0.5f);
    ASSERT_NE(Freeze(first), nullptr);
    ASSERT_NEAR(Freeze(first)->timer, 2.5f, 0.05f);
    EXPECT_EQ(Freeze(stormer), nullptr) << "out of the blast's reach";

    FreezeWatch watches[] = {FreezeWatch(first), FreezeWatch(second)};
    int frame = 0;  // the cast's first frame is 1
    // The frame counter lives outside the lambda, so numbering runs on from one call to the next.
    const auto watchFor = [&](int frames) {
        for (const int end = frame + frames; frame < end;) {
            world.Step();
            ++frame;
            for (FreezeWatch& w : watches) w.See(frame);
        }
    };
    Cast(storm);
    watchFor(1);
    EXPECT_NEAR(Freeze(first)->timer, 1.0f, HeadlessWorld::kFrame + 1e-4f) << "cut from 2.5 s";
    watchFor(2 * 60);
    // Now 2 units from the second fighter and 40 from the first, which leaves the first one's
    // freeze to run out.
    stormer->transform().SetPosition({40.0f, 0.0f, 0.0f});
    watchFor(5 * 60);
    ASSERT_FALSE(storm->isActiv);
    EXPECT_FALSE(stormer->GetComponent<ParticleController>()->iceStorm->isEmitting());

    // The time between two storm pulses: half a second plus a frame, about 31 frames.
    const float pulse = 0.5f + HeadlessWorld::kFrame;
    for (const FreezeWatch& w : watches) {
        SCOPED_TRACE(w.fighter->name);
        // The first fighter is the tight case. Its pulses fall near frames 1, 32, 63 and 94 before
        // the storm moves after frame 121, and the one on frame 1 is the uncounted cut, which
        // leaves three.
        EXPECT_GE(w.renewals, 3);
        EXPECT_FALSE(w.notToASecond);
        EXPECT_FALSE(w.doubled) << "one freeze, held rather than frozen again";
        EXPECT_GT(w.leastLeft, 1.0f - pulse - HeadlessWorld::kFrame) << "renewed at every pulse";
        // Must hold before the subtraction below, where an unset -1 would give a meaningless time.
        ASSERT_GT(w.thawed, 0);
        EXPECT_NEAR(static_cast<float>(w.thawed - w.lastRenewal) * HeadlessWorld::kFrame, 1.0f,
                    kFrameTolerance)
            << "a second after the last pulse that reached it";
        EXPECT_NEAR(w.fighter->movementSpeed, 5.0f, 1e-5f);
    }
    EXPECT_LT(watches[0].thawed, 3 * 60) << "thawed after the storm left, while it still ran";
    EXPECT_GT(watches[1].lastRenewal, 4 * 60) << "held until the storm's end";
    EXPECT_EQ(Freeze(stormer), nullptr) << "never the caster";
}

// The pulse timer keeps what was left of it when an activation ends: the next
// activation's first pulse waits out that remainder instead of falling at the cast.
TEST_F(AreaSpells, ALaterActivationFirstWaitsOutThePulseTimersRemainder) {
    UseSpells({{"PoisonAura", 15, 1, 1.5f}});
    CharacterStats* caster = CasterAt({}, 20.0f);
    CharacterStats* victim = Fighter("Victim", {1.5f, 0.0f, 0.0f});
    auto* aura = static_cast<PoisonAura*>(LearnOne<PoisonAura>(caster));
    Cast(aura);
    // Stops between the second pulse and the end of the activation at 1.5 s, with two pulses of 3
    // taken from 100.
    world.StepSeconds(1.2f);  // pulses at about 0 and 1.02 s
    ASSERT_FLOAT_EQ(victim->currentHp, 94.0f);
    SecondsUntil([&] { return !aura->ReturnCdState(); });
    const float left = aura->tickTimer;
    // The remainder has to be clearly above zero, or a pulse at the cast could not be told from
    // one that waited.
    ASSERT_GT(left, 0.3f);  // about 0.5 s, untouched by the cooldown

    Cast(aura);
    float hp = victim->currentHp;
    float firstPulse = -1.0f;
    // One activation's 1.5 s in whole frames, rounded to the nearest, so the search ends when the
    // second activation does.
    const int frames = static_cast<int>(1.5f / HeadlessWorld::kFrame + 0.5f);
    for (int frame = 1; frame <= frames && firstPulse < 0.0f; ++frame) {
        world.Step();
        if (victim->currentHp != hp) firstPulse = static_cast<float>(frame) * HeadlessWorld::kFrame;
        hp = victim->currentHp;
    }
    ASSERT_GE(firstPulse, 0.0f) << "no pulse in the second activation";
    EXPECT_NEAR(firstPulse, left + HeadlessWorld::kFrame, 1.5f * HeadlessWorld::kFrame);
}

}  // namespace
}  // namespace qm
