// The bots' controller: targets, the chase and the swing at the attack
// distance, the spells' rules, stun, and a battle that is not running.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BattleFixture.h"
#include "platform/animation/Animator.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "spells/ISpell.h"

namespace qm::testing {
namespace {

class EnemyAITest : public BattleTest {
protected:
    EnemyAITest() : battle(RunningBattle()) {}

    /// A bot of the template at `feet`, facing +z, with `target`.
    EnemyAI* Bot(Vector3 feet, CharacterStats* target) {
        GameObject* clone = Object::Instantiate(assets->enemy.Get(), feet, Quaternion::identity());
        auto* ai = clone->GetComponent<EnemyAI>();
        ai->targetСharacterStats = target;
        battle->AddCharacterToList(ai->characterStats.Get());
        return ai;
    }
    /// A fighter in the battle's registry.
    CharacterStats* Listed(const std::string& name, Vector3 feet) {
        CharacterStats* fighter = Fighter(name, feet);
        battle->AddCharacterToList(fighter);
        return fighter;
    }
    static NavMeshAgent& Agent(EnemyAI& ai) { return *ai.GetComponent<NavMeshAgent>(); }
    static Animator& Anim(EnemyAI& ai) { return *ai.GetComponent<Animator>(); }
    /// Puts `fighter` `distance` units from the bot, `degrees` to the bot's right.
    static void PlaceFrom(EnemyAI& ai, CharacterStats& fighter, float distance, float degrees = 0.0f) {
        const Vector3 from = ai.transform().position();
        const Vector3 way = Quaternion::Euler(0.0f, degrees, 0.0f) * Vector3::forward();
        fighter.transform().SetPosition(from + way * distance);
        Physics::SyncTransforms();
    }
    ISpell* Learn(EnemyAI& ai, Spells::SpellType type) {
        CharacterStats& stats = *ai.characterStats;
        choices->ApplicationSpell(type, &stats);
        ISpell* spell = stats.spellList.back().Get();
        world.Step();  // the spell starts and reads its numbers
        return spell;
    }

    BattleSceneManager* battle;
};

// With the attack distance exactly the target's distance the bot swings; a
// hundredth of a unit farther it chases.
TEST_F(EnemyAITest, ATargetAtExactlyTheAttackDistanceIsStruckFartherChased) {
    CharacterStats* target = Listed("Target", {0.0f, 0.0f, 6.0f});
    EnemyAI& ai = *Bot({}, target);
    world.Step();
    Agent(ai).SetSpeed(0.0f);  // it stays where the boundary is measured

    PlaceFrom(ai, *target, 2.0f);
    ai.attackDistance = Vector3::Distance(ai.transform().position(), target->transform().position());
    world.Step();
    EXPECT_EQ(Anim(ai).currentStateName(), "Attack");
    EXPECT_FALSE(Anim(ai).GetBool("Move"));
    EXPECT_TRUE(Agent(ai).isStopped());

    world.StepSeconds(1.0f);  // the swing plays out
    PlaceFrom(ai, *target, 2.01f);
    ai.pathfindingInterval = 0.0f;
    ai.OnTick();
    EXPECT_TRUE(Anim(ai).GetBool("Move"));
    EXPECT_FALSE(Agent(ai).isStopped());
    EXPECT_LT(Vector3::Distance(Agent(ai).destination(), target->transform().position()), 0.2f);
    EXPECT_FLOAT_EQ(ai.pathfindingInterval, EnemyAI::kPathInterval);
}

TEST_F(EnemyAITest, PathsAreRequestedEveryHalfSecondWhileChasing) {
    CharacterStats* target = Listed("Target", {0.0f, 0.0f, 12.0f});
    EnemyAI& ai = *Bot({}, target);
    world.Step();
    Agent(ai).SetSpeed(0.0f);
    target->transform().SetPosition({3.0f, 0.0f, 12.0f});
    world.StepSeconds(0.4f);
    EXPECT_LT(Agent(ai).destination().x, 0.5f) << "the last path still leads to the old place";
    world.StepSeconds(0.2f);
    EXPECT_NEAR(Agent(ai).destination().x, 3.0f, 0.2f);
}

// A fighter 4 units off is preferred over a target 6 units off, player or
// not, once the first 3 seconds have been counted down.
TEST_F(EnemyAITest, ACloserFighterTakesOverAtTheFirstSearch) {
    CharacterStats* player = Listed("Player", {0.0f, 0.0f, 6.0f});
    player->isPlayer = true;
    EnemyAI& ai = *Bot({}, player);
    CharacterStats* closer = Listed("Closer", {4.0f, 0.0f, 0.0f});
    world.Step();
    Agent(ai).SetSpeed(0.0f);

    world.StepSeconds(2.9f);
    EXPECT_EQ(ai.targetСharacterStats.Get(), player);
    world.StepSeconds(0.2f);
    EXPECT_EQ(ai.targetСharacterStats.Get(), closer);
}

TEST_F(EnemyAITest, AStunnedBotStopsAtOnceCastsNothingAndResumesAfter) {
    CharacterStats* target = Listed("Target", {0.0f, 0.0f, 12.0f});
    EnemyAI& ai = *Bot({}, target);
    ISpell* blast = Learn(ai, Spells::frostExplosion);  // aimed from 2 units
    world.StepSeconds(0.1f);
    ASSERT_FALSE(Agent(ai).isStopped());

    ai.characterStats->stun = true;
    world.Step();
    EXPECT_TRUE(Agent(ai).isStopped());
    const Vector3 held = ai.transform().position();
    ai.transform().SetRotation(Quaternion::identity());
    PlaceFrom(ai, *target, 1.5f);
    world.StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(ai.transform().position(), held), 0.05f);
    EXPECT_FALSE(blast->ReturnCdState()) << "a stunned bot fires no spells";

    ai.characterStats->stun = false;
    world.Step();
    EXPECT_TRUE(blast->ReturnCdState()) << "the rule holds as soon as the stun is over";
    PlaceFrom(ai, *target, 10.0f);
    world.StepSeconds(1.0f);
    EXPECT_FALSE(Agent(ai).isStopped());
    EXPECT_GT(Vector3::Distance(ai.transform().position(), held), 0.5f) << "the chase resumes";
}

// Each rule: the target's distance and the bot's facing (or, for the heal,
// its own hit points).
TEST_F(EnemyAITest, SpellsFireOnlyWhenTheirRuleHolds) {
    struct Case {
        Spells::SpellType type;
        float distance;
        float degrees;  // the target to the bot's right
        float hpShare;
        bool fires;
    };
    const Case cases[] = {
        {Spells::acceleration, 3.0f, 30.0f, 1.0f, false},  // not facing it yet
        {Spells::acceleration, 3.0f, 8.0f, 1.0f, true},
        {Spells::acceleration, 7.0f, 0.0f, 1.0f, true},
        {Spells::acceleration, 7.5f, 0.0f, 1.0f, false},
        {Spells::frostExplosion, 1.9f, 0.0f, 1.0f, true},
        {Spells::frostExplosion, 2.5f, 0.0f, 1.0f, false},
        {Spells::shield, 0.9f, 0.0f, 1.0f, true},
        {Spells::shield, 1.5f, 0.0f, 1.0f, false},
        {Spells::treatment, 10.0f, 180.0f, 0.4f, true},  // wherever the target is
        {Spells::treatment, 1.0f, 0.0f, 0.6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Spells::Name(c.type)) + " at " + std::to_string(c.distance) + ", " +
                     std::to_string(c.degrees) + " degrees, hp " + std::to_string(c.hpShare));
        CharacterStats* target = Listed("Target", {0.0f, 0.0f, 10.0f});
        EnemyAI& ai = *Bot({}, target);
        ISpell* spell = Learn(ai, c.type);
        ai.transform().SetRotation(Quaternion::identity());
        ai.characterStats->currentHp = c.hpShare * ai.characterStats->maxHp;
        ai.attackDistance = 0.5f;  // no swing gets in the way
        PlaceFrom(ai, *target, c.distance, c.degrees);
        ai.pathfindingInterval = 1.0f;  // nor a new path
        ai.OnTick();
        EXPECT_EQ(spell->ReturnCdState(), c.fires);
        Object::DestroyImmediate(&ai.gameObject());
        Object::DestroyImmediate(&target->gameObject());
    }
}

// The target's object goes without its fighter dying (the handle reads
// empty): the bot picks another, never touching the gone one.
TEST_F(EnemyAITest, ATargetDestroyedBetweenTicksIsReplaced) {
    CharacterStats* gone = Listed("Gone", {0.0f, 0.0f, 5.0f});
    CharacterStats* other = Listed("Other", {5.0f, 0.0f, 0.0f});
    EnemyAI& ai = *Bot({}, gone);
    world.Step();
    Object::DestroyImmediate(&gone->gameObject());
    world.Step();
    EXPECT_EQ(ai.targetСharacterStats.Get(), other);
}

TEST_F(EnemyAITest, ADeadTargetIsReplacedInTheSameTick) {
    CharacterStats* fallen = Listed("Fallen", {0.0f, 0.0f, 5.0f});
    CharacterStats* other = Listed("Other", {5.0f, 0.0f, 0.0f});
    EnemyAI& ai = *Bot({}, fallen);
    fallen->currentHp = 1.0f;
    fallen->TakeDamage(Blow(other, 10.0f));  // leaves the registry as it dies
    ASSERT_TRUE(fallen->isDead);
    ai.OnTick();
    EXPECT_EQ(ai.targetСharacterStats.Get(), other);
}

TEST_F(EnemyAITest, BotsIdleWhileTheBattleIsNotRunningAndWhenDead) {
    CharacterStats* target = Listed("Target", {0.0f, 0.0f, 1.0f});
    EnemyAI& ai = *Bot({}, target);
    battle->isRound = false;
    world.StepSeconds(1.0f);
    EXPECT_NE(Anim(ai).currentStateName(), "Attack");
    EXPECT_FALSE(Agent(ai).hasPath());

    battle->isRound = true;
    ai.characterStats->isDead = true;
    world.StepSeconds(1.0f);
    EXPECT_NE(Anim(ai).currentStateName(), "Attack");
}

}  // namespace
}  // namespace qm::testing
