// The three dashes on the real player template: timers, the velocity table,
// the movement gate, a death mid-dash, what each dash does to the fighters
// it touches, and that a bot never dashes.
#include <cmath>
#include <functional>
#include <string>

#include "DashProjectileWorld.h"
#include "combat/StunEffect.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "spells/DeafeningWave.h"
#include "spells/FieryLunge.h"
#include "spells/Jerk.h"

namespace qm::testing {
namespace {

struct DashCase {
    const char* element;
    // The animator flag that is up while the dash runs. It is not unique to a dash: the deafening
    // wave uses the fiery lunge's.
    const char* animationFlag;
    // Takes the base fixture because DashTest is not declared yet at this point.
    std::function<Spell*(DashProjectileTest&, CharacterStats&)> learn;
};

// Reaches the interface the button uses by a cast at run time. The spell's type must implement
// ISpell.
ISpell& AsSpell(Spell* spell) { return *dynamic_cast<ISpell*>(spell); }

class DashTest : public DashProjectileTest {
protected:
    // Injected keys are global state, so they are cleared here even when a failed assertion leaves
    // a test with a key still held down.
    ~DashTest() override { Input::Reset(); }

    template <class S>
    static std::function<Spell*(DashProjectileTest&, CharacterStats&)> Learner() {
        return [](DashProjectileTest& test, CharacterStats& fighter) -> Spell* {
            // The downcast is valid because the tests pass themselves, and they derive from
            // DashTest. It is also needed: Learn is protected, and this class may call it only
            // through an object of its own type.
            return static_cast<DashTest&>(test).Learn<S>(fighter);
        };
    }

    std::vector<DashCase> Dashes() {
        return {{"Jerk", "Jerk", Learner<Jerk>()},
                {"FieryLunge", "FieryLunge", Learner<FieryLunge>()},
                {"DeafeningWave", "FieryLunge", Learner<DeafeningWave>()}};
    }

    bool Flag(const char* name) const { return player->GetComponent<Animator>()->GetBool(name); }
};

// The button's value stays at 1 through the dash, then falls in step with the cooldown, which
// shows that the 2 s start to run when the dash ends and not at the press.
TEST_F(DashTest, TimersAsTheButtonSeesThem) {
    for (const DashCase& c : Dashes()) {
        SCOPED_TRACE(c.element);
        PlacePlayer({}, 0.0f);
        OnlySpell(c.element, 50.0f, 2.0f, 0.3f);
        Spell* spell = c.learn(*this, *player);
        ISpell& button = AsSpell(spell);
        EXPECT_FALSE(button.ReturnCdState()) << "ready at once";

        button.UseSpell();
        EXPECT_TRUE(button.ReturnCdState());
        EXPECT_TRUE(spell->isActiv);
        int active = 0;
        // The frame limit keeps a dash that never ends from hanging the test.
        while (spell->isActiv && active < 100) {
            EXPECT_FLOAT_EQ(button.ReturnRecoveryTimeForButton(), 1.0f) << "full while dashing";
            world.Step();
            ++active;
        }
        EXPECT_NEAR(active * kFrame, 0.3f, 1.5f * kFrame);
        world.Step(60);
        // 60 frames are one of the cooldown's two seconds, so half of it is left.
        EXPECT_NEAR(button.ReturnRecoveryTimeForButton(), 0.5f, 0.02f) << "half way through the cooldown";
        // Adds the 60 frames already stepped, so that the total covers the cooldown from the end
        // of the dash.
        const int cooling = 60 + StepUntil([&] { return !button.ReturnCdState(); });
        EXPECT_NEAR(cooling * kFrame, 2.0f, 2.5f * kFrame);
        EXPECT_LE(button.ReturnRecoveryTimeForButton(), 0.0f);
        // Takes this dash off the player before the next one is learned.
        Object::DestroyImmediate(spell);
    }
}

// The speed is shared out linearly between the axes, not by sine and cosine: |x| + |z| is 30 in
// each row used below. Facing 30 degrees is a third of the way to +x, so it gives x = 10 and z =
// 20.
struct VectorCase {
    float facing;  // degrees
    float x, z;    // units per second
};

TEST_F(DashTest, TheFirstStepFollowsTheVelocityTable) {
    // With no cooldown the dash can be cast again for the next facing as soon as the previous one
    // has ended.
    OnlySpell("Jerk", 0.0f, 0.0f, 0.3f);
    Jerk* jerk = Learn<Jerk>(*player);
    for (const VectorCase& c :
         {VectorCase{0, 0, 30}, VectorCase{30, 10, 20}, VectorCase{45, 15, 15}, VectorCase{90, 30, 0},
          VectorCase{135, 15, -15}, VectorCase{180, 0, -30}, VectorCase{225, -15, -15},
          VectorCase{270, -30, 0}, VectorCase{300, -20, 10}, VectorCase{315, -15, 15}}) {
        SCOPED_TRACE("facing " + std::to_string(c.facing));
        PlacePlayer({}, c.facing);
        ASSERT_FALSE(jerk->ReturnCdState());
        const Vector3 before = Feet();
        jerk->UseSpell();  // the cast's own move, one frame's worth
        // Measured without a world step, so it holds just the move made inside UseSpell.
        const Vector3 moved = Feet() - before;
        EXPECT_NEAR(moved.x, c.x * Time::deltaTime(), 1e-3f);
        EXPECT_NEAR(moved.z, c.z * Time::deltaTime(), 1e-3f);
        // The dash must be over before the next round, or it would go on pushing the player after
        // the new placement.
        StepUntil([&] { return !jerk->ReturnCdState(); });
    }
}

TEST_F(DashTest, ADashOfAThirdOfASecondCoversAboutTenUnitsThenSteeringReturns) {
    OnlySpell("Jerk", 0.0f, 5.0f, 0.3f);
    Jerk* jerk = Learn<Jerk>(*player);
    PlacePlayer({}, 0.0f);
    jerk->UseSpell();
    const int frames = StepUntil([&] { return !jerk->isActiv; });
    // The cast's move plus one on every active step, the last included.
    EXPECT_NEAR(Feet().z, 30.0f * kFrame * static_cast<float>(frames + 1), 0.05f);
    // At 60 frames a second each move covers 0.5, so 0.3 s gives about 18 steps plus the cast's
    // move, or 9.5 units. The tolerance leaves room for a frame either way.
    EXPECT_NEAR(Feet().z, 10.0f, 0.6f);
    EXPECT_NEAR(Feet().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.05f) << "kept on the ground";
    EXPECT_TRUE(mechanics->canMove);
    const float stoppedAt = Feet().z;
    world.Step(30);
    EXPECT_NEAR(Feet().z, stoppedAt, 1e-3f) << "no input, no drift";
}

// Compares the dash with the stick pulled at right angles to it: a dash along +x while W asks for
// +z makes any leak of steering show up in z or in the facing.
TEST_F(DashTest, SteeringIsOffDuringTheDashAndASecondPressDoesNothing) {
    for (const DashCase& c : Dashes()) {
        SCOPED_TRACE(c.element);
        PlacePlayer({}, 0.0f);
        OnlySpell(c.element, 0.0f, 3.0f, 0.5f);
        Spell* spell = c.learn(*this, *player);
        Input::InjectKey(KeyCode::D, true);  // running right: the fighter turns to face +x
        world.Step(5);
        ASSERT_NEAR(player->transform().localEulerAngles().y, 90.0f, 0.5f);
        EXPECT_TRUE(Flag("Move"));

        AsSpell(spell).UseSpell();
        // Taken after the cast, so the cast's own first move is not part of the distance below.
        const Vector3 start = Feet();
        // The stick now pulls up (+z) for the rest of the dash.
        Input::InjectKey(KeyCode::D, false);
        Input::InjectKey(KeyCode::W, true);
        EXPECT_FALSE(mechanics->canMove);
        EXPECT_FALSE(Flag("Move"));
        EXPECT_TRUE(Flag(c.animationFlag));
        world.Step(10);
        const float left = spell->currentDuration;
        AsSpell(spell).UseSpell();  // again, mid-dash
        // An unchanged remaining time shows that the second press did not restart the dash.
        EXPECT_FLOAT_EQ(spell->currentDuration, left);
        // Up to the last frame of the dash: the frame that ends it gives the
        // steering back and may already walk.
        Vector3 dashed = Feet();
        float facing = 0.0f;
        // The condition doubles as a recorder. It runs before every step and returns ahead of the
        // sampling once the dash is over, so the values kept are from the last active frame.
        StepUntil([&] {
            if (!spell->isActiv) return true;
            dashed = Feet();
            facing = player->transform().localEulerAngles().y;
            return false;
        });
        EXPECT_NEAR(dashed.z, start.z, 0.01f) << "the stick did not steer the dash";
        // Half a second at 30 units a second is 15. The bound is lower because the cast's move and
        // the final frame are left out.
        EXPECT_GT(dashed.x - start.x, 14.0f) << "along the facing at the cast";
        EXPECT_NEAR(facing, 90.0f, 0.5f) << "nor turn the fighter";
        EXPECT_FALSE(Flag(c.animationFlag));
        EXPECT_TRUE(mechanics->canMove);
        world.Step(30);
        // W is still held here, so the player walks without a new key press.
        EXPECT_GT(Feet().z, start.z + 1.0f) << "steering back after the dash";
        Input::InjectKey(KeyCode::W, false);
        Object::DestroyImmediate(spell);
    }
}

// A player who has learned two dashes presses the second during the first:
// it is refused (no cooldown, no second push, no fight between the two
// dashes' animation states), and it casts once the first has ended.
TEST_F(DashTest, ASecondKindOfDashWaitsForTheFirstToEnd) {
    PlacePlayer({}, 0.0f);
    // Both elements go into one document, since loading a document replaces the one before it.
    SpellDocument("<Configs>" + Element("Jerk", 0.0f, 3.0f, 0.3f) + Element("FieryLunge", 50.0f, 3.0f, 0.3f) +
                  "</Configs>");
    ISpell& jerk = AsSpell(Learn<Jerk>(*player));
    Spell* lunge = Learn<FieryLunge>(*player);
    // Earlier messages are dropped so that the count at the end covers these two dashes only.
    Log::Clear();
    jerk.UseSpell();
    world.Step(3);
    AsSpell(lunge).UseSpell();
    EXPECT_FALSE(lunge->isActiv) << "refused mid-dash";
    EXPECT_FALSE(lunge->IsCd) << "and costs no cooldown";
    EXPECT_FALSE(Flag("FieryLunge"));
    // Waits for the steering to come back, which is the sign that the first dash has let go of the
    // player.
    StepUntil([&] { return mechanics->canMove; });
    AsSpell(lunge).UseSpell();
    EXPECT_TRUE(lunge->isActiv) << "cast once the first dash is over";
    // Half a second outlasts the second dash's 0.3 s, so steering must be back again.
    world.Step(30);
    EXPECT_TRUE(mechanics->canMove);
    EXPECT_EQ(Log::Count("transitions in one frame"), 0);
}

// The player is checked along with the bot, because a dash learned by a bot could otherwise move
// the player or switch off the player's steering.
TEST_F(DashTest, ABotNeverDashes) {
    for (const DashCase& c : Dashes()) {
        SCOPED_TRACE(c.element);
        OnlySpell(c.element, 100.0f, 3.0f, 0.5f);
        CharacterStats* bot = Bot({5.0f, 0.0f, 5.0f});
        Spell* spell = c.learn(*this, *bot);
        const Vector3 botAt = bot->transform().position();
        const Vector3 playerAt = Feet();
        // Several calls in a row, so that a refusal has to hold each time and leave nothing behind
        // for the next.
        for (int i = 0; i < 5; ++i) {
            AsSpell(spell).UseSpell();  // the bot controller calls it every tick
            world.Step();
        }
        EXPECT_FALSE(AsSpell(spell).ReturnCdState()) << "stays ready";
        EXPECT_FALSE(spell->isActiv);
        EXPECT_EQ(Voices(*bot), 0) << "no sound";
        EXPECT_TRUE(mechanics->canMove) << "the player's steering untouched";
        EXPECT_NEAR(Vector3::Distance(bot->transform().position(), botAt), 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(Feet(), playerAt), 0.0f, 1e-3f);
        // Removes the whole bot, as the next round puts another on the same spot.
        Object::DestroyImmediate(&bot->gameObject());
    }
}

TEST_F(DashTest, WithoutAnObjectTaggedPlayerTheDashSaysSoAndIsRefused) {
    OnlySpell("Jerk", 0.0f, 3.0f, 0.3f);
    // The tag has to go before the dash is learned, since the message is expected as soon as
    // learning is done.
    player->gameObject().SetTag("Untagged");
    Log::Clear();
    Jerk* jerk = Learn<Jerk>(*player);
    EXPECT_TRUE(Log::Contains("no object tagged \"Player\""));
    const Vector3 before = Feet();
    jerk->UseSpell();
    world.Step(30);
    EXPECT_FALSE(jerk->ReturnCdState()) << "refused before the cooldown";
    EXPECT_EQ(Voices(*player), 0) << "and before the sound";
    EXPECT_TRUE(mechanics->canMove);
    EXPECT_NEAR(Vector3::Distance(Feet(), before), 0.0f, 1e-4f);
}

TEST_F(DashTest, APlayerCastPlaysTheSpellsSoundOnce) {
    OnlySpell("FieryLunge", 50.0f, 3.0f, 0.3f);
    FieryLunge* lunge = Learn<FieryLunge>(*player);
    lunge->UseSpell();
    lunge->UseSpell();
    // No frame passes between the two presses, so the first sound cannot have played out: a second
    // voice would show here.
    EXPECT_EQ(Voices(*player), 1);
}

TEST_F(DashTest, APlayerKilledMidDashStopsWhereItFellAndKeepsStillUntilRevived) {
    OnlySpell("Jerk", 0.0f, 3.0f, 0.5f);
    Jerk* jerk = Learn<Jerk>(*player);
    PlacePlayer({}, 0.0f);
    // Stands to the side, off the dash's path along +z, so the dash cannot run into it.
    CharacterStats* killer = Bot({10.0f, 0.0f, 0.0f});
    jerk->UseSpell();
    world.Step(5);
    CharacterStats::DamageInfo blow;
    // Twice the full hit points, so the blow kills whatever the player has left.
    blow.damageValue = player->maxHp * 2.0f;
    blow.attackCharacter = killer;
    blow.cantВodge = true;
    player->TakeDamage(blow);
    ASSERT_TRUE(player->isDead);
    const Vector3 fell = Feet();
    // The dash's own timer runs on after the death, so the wait covers the time in which the body
    // could still be pushed.
    StepUntil([&] { return !jerk->isActiv; });
    EXPECT_NEAR(Vector3::Distance(Feet(), fell), 0.0f, 1e-4f) << "the body does not slide on";
    EXPECT_FALSE(mechanics->canMove) << "a dead player's steering stays off";
    EXPECT_TRUE(jerk->ReturnCdState()) << "the cooldown runs on";

    player->Resurrection();
    // Steering comes back through the revival; the end of the dash had left it off.
    EXPECT_TRUE(mechanics->canMove);
}

TEST_F(DashTest, APlayerRevivedMidDashKeepsTheSteeringTheRevivalGaveBack) {
    OnlySpell("Jerk", 0.0f, 3.0f, 0.6f);
    Jerk* jerk = Learn<Jerk>(*player);
    PlacePlayer({}, 0.0f);
    jerk->UseSpell();
    world.Step(5);
    CharacterStats::DamageInfo blow;
    blow.damageValue = player->maxHp * 2.0f;
    blow.cantВodge = true;
    player->TakeDamage(blow);
    world.Step(5);
    player->Resurrection();
    // The fall came after 5 frames and the revival after 10, well inside the dash's 0.6 s. Without
    // this the rest of the test would prove nothing.
    ASSERT_TRUE(jerk->isActiv);
    const Vector3 revived = Feet();
    StepUntil([&] { return !jerk->isActiv; });
    EXPECT_NEAR(Vector3::Distance(Feet(), revived), 0.0f, 0.05f) << "the fallen dash does not pick up again";
    // The end of the old dash must not take away the steering that the revival returned.
    EXPECT_TRUE(mechanics->canMove);
    Input::InjectKey(KeyCode::D, true);
    world.Step(20);
    Input::InjectKey(KeyCode::D, false);
    EXPECT_GT(Feet().x, revived.x + 1.0f) << "walking as before the fall";
}

TEST_F(DashTest, TheDashSlidesAlongWhatStandsInItsWayAsWalkingDoes) {
    OnlySpell("Jerk", 0.0f, 3.0f, 0.4f);
    Jerk* jerk = Learn<Jerk>(*player);
    PlacePlayer({}, 0.0f);
    Box("Wall", {0.0f, 1.5f, 6.0f}, {10.0f, 3.0f, 1.0f});
    world.Step(2);
    jerk->UseSpell();
    StepUntil([&] { return !jerk->isActiv; });
    // The wall's near face is at z = 5.5, and the other 0.5 allows for the player's own extent.
    // Unhindered, 0.4 s would carry the player to about 12.
    EXPECT_LT(Feet().z, 6.0f - 0.5f - 0.5f + 0.05f) << "stopped at the wall's face, not through it";
    // A lower bound too, so that a dash which stopped early does not pass as one stopped by the
    // wall.
    EXPECT_GT(Feet().z, 4.5f);
}

// The lunging player runs into a bot standing in its way.
class DashStrikeTest : public DashTest {
protected:
    CharacterStats* InTheWay(float z) {
        CharacterStats* bot = Bot({0.0f, 0.0f, z});
        // Two frames let the new bot settle before a dash reaches it.
        world.Step(2);
        return bot;
    }
};

TEST_F(DashStrikeTest, AFieryLungeStrikesEachFighterTouchedUndodgeably) {
    OnlySpell("FieryLunge", 80.0f, 5.0f, 0.3f);
    FieryLunge* lunge = Learn<FieryLunge>(*player);
    PlacePlayer({}, 0.0f);
    player->damage = 26.0f;
    CharacterStats* first = Bot({0.9f, 0.0f, 3.0f});   // brushed on the way
    CharacterStats* second = Bot({0.0f, 0.0f, 6.0f});  // run into
    CharacterStats* aside = Bot({4.0f, 0.0f, 3.0f});   // out of reach
    // A certain dodge makes any damage below proof that the blow cannot be dodged.
    for (CharacterStats* bot : {first, second, aside}) bot->chanceDodge = 100.0f;
    world.Step(2);
    lunge->UseSpell();
    StepUntil([&] { return !lunge->isActiv; });
    EXPECT_FLOAT_EQ(first->currentHp, first->maxHp - 20.0f) << "80 % of 26, truncated, never dodged";
    EXPECT_FLOAT_EQ(second->currentHp, second->maxHp - 20.0f);
    EXPECT_FLOAT_EQ(aside->currentHp, aside->maxHp);
    EXPECT_EQ(first->lastDamageCharacter.Get(), player);
    EXPECT_EQ(first->lastDamageCharacterName, player->name);
    EXPECT_FLOAT_EQ(player->currentHp, player->maxHp) << "never the caster";
}

TEST_F(DashStrikeTest, EachContactBegunDuringTheDashStrikesAgain) {
    // A long dash, as the steps below add up to 28 frames and the second contact must still fall
    // within its 60.
    OnlySpell("FieryLunge", 100.0f, 5.0f, 1.0f);
    FieryLunge* lunge = Learn<FieryLunge>(*player);
    PlacePlayer({}, 0.0f);
    CharacterStats* bot = InTheWay(3.0f);
    lunge->UseSpell();
    world.Step(12);  // pressed against it
    EXPECT_FLOAT_EQ(bot->currentHp, bot->maxHp - player->damage);
    // Ten more frames of unbroken contact, so damage dealt on every frame would show here.
    world.Step(10);
    EXPECT_FLOAT_EQ(bot->currentHp, bot->maxHp - player->damage) << "one contact, one blow";

    // It steps away and back into the still-running dash: a new contact.
    const Vector3 at = bot->transform().position();
    bot->transform().SetPosition(at + Vector3{6.0f, 0.0f, 0.0f});
    // Frames have to pass with the bot away, so that the first contact ends before the next
    // begins.
    world.Step(3);
    bot->transform().SetPosition(at);
    world.Step(3);
    ASSERT_TRUE(lunge->isActiv);
    EXPECT_FLOAT_EQ(bot->currentHp, bot->maxHp - 2.0f * player->damage);
}

TEST_F(DashStrikeTest, AJerkStrikesNobodyAndNoDashStrikesOutsideItsActiveTime) {
    OnlySpell("Jerk", 100.0f, 5.0f, 0.4f);
    Jerk* jerk = Learn<Jerk>(*player);
    PlacePlayer({}, 0.0f);
    CharacterStats* bot = InTheWay(3.0f);
    jerk->UseSpell();
    StepUntil([&] { return !jerk->isActiv; });
    EXPECT_FLOAT_EQ(bot->currentHp, bot->maxHp);

    OnlySpell("FieryLunge", 100.0f, 5.0f, 0.4f);
    FieryLunge* lunge = Learn<FieryLunge>(*player);
    // Spawned 3 units away and moved in later, so the touch begins while the player stands still
    // with the lunge learned but not cast.
    CharacterStats* walker = Bot({3.0f, 0.0f, Feet().z});
    world.Step(2);
    walker->transform().SetPosition(Feet() + Vector3{0.9f, 0.0f, 0.0f});  // touches a player not dashing
    world.Step(3);
    EXPECT_FLOAT_EQ(walker->currentHp, walker->maxHp);
    EXPECT_FALSE(lunge->ReturnCdState());
}

// The bot is placed after the death, so its contact begins while the dash still counts as active.
// Being active is therefore not enough for a strike: the dasher must also be alive.
TEST_F(DashStrikeTest, AFallenDasherStrikesNobodyForTheRestOfTheDash) {
    OnlySpell("DeafeningWave", 100.0f, 5.0f, 0.6f);
    DeafeningWave* wave = Learn<DeafeningWave>(*player);
    PlacePlayer({}, 0.0f);
    wave->UseSpell();
    world.Step(3);
    CharacterStats::DamageInfo blow;
    blow.damageValue = player->maxHp * 2.0f;
    blow.cantВodge = true;
    player->TakeDamage(blow);
    CharacterStats* bot = Bot(Feet() + Vector3{0.9f, 0.0f, 0.0f});  // next to the fallen body
    world.Step(5);
    ASSERT_TRUE(wave->isActiv);
    EXPECT_FLOAT_EQ(bot->currentHp, bot->maxHp);
    EXPECT_FALSE(bot->stun);
}

// Damage and stun are checked apart: 90 % of 20 takes 18 from the plain bot and nothing from the
// invulnerable one, yet both are stunned.
TEST_F(DashStrikeTest, ADeafeningWaveStrikesAndStunsEvenAnInvulnerableFighter) {
    OnlySpell("DeafeningWave", 90.0f, 5.0f, 0.3f);
    DeafeningWave* wave = Learn<DeafeningWave>(*player);
    PlacePlayer({}, 0.0f);
    player->damage = 20.0f;
    CharacterStats* plain = Bot({0.9f, 0.0f, 3.0f});
    CharacterStats* guarded = Bot({-0.9f, 0.0f, 3.0f});
    guarded->invulnerability = true;
    world.Step(2);
    wave->UseSpell();
    const int frames = StepUntil([&] { return !wave->isActiv; });
    EXPECT_FLOAT_EQ(plain->currentHp, plain->maxHp - 18.0f);
    EXPECT_FLOAT_EQ(guarded->currentHp, guarded->maxHp) << "no damage through invulnerability";
    EXPECT_TRUE(plain->stun);
    EXPECT_TRUE(guarded->stun) << "stunned whatever the blow did";
    EXPECT_EQ(guarded->gameObject().GetComponents<StunEffect>().size(), 1u);

    // The stun lasts its 3 s from the contact.
    world.StepSeconds(3.0f - static_cast<float>(frames) * kFrame - 0.2f);
    // At this point 2.8 s have passed since the cast. The contact came after the cast, so the 3 s
    // are not over for either bot.
    EXPECT_TRUE(guarded->stun);
    world.StepSeconds(0.5f);
    // Now 3.3 s after the cast, which leaves 0.3 s for the dash to have reached the bots, 3 units
    // ahead.
    EXPECT_FALSE(guarded->stun);
    EXPECT_FALSE(plain->stun);
}

}  // namespace
}  // namespace qm::testing
