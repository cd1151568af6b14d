/*
 * Walks navigation agents through a headless world and checks where they end up. The fixture
 * registers the navigation system and describes the ground as boxes, but leaves building the mesh
 * to the test, so agents can also exist before it does. A typical test builds the mesh, places
 * agents, gives them destinations, steps frames, then reads positions and path state back from the
 * agents. The closing tests question the mesh itself about build progress, paths and sampled
 * points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {
namespace {

/// A 20 × 20 floor with a wall 8 wide across its middle (x in [−4, 4], z in [−0.5, 0.5]).
class NavigationTest : public ::testing::Test {
protected:
    NavigationTest() {
        world.engine.AddSystem<NavigationSystem>();
        // The floor box spans y from -1 to 0, so its top is at y = 0, the height at which the
        // tests place agents. The wall stands on it and reaches y = 2.
        geometry.AddBox({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        geometry.AddBox({0.0f, 1.0f, 0.0f}, {8.0f, 2.0f, 1.0f});
    }

    NavMesh& Mesh() { return world.scene->Service<NavMesh>(); }
    bool BuildMesh(NavMeshBuildSettings settings = {}) { return Mesh().Build(geometry, settings); }

    // The position is set before the component is added, because an agent joins a built mesh as it
    // is added: tests expect isOnNavMesh() to hold without a step in between.
    NavMeshAgent* Agent(Vector3 position, std::string name = "Bot") {
        GameObject* bot = world.Create(std::move(name));
        bot->transform().SetPosition(position);
        return bot->AddComponent<NavMeshAgent>();
    }

    /// Horizontal distance from `p` to the wall's footprint.
    static float DistanceToWall(Vector3 p) {
        // Each axis counts only the part beyond the wall's half extent, so a point over the
        // footprint gives 0. For (7, 0, 4.5) dx is 3 and dz is 4, which makes 5.
        float dx = std::max(std::fabs(p.x) - 4.0f, 0.0f);
        float dz = std::max(std::fabs(p.z) - 0.5f, 0.0f);
        return std::sqrt(dx * dx + dz * dz);
    }

    /// Steps until the agent has no path left, or `seconds` pass; true if it got there.
    bool WalkUntilArrived(NavMeshAgent* agent, float seconds) {
        // Ten seconds allow 600 frames. An agent that never had a path also returns true after the
        // first step, so callers check the final position as well.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            world.Step();
            if (!agent->hasPath()) return true;
        }
        return false;
    }

    HeadlessWorld world;
    NavMeshGeometry geometry;
};

TEST_F(NavigationTest, AnAgentWalksAroundAnObstacleToItsDestinationAndStopsThere) {
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* agent = Agent({0.0f, 0.0f, -5.0f});
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0.0f, 0.0f, 5.0f}));

    float widest = 0.0f;
    bool arrived = false;
    for (int frame = 0; frame < 15 * 60 && !arrived; ++frame) {
        world.Step();
        Vector3 at = agent->transform().position();
        // Checked on every frame, since a look at the end position alone would miss an agent that
        // cut through the wall.
        ASSERT_GT(DistanceToWall(at), agent->radius() - 0.05f) << "into the wall at frame " << frame;
        widest = std::max(widest, std::fabs(at.x));
        arrived = !agent->hasPath();
    }
    ASSERT_TRUE(arrived);
    // Start and goal both lie on x = 0, so only a detour past the wall's end at x = 4 or x = -4
    // can reach this width.
    EXPECT_GE(widest, 4.0f) << "went round the end of the wall";
    Vector3 stop = agent->transform().position();
    EXPECT_LT(Vector3::Distance(stop, {0.0f, 0.0f, 5.0f}), 0.1f);
    EXPECT_LT(agent->remainingDistance(), 0.1f);

    world.StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), stop), 1e-3f) << "stays where it stopped";
}

TEST_F(NavigationTest, StoppingHaltsAtOnceAndResumingFollowsThePathAgain) {
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* agent = Agent({-8.0f, 0.0f, 6.0f});
    agent->SetDestination({8.0f, 0.0f, 6.0f});
    world.StepSeconds(1.0f);
    agent->SetIsStopped(true);
    // Taken before the next step, so that any glide after the stop shows up as a distance from
    // here.
    Vector3 held = agent->transform().position();
    world.StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), held), 1e-3f);
    EXPECT_TRUE(agent->hasPath()) << "a stopped agent keeps its path";
    EXPECT_LT(agent->velocity().Magnitude(), 1e-3f);

    agent->SetIsStopped(false);
    EXPECT_TRUE(WalkUntilArrived(agent, 10.0f));
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {8.0f, 0.0f, 6.0f}), 0.1f);
}

TEST_F(NavigationTest, StopsAtItsStoppingDistanceAndTurnsTowardItsMotion) {
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* agent = Agent({-8.0f, 0.0f, 6.0f});
    agent->SetStoppingDistance(2.0f);
    agent->SetDestination({8.0f, 0.0f, 6.0f});
    ASSERT_TRUE(WalkUntilArrived(agent, 10.0f));
    float left = Vector3::Distance(agent->transform().position(), {8.0f, 0.0f, 6.0f});
    // The path ends on reaching the stopping distance, not the destination. The lower bound of 1.5
    // catches an agent that ignores the distance and walks on.
    EXPECT_LE(left, 2.0f + 0.1f);
    EXPECT_GE(left, 1.5f);
    // The walk runs along +x, so the agent must face within about 8 degrees of that direction.
    EXPECT_GT(Vector3::Dot(agent->transform().forward(), Vector3::right()), 0.99f);
}

// Bots die mid-path (destroyed at once or at the end of the frame, or their
// agent switched off) while others walk on and new ones take their places.
TEST_F(NavigationTest, AgentsComingAndGoingMidPathLeaveTheOthersWalking) {
    ASSERT_TRUE(BuildMesh());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        NavMeshAgent* agent =
            Agent({-8.0f + 1.3f * static_cast<float>(i), 0.0f, -7.0f}, "Bot" + std::to_string(i));
        agent->SetDestination({-8.0f + 1.3f * static_cast<float>(i), 0.0f, 7.0f});
        agents.push_back(agent);
    }
    world.StepSeconds(1.0f);
    // Four ways to leave the crowd: object destroyed now, object destroyed at the end of the
    // frame, component switched off, component destroyed alone. After the step below, the pointers
    // at 0, 1 and 3 dangle and must not be used.
    Object::DestroyImmediate(&agents[0]->gameObject());
    Object::Destroy(&agents[1]->gameObject());
    agents[2]->SetEnabled(false);
    Object::DestroyImmediate(agents[3]);
    world.Step();
    NavMeshAgent* late = Agent({-8.0f, 0.0f, -7.0f}, "Late");  // the place of a dead one
    late->SetDestination({-8.0f, 0.0f, 7.0f});
    EXPECT_FALSE(agents[2]->SetDestination(Vector3::zero())) << "a switched-off agent is not on the mesh";
    // Twelve agents, less the four that left, plus the late one.
    EXPECT_EQ(Mesh().agentCount(), 9);

    world.StepSeconds(12.0f);
    for (std::size_t i = 4; i < agents.size(); ++i) {
        EXPECT_FALSE(agents[i]->hasPath()) << agents[i]->name() << " arrived";
        EXPECT_NEAR(agents[i]->transform().position().z, 7.0f, 0.15f) << agents[i]->name();
    }
    EXPECT_NEAR(late->transform().position().z, 7.0f, 0.15f);
}

TEST_F(NavigationTest, TheCrowdGrowsPastItsCapacity) {
    NavMeshBuildSettings settings;
    settings.maxAgents = 4;
    ASSERT_TRUE(BuildMesh(settings));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        agents.push_back(Agent({-8.0f + 1.5f * static_cast<float>(i), 0.0f, 8.0f}));
        agents.back()->SetDestination({-8.0f + 1.5f * static_cast<float>(i), 0.0f, 4.0f});
    }
    // Ten agents join a mesh built for four, so the crowd has to grow while agents are already
    // walking in it, and the earlier ones must keep their place and destination.
    EXPECT_GE(Mesh().agentCapacity(), 10);
    for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->isOnNavMesh());
    world.StepSeconds(5.0f);
    for (NavMeshAgent* agent : agents) EXPECT_NEAR(agent->transform().position().z, 4.0f, 0.15f);
}

TEST_F(NavigationTest, PlacingTheObjectThroughItsTransformWarpsTheAgent) {
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* agent = Agent({-8.0f, 0.0f, -8.0f});
    world.Step();
    agent->transform().SetPosition({6.0f, 0.0f, 6.0f});
    world.Step();
    // One frame is far too short to walk here from (-8, -8), so being within 0.05 means the agent
    // took over the new position instead of pulling the object back.
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {6.0f, 0.0f, 6.0f}), 0.05f);
    ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, 8.0f}));
    EXPECT_TRUE(WalkUntilArrived(agent, 3.0f));
}

TEST_F(NavigationTest, AnAgentEnabledBeforeTheMeshJoinsItWhenBuilt) {
    NavMeshAgent* agent = Agent({5.0f, 0.0f, 5.0f});
    EXPECT_FALSE(agent->isOnNavMesh());
    // Without a mesh the request is refused, not kept for later, so the destination is given again
    // after the build.
    EXPECT_FALSE(agent->SetDestination({5.0f, 0.0f, 8.0f}));
    ASSERT_TRUE(BuildMesh());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({5.0f, 0.0f, 8.0f}));
}

TEST_F(NavigationTest, TheBuildReportsItsProgressAndPathsGoRoundTheWall) {
    std::vector<float> fractions;
    ASSERT_TRUE(
        Mesh().Build(geometry, {}, [&](float fraction, std::string_view) { fractions.push_back(fraction); }));
    ASSERT_GE(fractions.size(), 3u);
    EXPECT_EQ(fractions.front(), 0.0f);
    EXPECT_EQ(fractions.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));

    std::vector<Vector3> corners;
    ASSERT_TRUE(Mesh().CalculatePath({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}, corners));
    EXPECT_GE(corners.size(), 3u) << "a straight line would cross the wall";
    // The nearest floor is at least 0.5 away from the wall's centre, beyond the 0.3 search range,
    // and the wall's top is 2 above.
    EXPECT_FALSE(Mesh().SamplePosition({0.0f, 0.0f, 0.0f}, 0.3f).has_value())
        << "no mesh on top of or beside the wall";
    EXPECT_TRUE(Mesh().SamplePosition({3.0f, 0.3f, 5.0f}, 0.5f).has_value());
}

TEST_F(NavigationTest, EmptyGeometryIsLoggedAndBuildsNothing) {
    EXPECT_FALSE(Mesh().Build(NavMeshGeometry{}));
    EXPECT_FALSE(Mesh().isBuilt());
    EXPECT_TRUE(Log::Contains("no triangles"));
}

}  // namespace
}  // namespace qm::testing
