// The four projectile spells on the real fighter and projectile templates:
// the timers as the button overlay sees them, where and which way a
// projectile leaves, its flight, life and burst, what stops it and what it
// passes, that it never strikes its caster, and what each kind does to the
// fighters on its path, at the edge of its reach and just beyond.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DashProjectileWorld.h"
#include "combat/BleedingEffect.h"
#include "combat/FreezingEffect.h"
#include "combat/StunEffect.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "presentation/ParticleController.h"
#include "spells/BloodySphere.h"
#include "spells/IceBall.h"
#include "spells/PowerWave.h"
#include "spells/StunShot.h"

namespace qm::testing {
namespace {

// Declared ahead because the learn member of ShotCase takes a ProjectileTest& and the class itself
// needs ShotCase to be complete.
class ProjectileTest;

// One row of the table that most tests loop over. The element string does triple duty: it names
// the spell for OnlySpell, labels the trace and, with "Explosion" appended, gives the name under
// which the burst is found in the scene.
struct ShotCase {
    const char* element;
    Spells::SpellType type;
    float speed;     // units per second the push gives the template's 1 kg body
    bool endsOnHit;  // ends at the first fighter struck
    bool bleeding;
    // A pointer to member rather than an object, so a row holds no fighter; ReachOf applies it to
    // the player's ParticleController when it is called.
    Ref<GameObject> ParticleController::*projectile;  // the template on the fighter's effects
    std::function<Spell*(ProjectileTest&, CharacterStats&)> learn;
};

// The cast is resolved at run time and its result is dereferenced without a null test, so pass
// only spells that implement ISpell.
ISpell& AsSpell(Spell* spell) { return *dynamic_cast<ISpell*>(spell); }

class ProjectileTest : public DashProjectileTest {
protected:
    // Hides the concrete spell type behind one signature so that four different spells fit in one
    // table. Nothing is captured: the running test arrives as an argument, which is what lets the
    // static Shots() build the rows.
    template <class S>
    static std::function<Spell*(ProjectileTest&, CharacterStats&)> Learner() {
        // The explicit return type turns the concrete pointer from Learn into a Spell*.
        return [](ProjectileTest& test, CharacterStats& fighter) -> Spell* { return test.Learn<S>(fighter); };
    }

    // StunShot is the one row that ends on a hit and BloodySphere the one that bleeds. A new
    // projectile spell added here runs through each test that loops over the table, so its speed
    // and flags must match its real template.
    static std::vector<ShotCase> Shots() {
        return {{"StunShot", Spells::stunShot, 10.0f, true, false, &ParticleController::StunShot,
                 Learner<StunShot>()},
                {"IceBall", Spells::iceBall, 5.0f, false, false, &ParticleController::IceBall,
                 Learner<IceBall>()},
                {"BloodySphere", Spells::bloodySphere, 10.0f, false, true, &ParticleController::BloodySphere,
                 Learner<BloodySphere>()},
                {"PowerWave", Spells::powerWave, 12.0f, false, false, &ParticleController::PowerWave,
                 Learner<PowerWave>()}};
    }

    /// The one projectile in flight, or nullptr.
    static SkillShot* Flying() {
        // Null means none or more than one. Loops that wait for nullptr therefore also stop if a
        // second projectile appears.
        const std::vector<SkillShot*> shots = Projectiles();
        return shots.size() == 1 ? shots.front() : nullptr;
    }

    /// Casts and steps to the frame the projectile leaves; that projectile.
    SkillShot* Throw(Spell* spell) {
        // The field should be empty beforehand: with a projectile already in flight the condition
        // below holds without waiting for the new one, and the older one is returned. The limit of
        // 60 frames is twice the half second between cast and departure; if nothing leaves by then
        // the result is nullptr.
        AsSpell(spell).UseSpell();
        StepUntil([] { return !Projectiles().empty(); }, 60);
        return Flying();
    }

    /// Steps until no projectile is left; the seconds that took.
    float UntilAllEnded(int limit = 400) {
        // The default limit of 400 frames is about 6.7 s, more than twice the 3 s life of a
        // projectile that meets nothing.
        return static_cast<float>(StepUntil([] { return Projectiles().empty(); }, limit)) * kFrame;
    }

    /// Trigger radius of the kind's projectile template, units.
    float ReachOf(const ShotCase& c) const {
        // Read from the template, so the reach is known before anything is thrown and follows any
        // change to the template.
        const GameObject* shot = (player->GetComponent<ParticleController>()->*c.projectile).Get();
        return shot->GetComponent<SphereCollider>()->radius();
    }

    static float Lost(const CharacterStats& fighter) { return fighter.maxHp - fighter.currentHp; }

    /// Clears the field for the next case of a table.
    void Clear(Spell* spell, const std::vector<CharacterStats*>& fighters) {
        // Order matters: the projectiles end first, so none is left to fly into the next case, and
        // only then do the fighters and the spell go. The last 70 frames are about 1.17 s, longer
        // than the 1 s a burst stays. Pointers to the bots and the spell are dangling after this
        // call.
        UntilAllEnded();
        for (CharacterStats* bot : fighters) Object::DestroyImmediate(&bot->gameObject());
        Object::DestroyImmediate(spell);
        world.Step(70);  // bursts gone
    }
};

TEST_F(ProjectileTest, TheOverlayEmptiesFromTheCastAndTheProjectileLeavesHalfASecondLater) {
    for (const ShotCase& c : Shots()) {
        SCOPED_TRACE(c.element);
        // The second number is the damage in per cent and the third the recovery in seconds; 2 s
        // here gives the 0.75 and 2.0 expected further down.
        OnlySpell(c.element, 100.0f, 2.0f, 0.0f);
        Spell* spell = c.learn(*this, *player);
        ISpell& button = AsSpell(spell);
        EXPECT_FALSE(button.ReturnCdState()) << "ready at once";
        // Kept as a baseline because the count carries over from earlier rows; each check asks for
        // exactly one more.
        const std::uint64_t voices = VoicesStarted();

        button.UseSpell();
        EXPECT_TRUE(button.ReturnCdState());
        EXPECT_FLOAT_EQ(button.ReturnRecoveryTimeForButton(), 1.0f);
        EXPECT_EQ(VoicesStarted(), voices + 1) << "the spell's sound";
        EXPECT_TRUE(Projectiles().empty());
        world.Step();
        EXPECT_LT(button.ReturnRecoveryTimeForButton(), 1.0f) << "emptying before anything has left";
        // The leading 1 counts the single step taken above, so wait holds the frames since the
        // cast: about 30 for half a second.
        const int wait = 1 + StepUntil([] { return !Projectiles().empty(); }, 60);
        EXPECT_NEAR(static_cast<float>(wait) * kFrame, 0.5f, 1.5f * kFrame);
        EXPECT_EQ(Projectiles().size(), 1u);
        // Recovery runs from the cast, not from the departure: with 0.5 s of 2 s gone, (2 - 0.5) /
        // 2 = 0.75 is left. The tolerance of 0.02 equals 0.04 s, a little over two frames.
        EXPECT_NEAR(button.ReturnRecoveryTimeForButton(), 0.75f, 0.02f);

        button.UseSpell();  // while cooling: nothing, and no second projectile
        EXPECT_EQ(VoicesStarted(), voices + 1);
        // Longer than the half-second wait, so a projectile from the refused second cast would be
        // out by now. The first one, with its 3 s life, is still flying and accounts for the count
        // of one.
        world.StepSeconds(0.6f);
        EXPECT_EQ(Projectiles().size(), 1u);
        // The 36 is the 0.6 s just stepped, at 60 frames per second. The sum is again counted from
        // the first cast and should come to about 120 frames, which also shows that the refused
        // cast did not restart the recovery.
        const int cooling = wait + 36 + StepUntil([&] { return !button.ReturnCdState(); });
        EXPECT_NEAR(static_cast<float>(cooling) * kFrame, 2.0f, 2.5f * kFrame);
        Clear(spell, {});
    }
}

TEST_F(ProjectileTest, ItLeavesFromWhereTheCasterStandsAndLooksAtTheEndOfTheWait) {
    for (const ShotCase& c : Shots()) {
        SCOPED_TRACE(c.element);
        // Undoes the move and turn that the previous row made below.
        PlacePlayer({}, 0.0f);
        OnlySpell(c.element, 100.0f, 1.0f, 0.0f);
        Spell* spell = c.learn(*this, *player);
        AsSpell(spell).UseSpell();
        // Ten frames are a sixth of a second, so the caster moves while the wait is still running.
        world.Step(10);
        // Turned a quarter to the right and stepped aside within the wait.
        player->transform().SetPosition({2.0f, 0.0f, 1.0f});
        // A yaw of 90 degrees turns the facing from +z to +x, so from here the flight is checked
        // along x.
        player->transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        StepUntil([] { return !Projectiles().empty(); }, 60);
        SkillShot* shot = Flying();
        ASSERT_NE(shot, nullptr);
        const Vector3 start = shot->transform().position();
        // Looser along x because the projectile may already have flown for a frame when it is
        // first seen: at 12 units per second that is 0.2 units. Height and z do not change in
        // flight, so they are held tightly.
        EXPECT_NEAR(start.x, 2.0f, 0.25f);
        EXPECT_NEAR(start.y, 1.0f, 1e-3f) << "1 unit above the caster's feet";
        EXPECT_NEAR(start.z, 1.0f, 1e-3f);

        world.Step(30);
        // Half a second into a 3 s life the same object must still be flying; the pointer is
        // compared before it is used again.
        ASSERT_EQ(Flying(), shot);
        const Vector3 velocity = shot->GetComponent<Rigidbody>()->velocity();
        EXPECT_NEAR(velocity.x, c.speed, 0.05f * c.speed) << "one push: straight along the new facing";
        EXPECT_NEAR(velocity.y, 0.0f, 1e-3f) << "no fall";
        EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
        EXPECT_NEAR(shot->transform().position().z, 1.0f, 1e-3f);
        Clear(spell, {});
    }
}

TEST_F(ProjectileTest, AProjectileThatMeetsNothingBurstsAfterThreeSecondsAndTheBurstGoesASecondLater) {
    for (const ShotCase& c : Shots()) {
        SCOPED_TRACE(c.element);
        PlacePlayer({}, 0.0f);
        OnlySpell(c.element, 100.0f, 1.0f, 0.0f);
        Spell* spell = c.learn(*this, *player);
        SkillShot* shot = Throw(spell);
        ASSERT_NE(shot, nullptr);
        EXPECT_FLOAT_EQ(shot->LiveTime(), 3.0f);
        const std::string burst = std::string(c.element) + "Explosion";
        // Updated on each frame of the flight, because once the projectile has ended there is no
        // object left to ask for its position.
        Vector3 last;
        const int frames = StepUntil([&] {
            SkillShot* flying = Flying();
            if (flying) last = flying->transform().position();
            return flying == nullptr;
        });
        EXPECT_NEAR(static_cast<float>(frames) * kFrame, 3.0f, 2.5f * kFrame);
        // Life times speed, starting from z = 0: 15 units for IceBall at 5 units per second, 36
        // for PowerWave at 12.
        EXPECT_NEAR(last.z, 3.0f * c.speed, 0.1f * c.speed);
        GameObject* shown = FindGameObject(burst);
        ASSERT_NE(shown, nullptr) << "a burst where it ended";
        // The position was recorded up to a frame before the end, so the burst may lie a little
        // further on, by 0.2 units for the fastest.
        EXPECT_NEAR(Vector3::Distance(shown->transform().position(), last), 0.0f, 0.5f);
        // The two steps bracket the one second: the burst is still there after 0.9 s and gone
        // after 1.1 s.
        world.StepSeconds(0.9f);
        EXPECT_NE(FindGameObject(burst), nullptr);
        world.StepSeconds(0.2f);
        EXPECT_EQ(FindGameObject(burst), nullptr) << "the burst is removed 1 s after it appeared";
        // Clear is not needed here: the flight is over, the burst has been seen to go and no bots
        // were made.
        Object::DestroyImmediate(spell);
    }
}

TEST_F(ProjectileTest, TheWallLayerStopsItAndWhatCarriesNoFighterOnItsOwnObjectLetsItPass) {
    for (const ShotCase& c : Shots()) {
        SCOPED_TRACE(c.element);
        PlacePlayer({}, 0.0f);
        OnlySpell(c.element, 100.0f, 1.0f, 0.0f);
        Spell* spell = c.learn(*this, *player);
        // A block on another layer, and a part of a fighter beside the path
        // that reaches into it (the fighter itself stands out of reach).
        GameObject* block = Box("Block", {0.0f, 1.0f, 3.0f}, {2.0f, 2.0f, 0.5f}, kFloorLayer);
        // Facing 270 degrees the bot looks along -x, so the child placed 3 units ahead of it at
        // height 1 lands at (0, 1, 5), in the line of flight, while the bot stays 3 units to the
        // side.
        CharacterStats* owner = Bot({3.0f, 0.0f, 5.0f}, 270.0f);
        GameObject* part = owner->gameObject().CreateChild("Shaft");
        // Sharing the fighter's layer rules the layer out as the reason it is passed: what differs
        // is that the part has no CharacterStats on its own object.
        part->SetLayer(owner->gameObject().layer());
        part->transform().SetLocalPosition({0.0f, 1.0f, 3.0f});  // ahead of it: across the path
        part->AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 1.0f});
        // One unit deep and centred on z = 8, so its near face is at 7.5, the upper bound checked
        // below.
        GameObject* wall = Box("Wall", {0.0f, 1.5f, 8.0f}, {4.0f, 3.0f, 1.0f});
        world.Step(2);

        SkillShot* shot = Throw(spell);
        ASSERT_NE(shot, nullptr);
        Vector3 last;
        StepUntil([&] {
            SkillShot* flying = Flying();
            if (flying) last = flying->transform().position();
            return flying == nullptr;
        });
        // 6.5 lies behind both the block at 3 and the part at 5, so ending at either would fail
        // here.
        EXPECT_GT(last.z, 6.5f) << "it passed the block and the fighter's part";
        EXPECT_LT(last.z, 8.0f - 0.5f) << "it ended at the wall's face";
        EXPECT_FLOAT_EQ(owner->currentHp, owner->maxHp);
        EXPECT_NE(FindGameObject(std::string(c.element) + "Explosion"), nullptr);
        // Clear removes only the fighters it is given, so these two go separately; left standing,
        // they would be doubled in the next row.
        for (GameObject* object : {block, wall}) Object::DestroyImmediate(object);
        Clear(spell, {owner});
    }
}

TEST_F(ProjectileTest, ItNeverStrikesItsCasterThoughItLeavesFromInsideIt) {
    for (const ShotCase& c : Shots()) {
        SCOPED_TRACE(c.element);
        // The recovery of 0.2 s is shorter than the half-second wait, so the spell is ready again
        // by the time a projectile has left.
        OnlySpell(c.element, 100.0f, 0.2f, 0.0f);
        // A bot throws at the player standing in front of it.
        PlacePlayer({0.0f, 0.0f, 4.0f}, 180.0f);
        CharacterStats* caster = Bot({}, 0.0f);
        Spell* spell = c.learn(*this, *caster);
        caster->damage = 10.0f;
        // Taken as a baseline rather than assumed to be zero: the health restored at the end of a
        // row can still drop from bleeding ticks while the bursts fade.
        const float before = Lost(*player);
        for (int throws = 0; throws < 3; ++throws) {
            ASSERT_NE(Throw(spell), nullptr);
            StepUntil([&] { return !AsSpell(spell).ReturnCdState(); });
        }
        UntilAllEnded();
        EXPECT_FLOAT_EQ(caster->currentHp, caster->maxHp);
        EXPECT_TRUE(caster->gameObject().GetComponents<StunEffect>().empty());
        EXPECT_TRUE(caster->gameObject().GetComponents<FreezingEffect>().empty());
        EXPECT_TRUE(caster->gameObject().GetComponents<BleedingEffect>().empty());
        EXPECT_GT(Lost(*player), before) << "the one in front is struck";
        // Compared while the caster still exists; it is destroyed just below.
        EXPECT_EQ(player->lastDamageCharacter.Get(), caster);
        player->currentHp = player->maxHp;
        Object::DestroyImmediate(&caster->gameObject());
        world.Step(70);
        // The player outlives the rows, so a bleed left by BloodySphere would go on ticking into
        // the next one.
        for (auto* effect : player->gameObject().GetComponents<BleedingEffect>())
            Object::DestroyImmediate(effect);
    }
}

TEST_F(ProjectileTest, TheBlowIsTheModifierOnTheWholeDamageUndodgeableAndHalvedByAShield) {
    for (const ShotCase& c : Shots()) {
        SCOPED_TRACE(c.element);
        PlacePlayer({}, 0.0f);
        OnlySpell(c.element, 150.0f, 1.0f, 0.0f);
        Spell* spell = c.learn(*this, *player);
        // The fraction shows the order of the sum: cut to 20 first, 150 % gives 30, whereas
        // cutting afterwards would give 31.
        player->damage = 20.7f;
        CharacterStats* victim = Bot({0.0f, 0.0f, 4.0f});
        // With a dodge chance of 100, a loss of health shows that the blow skipped the dodge.
        victim->chanceDodge = 100.0f;
        victim->shield = true;
        world.Step(2);
        SkillShot* shot = Throw(spell);
        ASSERT_NE(shot, nullptr);
        // Copied while the projectile is in flight, since it may be gone once it has struck.
        const CharacterStats::DamageInfo blow = shot->Blow();
        EXPECT_FLOAT_EQ(blow.damageValue, 30.0f) << "150 % of 20, the damage cut to whole first";
        EXPECT_TRUE(blow.cantВodge);
        EXPECT_FALSE(blow.isCritical);
        EXPECT_EQ(blow.isBleeding, c.bleeding);
        EXPECT_EQ(blow.attackCharacter.Get(), player);
        // Stops at the first loss, before a bleeding tick can add to it, so the 15 is the blow
        // alone: half of 30.
        StepUntil([&] { return Lost(*victim) > 0.0f; }, 120);
        EXPECT_FLOAT_EQ(Lost(*victim), 15.0f) << "halved by the shield, never dodged";
        EXPECT_EQ(victim->gameObject().GetComponents<BleedingEffect>().size(), c.bleeding ? 1u : 0u);
        Clear(spell, {victim});
    }
}

TEST_F(ProjectileTest, TheStunShotStunsAndStrikesTheFirstFighterAndEndsThere) {
    OnlySpell("StunShot", 100.0f, 1.0f, 0.0f);
    StunShot* spell = Learn<StunShot>(*player);
    PlacePlayer({}, 0.0f);
    CharacterStats* first = Bot({0.0f, 0.0f, 3.0f});
    // 1.2 units behind the first, which leaves 0.2 between two capsules of radius 0.5: a
    // projectile that flew on even briefly would reach it.
    CharacterStats* behind = Bot({0.0f, 0.0f, 4.2f});
    first->invulnerability = true;  // stunned all the same
    world.Step(2);
    ASSERT_NE(Throw(spell), nullptr);
    // Two seconds at most, less than the 3 s life, so an empty field here means that the
    // projectile was stopped.
    UntilAllEnded(120);
    const float firstHit = Time::time();
    world.Step();  // the stun starts on its first frame
    EXPECT_TRUE(first->stun);
    EXPECT_FLOAT_EQ(Lost(*first), 0.0f) << "invulnerable: no damage";
    EXPECT_FALSE(behind->stun);
    EXPECT_FLOAT_EQ(Lost(*behind), 0.0f);
    const GameObject* burst = FindGameObject("StunShotExplosion");
    ASSERT_NE(burst, nullptr);
    EXPECT_LT(burst->transform().position().z, 3.0f) << "it burst at the first fighter";

    first->invulnerability = false;
    StepUntil([&] { return !spell->ReturnCdState(); });
    ASSERT_NE(Throw(spell), nullptr);
    UntilAllEnded(120);
    EXPECT_FLOAT_EQ(Lost(*first), player->damage);
    EXPECT_FLOAT_EQ(Lost(*behind), 0.0f);
    // The recast comes after 1 s of recovery, so the second hit lands while the first stun of 3 s
    // is still running and both effects are present.
    EXPECT_EQ(first->gameObject().GetComponents<StunEffect>().size(), 2u) << "each hit its own stun";
    // The first stun to end frees the fighter for both.
    StepUntil([&] { return !first->stun; }, 300);
    // Measured from the first hit. The second stun began about a second later and would end near 4
    // s if it held the fighter for itself.
    EXPECT_NEAR(Time::time() - firstHit, 3.0f, 3.0f * kFrame);
}

TEST_F(ProjectileTest, PassingProjectilesStrikeEveryFighterOnTheirPathOnceWithOneBlow) {
    for (const ShotCase& c : Shots()) {
        if (c.endsOnHit) continue;
        SCOPED_TRACE(c.element);
        PlacePlayer({}, 0.0f);
        OnlySpell(c.element, 100.0f, 0.2f, 0.0f);
        Spell* spell = c.learn(*this, *player);
        std::vector<CharacterStats*> row;
        for (float z : {3.0f, 5.0f, 7.0f}) row.push_back(Bot({0.0f, 0.0f, z}));
        world.Step(2);
        ASSERT_NE(Throw(spell), nullptr);
        // What each lost when first struck: bleeding ticks come on top later.
        std::vector<float> firstLoss(row.size(), 0.0f);
        StepUntil(
            [&] {
                // The condition serves as a recorder called on each frame: it keeps the first loss
                // seen for each bot and returns false, so all 96 frames (1.6 s) run. At 5 units
                // per second that carries the slowest projectile 8 units, past the bot at 7.
                for (std::size_t i = 0; i < row.size(); ++i)
                    if (firstLoss[i] == 0.0f) firstLoss[i] = Lost(*row[i]);
                return false;
            },
            96);  // well past the last at 5 units per second
        for (std::size_t i = 0; i < row.size(); ++i) {
            CharacterStats* bot = row[i];
            SCOPED_TRACE(bot->name);
            EXPECT_FLOAT_EQ(firstLoss[i], player->damage) << "struck for the same blow";
            // Bleeding ticks add to the total, so for BloodySphere a single strike is shown by its
            // one BleedingEffect instead.
            if (!c.bleeding) {
                EXPECT_FLOAT_EQ(Lost(*bot), player->damage) << "and only once";
            }
            EXPECT_EQ(bot->gameObject().GetComponents<FreezingEffect>().size(),
                      c.type == Spells::iceBall ? 1u : 0u);
            EXPECT_EQ(bot->gameObject().GetComponents<BleedingEffect>().size(), c.bleeding ? 1u : 0u);
            EXPECT_EQ(bot->lastDamageCharacter.Get(), player);
        }
        EXPECT_EQ(Projectiles().size(), 1u) << "it flies on";
        Clear(spell, row);
    }
}

TEST_F(ProjectileTest, AFighterCrossedByTwoIceBallsCarriesTwoFreezes) {
    OnlySpell("IceBall", 100.0f, 0.1f, 0.0f);
    IceBall* spell = Learn<IceBall>(*player);
    CharacterStats* bot = Bot({0.0f, 0.0f, 3.0f});
    bot->movementSpeed = 4.0f;
    world.Step(2);
    ASSERT_NE(Throw(spell), nullptr);
    world.StepSeconds(0.3f);
    // Cast directly and not through Throw, whose wait would be satisfied by the first ball if it
    // were still flying. The recovery of 0.1 s is over after the 0.3 s just stepped.
    spell->UseSpell();
    world.StepSeconds(1.5f);
    EXPECT_EQ(bot->gameObject().GetComponents<FreezingEffect>().size(), 2u);
    // Each freeze takes 90 % of the speed it finds: 4 becomes 0.4, then 0.04.
    EXPECT_NEAR(bot->movementSpeed, 0.04f, 1e-4f) << "90 % taken twice over";
    EXPECT_FLOAT_EQ(Lost(*bot), 2.0f * player->damage);
}

TEST_F(ProjectileTest, AFighterAtTheEdgeOfTheReachIsStruckAndOneJustBeyondIsNot) {
    constexpr float kBody = 0.5f;     // radius of a fighter's capsule, units
    constexpr float kMargin = 0.05f;  // units inside or beyond the touching distance
    for (const ShotCase& c : Shots()) {
        SCOPED_TRACE(c.element);
        PlacePlayer({}, 0.0f);
        OnlySpell(c.element, 100.0f, 1.0f, 0.0f);
        Spell* spell = c.learn(*this, *player);
        // Centre distance at which the two just touch. With a trigger radius of 0.4, for example,
        // it would be 0.9, and the bots would stand at x = 0.85 and x = -0.95.
        const float touching = ReachOf(c) + kBody;
        CharacterStats* inside = Bot({touching - kMargin, 0.0f, 4.0f});
        CharacterStats* beyond = Bot({-(touching + kMargin), 0.0f, 6.0f});
        world.Step(2);
        ASSERT_NE(Throw(spell), nullptr);
        // Leaves the loop on the first loss so that the comparison with one plain blow holds for
        // the bleeding kind too.
        StepUntil([&] { return Lost(*inside) > 0.0f; }, 90);
        EXPECT_FLOAT_EQ(Lost(*inside), player->damage);
        UntilAllEnded();
        EXPECT_FLOAT_EQ(Lost(*beyond), 0.0f);
        EXPECT_TRUE(beyond->gameObject().GetComponents<StunEffect>().empty());
        EXPECT_TRUE(beyond->gameObject().GetComponents<FreezingEffect>().empty());
        Clear(spell, {inside, beyond});
    }
}

TEST_F(ProjectileTest, ACasterGoneDuringTheWaitThrowsNothing) {
    OnlySpell("PowerWave", 100.0f, 1.0f, 0.0f);
    CharacterStats* caster = Bot({}, 0.0f);
    PowerWave* spell = Learn<PowerWave>(*caster);
    // Emptied first so that any entry found at the end comes from this cast.
    Log::Clear();
    spell->UseSpell();
    world.StepSeconds(0.2f);
    // 0.2 s into the half-second wait. The 0.6 s that follow run past the moment of departure, and
    // the spell pointer is not touched again.
    Object::DestroyImmediate(&caster->gameObject());
    world.StepSeconds(0.6f);
    EXPECT_TRUE(Projectiles().empty());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // log.
    EXPECT_TRUE(Log::Entries().empty()) << Log::Entries().front().message;
}

TEST_F(ProjectileTest, AFighterWithoutTheTemplateThrowsNothingAndSaysWhy) {
    OnlySpell("IceBall", 100.0f, 1.0f, 0.0f);
    // Taken away before the cast, so the missing template is met when the projectile is due to
    // leave.
    player->GetComponent<ParticleController>()->IceBall.Reset();
    IceBall* spell = Learn<IceBall>(*player);
    spell->UseSpell();
    world.StepSeconds(0.6f);
    EXPECT_TRUE(Projectiles().empty());
    EXPECT_TRUE(Log::Contains("no IceBall projectile template"));
    EXPECT_TRUE(spell->ReturnCdState()) << "the cast itself went ahead";
}

}  // namespace
}  // namespace qm::testing
