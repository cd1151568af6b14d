// A big crowd steers fully only near where the player looks; the rest must
// still walk their paths without walking through each other.
#include "platform/navigation/CrowdFocus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {
namespace {

constexpr int kFull = CrowdFocus::kFullAgents;

/// An open 40 × 40 floor.
class CrowdFocusTest : public ::testing::Test {
protected:
    CrowdFocusTest() {
        world.engine.AddSystem<NavigationSystem>();
        NavMeshGeometry floor;
        floor.AddBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        mesh().Build(floor);
    }
    NavMesh& mesh() { return world.scene->Service<NavMesh>(); }
    NavMeshAgent* Agent(Vector3 at) {
        GameObject* bot = world.Create("Bot" + std::to_string(agents.size()));
        bot->transform().SetPosition(at);
        agents.push_back(bot->AddComponent<NavMeshAgent>());
        return agents.back();
    }
    // A row of `count` along x at depth z, 1.5 apart.
    void Row(int count, float z) {
        for (int i = 0; i < count; ++i)
            Agent({-18.0f + 1.5f * static_cast<float>(i % 24), 0.0f, z + 1.5f * static_cast<float>(i / 24)});
    }
    int FullCount() const {
        return static_cast<int>(std::count_if(agents.begin(), agents.end(), [&](NavMeshAgent* a) {
            return world.scene->Service<NavMesh>().SteersFully(*a);
        }));
    }
    /// The closest any two agents came, centre to centre, while stepping `seconds`.
    float ClosestWhileWalking(float seconds) {
        float closest = 1e9f;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            world.Step();
            for (std::size_t i = 0; i < agents.size(); ++i) {
                for (std::size_t j = i + 1; j < agents.size(); ++j)
                    closest = std::min(closest, Vector3::Distance(agents[i]->transform().position(),
                                                                  agents[j]->transform().position()));
            }
        }
        return closest;
    }

    HeadlessWorld world;
    std::vector<NavMeshAgent*> agents;
};

TEST_F(CrowdFocusTest, ACrowdNoBiggerThanTheBudgetSteersFully) {
    Row(kFull, -10.0f);
    mesh().SetFocus({18.0f, 0.0f, 18.0f});
    world.Step();
    EXPECT_EQ(FullCount(), kFull);
}

TEST_F(CrowdFocusTest, TheAgentsNearestTheFocusSteerFullyAndFollowIt) {
    Row(kFull, -16.0f);  // the south rows
    Row(kFull, 10.0f);   // the north rows
    world.Step();
    // Without a focus, the ones that joined first.
    for (int i = 0; i < 2 * kFull; ++i)
        EXPECT_EQ(mesh().SteersFully(*agents[static_cast<std::size_t>(i)]), i < kFull) << i;

    mesh().SetFocus({0.0f, 0.0f, 18.0f});
    world.Step();
    for (int i = 0; i < 2 * kFull; ++i)
        EXPECT_EQ(mesh().SteersFully(*agents[static_cast<std::size_t>(i)]), i >= kFull) << i;

    mesh().ClearFocus();
    world.Step();
    EXPECT_TRUE(mesh().SteersFully(*agents.front()));
    EXPECT_FALSE(mesh().SteersFully(*agents.back()));
}

TEST_F(CrowdFocusTest, AgentsOutOfFocusCrossEachOtherWithoutWalkingThrough) {
    // The budget stands still around the focus in the north-east corner.
    for (int i = 0; i < kFull; ++i)
        Agent({10.0f + 1.2f * static_cast<float>(i % 8), 0.0f, 10.0f + 1.2f * static_cast<float>(i / 8)});
    mesh().SetFocus({14.0f, 0.0f, 14.0f});
    // Two columns far from it walk through each other, offset by a hair and exactly in line.
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < 6; ++i) {
        const float x = -12.0f + 2.0f * static_cast<float>(i) + (i % 2 == 0 ? 0.0f : 0.05f);
        NavMeshAgent* south = Agent({x, 0.0f, -16.0f});
        NavMeshAgent* north = Agent({x, 0.0f, -4.0f});
        south->SetDestination({x, 0.0f, -4.0f});
        north->SetDestination({x, 0.0f, -16.0f});
        walkers.push_back(south);
        walkers.push_back(north);
    }
    world.Step();
    for (NavMeshAgent* walker : walkers) EXPECT_FALSE(mesh().SteersFully(*walker));

    const float closest = ClosestWhileWalking(15.0f);
    EXPECT_GT(closest, 0.8f) << "bodies of radius 0.5 pressed into each other";
    for (NavMeshAgent* walker : walkers) {
        EXPECT_FALSE(walker->hasPath()) << walker->name() << " got through";
        EXPECT_LT(Vector3::Distance(walker->transform().position(), walker->destination()), 0.2f)
            << walker->name();
    }
}

}  // namespace
}  // namespace qm::testing
