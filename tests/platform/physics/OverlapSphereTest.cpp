/*
 * Checks sphere queries against the physics world: which colliders they return, in what order, and
 * when they notice a change. Tests build a scene from the fixture's builders or raw components,
 * query it and compare a count or the colliders' names. A query sees the poses physics last took
 * over, so a test that moves an existing object has to run FixedStep or Physics::SyncTransforms
 * before the new place counts. Results follow the order in which colliders joined, so name lists
 * are compared without sorting.
 */
#include <cmath>

#include "PhysicsFixture.h"

#include "platform/physics/PhysicsWorld.h"

namespace qm::testing {
namespace {

// Selects the placement in the switch below. Faces, edges and round caps are separate cases
// because each has a different nearest point to the sphere's centre.
enum class Shape { Sphere, CapsuleSide, CapsuleTop, BoxFace, BoxEdge, TurnedBoxCorner };

struct ReachCase {
    const char* label;
    Shape shape;
    float gap;  // distance between the query sphere's surface and the shape's, units (negative: overlapping)
    bool found;
};

// Each case gets a fresh fixture, so its world holds a single collider and a count of 0 or 1 is a
// complete answer.
class OverlapReach : public PhysicsTest, public ::testing::WithParamInterface<ReachCase> {};

// The query sphere (radius 1.4 at the origin, as a melee swing) against one
// shape placed so that the gap between the two surfaces is exactly `gap`.
TEST_P(OverlapReach, FindsExactlyWhatTheSphereTouches) {
    const ReachCase& c = GetParam();
    constexpr float kReach = 1.4f;
    GameObject* object = world.Create("Target");
    // Position and rotation are set before the collider is added: the query below runs without a
    // step, and a later move would not show until a step or a sync.
    switch (c.shape) {
        case Shape::Sphere:
            // Centres lie both radii plus the gap apart: 1.4 + 0.5 - 0.01 = 1.89 touches, 1.91
            // does not.
            object->transform().SetPosition({kReach + 0.5f + c.gap, 0.0f, 0.0f});
            object->AddComponent<SphereCollider>(0.5f);
            break;
        case Shape::CapsuleSide:  // radius 0.5, standing beside the centre
            // The object stands at y = -1 and its collider's centre is 1 higher, so the capsule's
            // middle is level with the query and the straight side is what is nearest.
            object->transform().SetPosition({0.0f, -1.0f, -(kReach + 0.5f + c.gap)});
            object->AddComponent<CapsuleCollider>(0.5f, 3.0f)->SetCenter({0.0f, 1.0f, 0.0f});
            break;
        case Shape::CapsuleTop:  // the cap's pole below the centre: the cap, not the cylinder, is reached
            // A capsule 2 high has its pole 1 above its centre. With a gap of 0.01 the centre is
            // at y = -2.41 and the pole at -1.41, just out of reach.
            object->transform().SetPosition({0.0f, -(kReach + c.gap) - 1.0f, 0.0f});
            object->AddComponent<CapsuleCollider>(0.5f, 2.0f)->SetCenter({0.0f, 0.0f, 0.0f});
            break;
        case Shape::BoxFace:
            object->transform().SetPosition({-(kReach + 1.0f + c.gap), 0.0f, 0.0f});
            object->AddComponent<BoxCollider>(Vector3{2.0f, 2.0f, 2.0f});
            break;
        case Shape::BoxEdge: {  // an edge along y, approached diagonally in x-z
            // The near edge is at (along - 1, along - 1), which is √2 · (along - 1) = 1.4 + gap
            // from the origin. For a gap of 0.01 that edge is at about 0.997 on both axes, inside
            // the sphere's bounding box though outside the sphere, so comparing bounds alone would
            // wrongly report a hit.
            float along = (kReach + c.gap) / std::sqrt(2.0f) + 1.0f;
            object->transform().SetPosition({along, 0.0f, along});
            object->AddComponent<BoxCollider>(Vector3{2.0f, 2.0f, 2.0f});
            break;
        }
        case Shape::TurnedBoxCorner:  // a box turned 45° about y points an edge straight at the centre
            // Half the diagonal of a 2 by 2 square is √2, so the turned edge lies at x = 1.4 +
            // gap. Were the rotation ignored, the face would be about 1.8 away and the inside case
            // would fail.
            object->transform().SetPosition({kReach + std::sqrt(2.0f) + c.gap, 0.0f, 0.0f});
            object->transform().SetRotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
            object->AddComponent<BoxCollider>(Vector3{2.0f, 2.0f, 2.0f});
            break;
    }
    std::vector<Collider*> found = Physics::OverlapSphere(Vector3::zero(), kReach);
    EXPECT_EQ(found.size(), c.found ? 1u : 0u) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    JustInsideAndOutside, OverlapReach,
    ::testing::Values(ReachCase{"sphere inside", Shape::Sphere, -0.01f, true},
                      ReachCase{"sphere outside", Shape::Sphere, 0.01f, false},
                      ReachCase{"capsule side inside", Shape::CapsuleSide, -0.01f, true},
                      ReachCase{"capsule side outside", Shape::CapsuleSide, 0.01f, false},
                      ReachCase{"capsule cap inside", Shape::CapsuleTop, -0.01f, true},
                      ReachCase{"capsule cap outside", Shape::CapsuleTop, 0.01f, false},
                      ReachCase{"box face inside", Shape::BoxFace, -0.01f, true},
                      ReachCase{"box face outside", Shape::BoxFace, 0.01f, false},
                      ReachCase{"box edge inside", Shape::BoxEdge, -0.01f, true},
                      ReachCase{"box edge outside", Shape::BoxEdge, 0.01f, false},
                      ReachCase{"turned box inside", Shape::TurnedBoxCorner, -0.01f, true},
                      ReachCase{"turned box outside", Shape::TurnedBoxCorner, 0.01f, false}));

TEST_F(PhysicsTest, OverlapLeavesOutTriggersUnlessAskedAndHonoursLayers) {
    Fighter("Fighter", {1.0f, 0.0f, 0.0f});
    GameObject* weapon = world.Create("Weapon");
    // The weapon shares the fighter's layer, so the layer query further down can drop it only for
    // being a trigger.
    weapon->SetLayer(kFighterLayer);
    weapon->AddComponent<BoxCollider>(Vector3{0.2f, 0.2f, 1.0f})->SetIsTrigger(true);
    Box("Pillar", {-1.5f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, kLevelLayer);

    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1.4f)),
              (std::vector<std::string>{"Fighter", "Pillar"}));
    // The weapon is never positioned, yet it is listed second: the list follows creation, not
    // distance.
    EXPECT_EQ(
        Names(Physics::OverlapSphere(Vector3::zero(), 1.4f, Physics::kAllLayers, QueryTriggers::Collide)),
        (std::vector<std::string>{"Fighter", "Weapon", "Pillar"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1.4f, Physics::LayerBit(kFighterLayer))),
              (std::vector<std::string>{"Fighter"}));
    // Nothing in this scene is on layer 3, so a mask that matches no collider gives an empty
    // result.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), 1.4f, Physics::LayerBit(3)).empty());
}

TEST_F(PhysicsTest, OverlapSkipsDisabledCollidersAndInactiveObjects) {
    GameObject* hidden = Fighter("Hidden", {0.5f, 0.0f, 0.0f});
    GameObject* switchedOff = Fighter("SwitchedOff", {-0.5f, 0.0f, 0.0f});
    Fighter("Visible", {0.0f, 0.0f, 0.5f});
    // Two separate ways out of the query: a whole object made inactive, and a single component
    // disabled on an object that stays active. All three capsules are well within the radius of 2,
    // so distance cannot explain an absence.
    hidden->SetActive(false);
    switchedOff->GetComponent<CapsuleCollider>()->SetEnabled(false);
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 2.0f)), (std::vector<std::string>{"Visible"}));

    hidden->SetActive(true);
    switchedOff->GetComponent<CapsuleCollider>()->SetEnabled(true);
    // Back in the world under their first serials: the order is still the order of creation.
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 2.0f)),
              (std::vector<std::string>{"Hidden", "SwitchedOff", "Visible"}));
}

// The order does not depend on distance or on how the fighters moved: it is
// the order in which their colliders joined, so two runs of one scene agree.
TEST(OverlapOrder, SameOnEveryRunOfTheSameScene) {
    // Builds and tears down a complete world per call. Names are returned instead of pointers
    // because the colliders do not outlive the world.
    auto run = [] {
        HeadlessWorld world;
        world.engine.AddSystem<PhysicsSystem>();
        const Vector3 spots[] = {{3, 0, 1},  {-1, 0, 0.5f}, {0.2f, 0, -2},
                                 {2, 0, -2}, {-3, 0, -1},   {0, 0, 3.5f}};
        std::vector<GameObject*> fighters;
        for (int i = 0; i < 6; ++i) {
            GameObject* fighter = world.Create("Fighter" + std::to_string(i));
            fighter->transform().SetPosition(spots[i]);
            fighter->AddComponent<CapsuleCollider>(0.5f, 2.0f)->SetCenter({0, 1, 0});
            fighters.push_back(fighter);
        }
        // Shuffle them around so the broadphase tree is rebuilt in another shape.
        for (int i = 0; i < 6; ++i)
            fighters[static_cast<std::size_t>(i)]->transform().Translate({-0.5f * i, 0, 0.3f});
        // The step hands the moves to physics. By then the fighters' order by distance is 1, 3, 2,
        // 0, 5, 4, so a result sorted by distance could not pass, and all six are still within 5
        // units.
        world.engine.Step(0.02f);
        std::vector<std::string> names;
        for (Collider* collider : Physics::OverlapSphere(Vector3::zero(), 5.0f))
            names.push_back(collider->name());
        return names;
    };
    std::vector<std::string> first = run();
    EXPECT_EQ(first, run());
    // Equal runs alone could share the same wrong order, so the order itself is checked as well.
    EXPECT_EQ(first, (std::vector<std::string>{"Fighter0", "Fighter1", "Fighter2", "Fighter3", "Fighter4",
                                               "Fighter5"}));
}

TEST_F(PhysicsTest, QueriesSeeTransformMovesAfterAStepOrASync) {
    GameObject* fighter = Fighter("Runner", {10.0f, 0.0f, 0.0f});
    fighter->transform().SetPosition(Vector3::zero());
    // A query does not pull in Transform changes by itself: the capsule is still at x = 10 for
    // physics.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), 1.0f).empty()) << "poses are those of the last step";
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 1.0f).size(), 1u);

    fighter->transform().SetPosition({-10.0f, 0.0f, 0.0f});
    FixedStep();
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), 1.0f).empty());
    // The probe is raised to y = 1, the middle of a capsule whose feet are at y = 0, so a radius
    // of 0.1 is enough and hits nothing nearby by accident.
    EXPECT_EQ(Physics::OverlapSphere({-10.0f, 1.0f, 0.0f}, 0.1f).size(), 1u);
}

// An object kept across loads takes its colliders to the persistent scene's
// world at the next step, and only a move makes a step look for such objects.
TEST_F(PhysicsTest, ACollidersObjectKeptAcrossLoadsIsFoundInItsNewSceneOnce) {
    Fighter("Stays", {5.0f, 0.0f, 0.0f});
    GameObject* kept = Fighter("Kept", Vector3::zero());
    FixedStep();
    Object::DontDestroyOnLoad(kept);
    FixedStep();
    PhysicsWorld* persistent = world.engine.persistentScene().FindService<PhysicsWorld>();
    ASSERT_NE(persistent, nullptr);
    std::vector<Collider*> found;
    // Asks the persistent scene's world directly, which shows where the collider lives; the
    // Physics call after it would list Kept twice if the old world still held it too.
    EXPECT_EQ(persistent->OverlapSphere({0.0f, 1.0f, 0.0f}, 0.1f, ~0u, QueryTriggers::Ignore, found), 1);
    EXPECT_EQ(Names(Physics::OverlapSphere({0.0f, 1.0f, 0.0f}, 0.1f)), (std::vector<std::string>{"Kept"}))
        << "in one world, not left behind in the old one too";
    // A move after the transfer must still reach the collider in its new world, while Stays is
    // found in the world it never left.
    kept->transform().SetPosition({-5.0f, 0.0f, 0.0f});
    FixedStep();
    EXPECT_EQ(Names(Physics::OverlapSphere({-5.0f, 1.0f, 0.0f}, 0.1f)), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({5.0f, 1.0f, 0.0f}, 0.1f)), (std::vector<std::string>{"Stays"}));
}

TEST_F(PhysicsTest, AttachedRigidbodyIsTheNearestOnTheObjectOrAParent) {
    GameObject* fighter = Fighter("Fighter", Vector3::zero());
    GameObject* weapon = fighter->CreateChild("Weapon");
    auto* blade = weapon->AddComponent<BoxCollider>();
    GameObject* loose = world.Create("Rock");
    auto* rock = loose->AddComponent<SphereCollider>();

    EXPECT_EQ(fighter->GetComponent<CapsuleCollider>()->attachedRigidbody(),
              fighter->GetComponent<Rigidbody>());
    // The weapon has no body of its own, so the search climbs to the fighter's. The rock has none
    // on itself or above it and gets null.
    EXPECT_EQ(blade->attachedRigidbody(), fighter->GetComponent<Rigidbody>());
    EXPECT_EQ(rock->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, NegativeRadiusIsLoggedAndFindsNothing) {
    // A fighter stands at the query's centre, so the empty result comes from the radius and not
    // from an empty scene.
    Fighter("Fighter", Vector3::zero());
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), -1.0f).empty());
    EXPECT_TRUE(Log::Contains("radius"));
}

}  // namespace
}  // namespace qm::testing
