// The agents out of a big crowd's focus step one update in three: they must
// still keep their pace, walk around pillars and each other, and arrive.
#include "platform/navigation/CrowdStagger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/navigation/CrowdFocus.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {
namespace {

constexpr Vector3 kFocus{14.0f, 0.0f, 14.0f};
// A wall-like pillar across the straight line between two points south of the middle.
constexpr Vector3 kPillar{0.0f, 1.0f, -8.0f};
constexpr Vector3 kPillarSize{4.0f, 2.0f, 1.0f};

/// An open 40 × 40 floor with a pillar and the focus in the north-east corner.
class CrowdStaggerTest : public ::testing::Test {
protected:
    CrowdStaggerTest() {
        world.engine.AddSystem<NavigationSystem>();
        NavMeshGeometry level;
        level.AddBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        level.AddBox(kPillar, kPillarSize);
        mesh().Build(level);
        mesh().SetFocus(kFocus);
    }
    // `standing` agents around the focus, nearer it than anyone else.
    void Standing(int standing) {
        for (int i = 0; i < standing; ++i)
            Agent({10.0f + 1.2f * static_cast<float>(i % 8), 0.0f, 10.0f + 1.2f * static_cast<float>(i / 8)});
    }
    NavMesh& mesh() { return world.scene->Service<NavMesh>(); }
    NavMeshAgent* Agent(Vector3 at) {
        GameObject* bot = world.Create("Bot" + std::to_string(count++));
        bot->transform().SetPosition(at);
        return bot->AddComponent<NavMeshAgent>();
    }
    static bool InPillar(Vector3 at) {
        return std::abs(at.x - kPillar.x) < kPillarSize.x * 0.5f &&
               std::abs(at.z - kPillar.z) < kPillarSize.z * 0.5f;
    }

    HeadlessWorld world;
    int count = 0;
};

TEST_F(CrowdStaggerTest, AnAgentOutOfFocusStepsOneUpdateInThreeAndKeepsItsPace) {
    // Two walk the same way on parallel lines, one near the focus, one far.
    Standing(CrowdFocus::kFullAgents - 1);
    NavMeshAgent* near = Agent({-8.0f, 0.0f, 4.0f});
    NavMeshAgent* far = Agent({-8.0f, 0.0f, -16.0f});
    near->SetDestination({10.0f, 0.0f, 4.0f});
    far->SetDestination({10.0f, 0.0f, -16.0f});
    world.Step();
    const Vector3 nearStart = near->transform().position();
    const Vector3 farStart = far->transform().position();

    int farMoves = 0;
    constexpr int kUpdates = 30 * CrowdStagger::kFarPeriod;
    for (int i = 0; i < kUpdates; ++i) {
        const Vector3 before = far->transform().position();
        world.Step();
        ASSERT_TRUE(mesh().SteersFully(*near));
        ASSERT_FALSE(mesh().SteersFully(*far));
        farMoves += far->transform().position() != before ? 1 : 0;
    }
    EXPECT_EQ(farMoves, kUpdates / CrowdStagger::kFarPeriod);
    const float nearWalked = Vector3::Distance(near->transform().position(), nearStart);
    const float farWalked = Vector3::Distance(far->transform().position(), farStart);
    EXPECT_GT(nearWalked, 0.5f * near->speed() * static_cast<float>(kUpdates) / 60.0f);
    // Speeding up in longer steps runs a little ahead: at most about two frames' walk.
    EXPECT_NEAR(farWalked, nearWalked, 2.0f * near->speed() / 60.0f) << "the far agent lost or gained time";
}

TEST_F(CrowdStaggerTest, AgentsOutOfFocusWalkAroundAPillarAndEachOtherToTheirGoals) {
    // Both ways across the pillar, meeting beside it; offset by a hair.
    Standing(CrowdFocus::kFullAgents);
    const Vector3 south{0.0f, 0.0f, -13.0f};
    const Vector3 north{0.0f, 0.0f, -3.0f};
    NavMeshAgent* up = Agent(south);
    NavMeshAgent* down = Agent(north + Vector3{0.05f, 0.0f, 0.0f});
    up->SetDestination(north);
    down->SetDestination(south);
    float closest = 1e9f;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        world.Step();
        ASSERT_FALSE(mesh().SteersFully(*up));
        ASSERT_FALSE(mesh().SteersFully(*down));
        EXPECT_FALSE(InPillar(up->transform().position())) << "frame " << frame;
        EXPECT_FALSE(InPillar(down->transform().position())) << "frame " << frame;
        closest =
            std::min(closest, Vector3::Distance(up->transform().position(), down->transform().position()));
    }
    EXPECT_GT(closest, 0.8f) << "bodies of radius 0.5 pressed into each other";
    EXPECT_FALSE(up->hasPath());
    EXPECT_FALSE(down->hasPath());
    EXPECT_LT(Vector3::Distance(up->transform().position(), north), 0.2f);
    EXPECT_LT(Vector3::Distance(down->transform().position(), south), 0.2f);
}

}  // namespace
}  // namespace qm::testing
