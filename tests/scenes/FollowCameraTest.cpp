#include "scenes/FollowCamera.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/navigation/CrowdFocus.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {
namespace {

// The bots around the one the camera follows are the ones that steer fully.
TEST(FollowCamera, ItsTargetIsWhereTheCrowdSteersFully) {
    HeadlessWorld world;
    world.engine.AddSystem<NavigationSystem>();
    NavMeshGeometry floor;
    floor.AddBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    NavMesh& mesh = world.scene->Service<NavMesh>();
    ASSERT_TRUE(mesh.Build(floor));
    std::vector<NavMeshAgent*> bots;
    const int count = CrowdFocus::kFullAgents * 2;
    for (int i = 0; i < count; ++i) {
        GameObject* bot = world.Create("Bot");
        bot->transform().SetPosition(
            {-18.0f + 1.5f * static_cast<float>(i % 24), 0.0f, -18.0f + 1.5f * static_cast<float>(i / 24)});
        bots.push_back(bot->AddComponent<NavMeshAgent>());
    }
    NavMeshAgent* last = bots.back();  // in the crowd's last place, so not fully steered without a focus
    world.Step();
    ASSERT_FALSE(mesh.SteersFully(*last));

    auto* camera = world.Create("Camera")->AddComponent<FollowCamera>();
    camera->target = &last->transform();
    world.Step(2);
    EXPECT_TRUE(mesh.SteersFully(*last));
    EXPECT_FALSE(mesh.SteersFully(*bots.front())) << "the far corner";
}

}  // namespace
}  // namespace qm::testing
