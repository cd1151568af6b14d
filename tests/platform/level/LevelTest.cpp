/*
 * Loads the real arena into a headless world and checks that it can be played, then feeds broken
 * level texts to the parser. Loading yields a root object, spawn points and a navigation mesh; the
 * tests compare these with physics overlap queries and path searches, and then let agents walk the
 * mesh frame by frame. The malformed cases skip the scene and check only that parsing gives
 * nothing and logs the reason together with the level's name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "platform/core/Log.h"
#include "platform/level/LevelLoader.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {
namespace {

class ArenaTest : public ::testing::Test {
protected:
    // Both systems are in place before a test body loads the level or adds agents, since the
    // overlap queries and the walking depend on them.
    ArenaTest() {
        world.engine.AddSystem<PhysicsSystem>();
        world.engine.AddSystem<NavigationSystem>();
    }
    HeadlessWorld world;
};

TEST_F(ArenaTest, LoadsWallsOnTheLevelLayerSpawnPointsAndTheMesh) {
    // Starts outside the range of a fraction, so a callback that never runs cannot pass the check
    // for 1.
    float lastProgress = -1.0f;
    std::optional<LoadedLevel> arena = LevelLoader::Load(
        *world.scene, "Levels/Arena", [&](float fraction, std::string_view) { lastProgress = fraction; });
    ASSERT_TRUE(arena.has_value());
    ASSERT_TRUE(arena->root);
    EXPECT_TRUE(arena->navMeshBuilt);
    EXPECT_EQ(lastProgress, 1.0f);

    int walls = 0;
    for (Transform* child : arena->root->transform().children()) {
        GameObject& object = child->gameObject();
        // These two children only group other objects and carry no primitive of their own, so the
        // checks below would fail on them.
        if (object.name() == "SpawnPoints" || object.name() == "Props") continue;
        auto* collider = object.GetComponent<BoxCollider>();
        auto* look = object.GetComponent<LevelPrimitive>();
        ASSERT_NE(look, nullptr) << object.name();
        if (!collider) {
            // Scenery without a collider lies below the floor's top, out of everyone's way.
            EXPECT_LT(object.transform().position().y + look->size.y * 0.5f, 0.0f) << object.name();
            continue;
        }
        // What is drawn must be exactly what blocks, or bots would stop at thin air or sink into a
        // visible block.
        EXPECT_EQ(look->size, collider->size()) << object.name();
        // Walls are recognised by the start of their name, so renaming one in the level file
        // changes the count of four expected below.
        if (object.name().starts_with("Wall")) {
            ++walls;
            EXPECT_EQ(object.layer(), 8) << object.name();
        }
    }
    EXPECT_EQ(walls, 4);
    // The floor's top is at height 0 and walls close the 40 × 40 play area.
    EXPECT_FALSE(Physics::OverlapSphere({0.0f, -0.01f, 17.0f}, 0.005f).empty());
    // Two tiny spheres bracket the floor's top: the lower one spans heights -0.015 to -0.005 and
    // must touch something, the upper one spans 0.005 to 0.015 and must touch nothing.
    EXPECT_TRUE(Physics::OverlapSphere({0.0f, 0.01f, 17.0f}, 0.005f).empty());
    for (Vector3 beyond : {Vector3{20.2f, 1.0f, 0.0f}, Vector3{-20.2f, 1.0f, 0.0f},
                           Vector3{0.0f, 1.0f, 20.2f}, Vector3{0.0f, 1.0f, -20.2f}}) {
        // The play area reaches 20 units from the middle; a sphere at 20.2 with radius 0.1 covers
        // 20.1 to 20.3 and must lie in or touch a wall on layer 8.
        EXPECT_FALSE(Physics::OverlapSphere(beyond, 0.1f, Physics::LayerBit(8)).empty());
    }

    // Stops the test here when there are too few points, because front() below needs at least one.
    ASSERT_GE(arena->spawnPoints.size(), 8u);
    EXPECT_EQ(FindGameObjectsWithTag(LevelLoader::kSpawnPointTag).size(), arena->spawnPoints.size());
    NavMesh& mesh = world.scene->Service<NavMesh>();
    Vector3 first = arena->spawnPoints.front()->position();
    for (const Ref<Transform>& spawn : arena->spawnPoints) {
        Vector3 at = spawn->position();
        EXPECT_NEAR(at.y, 0.0f, 1e-6f) << spawn->name();
        // The small search radius matters: a point merely near the mesh, say half a unit off its
        // edge, must not count as standing on it.
        std::optional<Vector3> onMesh = mesh.SamplePosition(at, 0.2f);
        EXPECT_TRUE(onMesh.has_value()) << spawn->name() << " stands on the mesh";
        std::vector<Vector3> corners;
        EXPECT_TRUE(mesh.CalculatePath(first, at, corners))
            << "a way from the first spawn point to " << spawn->name();
    }
}

// The props dress the arena without changing where anyone can go: none has
// a collider, and each stands beyond the walls' inner faces or hangs on them
// within the half unit that agents keep from a wall.
TEST_F(ArenaTest, PropsStandOutsideTheFightingSpace) {
    std::optional<LoadedLevel> arena = LevelLoader::Load(*world.scene, "Levels/Arena");
    ASSERT_TRUE(arena.has_value());
    const std::vector<LevelProp*> props = arena->root->GetComponentsInChildren<LevelProp>();
    // Without a minimum, a level that lost its props would pass, as the loop would check nothing.
    ASSERT_GE(props.size(), 20u);
    for (const LevelProp* prop : props) {
        const Vector3 at = prop->transform().position();
        EXPECT_EQ(prop->gameObject().GetComponentInChildren<Collider>(), nullptr) << prop->name();
        // The larger of |x| and |z| measures distance in a square arena. A prop at (15, 15) gives
        // 15 and fails, although it is about 21.2 from the middle in a straight line; one at (20,
        // 3) passes.
        EXPECT_GE(std::max(std::fabs(at.x), std::fabs(at.z)), 20.0f - 0.01f) << prop->name();
        EXPECT_TRUE(prop->model.starts_with("Models/Props/")) << prop->name();
    }
}

TEST_F(ArenaTest, ABotCrossesTheArenaAroundTheCentreBlock) {
    std::optional<LoadedLevel> arena = LevelLoader::Load(*world.scene, "Levels/Arena");
    ASSERT_TRUE(arena.has_value());
    GameObject* bot = world.Create("Bot");
    bot->transform().SetPosition({-6.0f, 0.0f, 0.0f});
    auto* agent = bot->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, 0.0f}));
    // The goal is 12 units away in a straight line, so the bot has to average more than 1.5 units
    // a second, detour included.
    world.StepSeconds(8.0f);
    // Having no path left does not prove arrival on its own, so the distance to the goal is
    // checked as well.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Vector3::Distance(bot->transform().position(), {6.0f, 0.0f, 0.0f}), 0.1f);
}

// A battle's worth of bots crossing to the far side of the arena at once:
// through the middle, past the pillars, the low walls and the centre block,
// and through each other. Each gets there, none walks into a solid, and no
// two press into each other.
TEST_F(ArenaTest, SixteenBotsCrossTheArenaAroundEachOtherAndThePillars) {
    std::optional<LoadedLevel> arena = LevelLoader::Load(*world.scene, "Levels/Arena");
    ASSERT_TRUE(arena.has_value());
    NavMesh& mesh = world.scene->Service<NavMesh>();
    std::vector<NavMeshAgent*> bots;
    for (int i = 0; i < 16; ++i) {
        // Sixteen points on a circle of radius 15 lie 22.5 degrees apart, with neighbours about
        // 5.9 units from each other. Each goal is the opposite point, so all the straight ways
        // meet in the middle and force the worst crowding there.
        const float angle = static_cast<float>(i) * 6.2831853f / 16.0f;
        const Vector3 from{15.0f * std::cos(angle), 0.0f, 15.0f * std::sin(angle)};
        GameObject* bot = world.Create("Bot" + std::to_string(i));
        bot->transform().SetPosition(from);
        bots.push_back(bot->AddComponent<NavMeshAgent>());
        ASSERT_TRUE(bots.back()->SetDestination(from * -1.0f)) << i;
    }
    float closest = 1e9f;
    bool intoSolid = false;
    for (int frame = 0; frame < 25 * 60; ++frame) {
        world.Step();
        for (std::size_t i = 0; i < bots.size(); ++i) {
            const Vector3 at = bots[i]->transform().position();
            // All sixteen must get full steering in each frame; if the budget for it fell below
            // sixteen, this test would no longer measure what it is meant to.
            EXPECT_TRUE(mesh.SteersFully(*bots[i]));
            // Feet on the floor, body clear of every solid on the level layer.
            intoSolid =
                intoSolid ||
                !Physics::OverlapSphere(at + Vector3{0.0f, 0.6f, 0.0f}, 0.4f, Physics::LayerBit(8)).empty();
            // Starting at i + 1 visits each pair once, 120 pairs a frame for sixteen bots.
            for (std::size_t j = i + 1; j < bots.size(); ++j)
                closest = std::min(closest, Vector3::Distance(at, bots[j]->transform().position()));
        }
    }
    EXPECT_FALSE(intoSolid);
    // Bodies of radius 0.5 touch at a distance of 1.0, so up to 0.2 of overlap is tolerated in the
    // crush.
    EXPECT_GT(closest, 0.8f) << "two bodies of radius 0.5 pressed into each other";
    for (NavMeshAgent* bot : bots) {
        EXPECT_FALSE(bot->hasPath()) << bot->name() << " still on its way";
        EXPECT_LT(Vector3::Distance(bot->transform().position(), bot->destination()), 0.3f) << bot->name();
    }
}

// One row of the table below: the text to parse and what its refusal must log.
struct BadLevel {
    const char* label;
    const char* text;
    const char* logged;  // part of the error that names what is wrong
};

class MalformedLevel : public ::testing::TestWithParam<BadLevel> {};

// Runs once per row. Both the cause and the level's name must be logged, since a cause alone would
// not tell which file to mend.
TEST_P(MalformedLevel, IsRefusedWithAnErrorNamingTheProblem) {
    HeadlessWorld world;
    std::optional<LevelDefinition> level = LevelDefinition::Parse(GetParam().text, "Levels/Broken");
    EXPECT_FALSE(level.has_value()) << GetParam().label;
    EXPECT_TRUE(Log::Contains(GetParam().logged)) << GetParam().label;
    EXPECT_TRUE(Log::Contains("Levels/Broken")) << GetParam().label;
}

// Apart from the first row's cut-off text, each row is well-formed JSON with a single fault, so
// the logged message can only come from the check under test. Keep that when adding rows. The
// numbers sit just past their limits where it counts: 1e39 and -3.5e38 are fine as doubles but
// exceed the float maximum of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedLevel,
    ::testing::Values(
        BadLevel{"not JSON", "{ \"name\": ", "Levels/Broken"},
        BadLevel{"no objects", R"({"name": "A", "objects": []})", "\"objects\""},
        BadLevel{"size missing",
                 R"({"name": "A", "objects": [{"name": "Wall", "position": [0, 0, 0], "layer": 8}]})",
                 "objects[0] 'Wall': \"size\" is missing"},
        BadLevel{
            "size of two numbers",
            R"({"name": "A", "objects": [{"name": "Wall", "position": [0, 0, 0], "size": [1, 2], "layer": 8}]})",
            "\"size\" must be an array of 3 numbers"},
        BadLevel{
            "size beyond float",
            R"({"name": "A", "objects": [{"name": "Wall", "position": [0, 0, 0], "size": [1e39, 2, 1], "layer": 8}]})",
            "objects[0] 'Wall': \"size\" must be an array of 3 numbers within float range"},
        BadLevel{
            "position beyond float",
            R"({"name": "A", "objects": [{"name": "F", "position": [0,0,0], "size": [1,1,1], "layer": 9}],
                     "spawnPoints": [{"name": "S", "position": [0, -3.5e38, 0]}]})",
            "spawnPoints[0]: \"position\" must be an array of 3 numbers within float range"},
        BadLevel{
            "layer out of range",
            R"({"name": "A", "objects": [{"name": "Wall", "position": [0,0,0], "size": [1,1,1], "layer": 40}]})",
            "\"layer\" must be a whole number from 0 to 31"},
        BadLevel{"unknown primitive",
                 R"({"name": "A", "objects": [{"name": "Ball", "primitive": "sphere", "position": [0,0,0],
                     "size": [1,1,1], "layer": 8}]})",
                 "the kinds known are"},
        BadLevel{"picture tile of zero",
                 R"({"name": "A", "objects": [{"name": "F", "position": [0,0,0], "size": [1,1,1], "layer": 9,
                     "texture": "Textures/ArenaFloor", "textureTile": [0, 2]}]})",
                 "objects[0] 'F': \"textureTile\" must be [u, v]"},
        BadLevel{
            "prop without a model",
            R"({"name": "A", "objects": [{"name": "F", "position": [0,0,0], "size": [1,1,1], "layer": 9}],
                     "props": [{"name": "Crate", "position": [0, 0, 0]}]})",
            "props[0] 'Crate': \"model\" must be a text"},
        BadLevel{
            "prop scaled to nothing",
            R"({"name": "A", "objects": [{"name": "F", "position": [0,0,0], "size": [1,1,1], "layer": 9}],
                     "props": [{"name": "Crate", "model": "Models/Props/Crate", "position": [0, 0, 0],
                     "scale": 0}]})",
            "\"scale\" must be a number above 0"},
        BadLevel{
            "spawn point without position",
            R"({"name": "A", "objects": [{"name": "F", "position": [0,0,0], "size": [1,1,1], "layer": 9}],
                     "spawnPoints": [{"name": "S"}]})",
            "spawnPoints[0]"}));

TEST(LevelFile, AMissingFileIsLoggedAndLoadsNothing) {
    HeadlessWorld world;
    EXPECT_FALSE(LevelLoader::Load(*world.scene, "Levels/NoSuchLevel").has_value());
    EXPECT_TRUE(Log::Contains("Levels/NoSuchLevel"));
    // A failed load must leave the scene as it was, without a half-built root object.
    EXPECT_TRUE(world.scene->GetRootGameObjects().empty());
}

}  // namespace
}  // namespace qm::testing
