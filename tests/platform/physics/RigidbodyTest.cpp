#include "PhysicsFixture.h"

namespace qm::testing {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    Rigidbody* Ball(Vector3 position, float mass = 1.0f, bool gravity = false) {
        GameObject* object = world.Create("Ball");
        object->transform().SetPosition(position);
        auto* body = object->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(gravity);
        object->AddComponent<SphereCollider>(0.25f);
        return body;
    }
};

struct PushCase {
    const char* label;
    ForceMode mode;
    float mass;           // kg
    float push;           // along x, in the mode's unit
    float expectedSpeed;  // units/s after one 0.02 s step
};

class PushModes : public RigidbodyTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushModes, OneStepGivesTheSpeedOfTheMode) {
    const PushCase& c = GetParam();
    Rigidbody* body = Ball(Vector3::zero(), c.mass);
    body->AddForce({c.push, 0.0f, 0.0f}, c.mode);
    FixedStep();
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-5f) << c.label;
    FixedStep();  // a continuous force acts for one step only
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-5f) << c.label;
    EXPECT_NEAR(body->transform().position().x, 2.0f * 0.02f * c.expectedSpeed, 1e-5f) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PushModes,
    ::testing::Values(PushCase{"1 kg, F 500 N", ForceMode::Force, 1.0f, 500.0f, 10.0f},
                      PushCase{"2 kg, F 10 N", ForceMode::Force, 2.0f, 10.0f, 0.1f},
                      PushCase{"2 kg, impulse 10 Ns", ForceMode::Impulse, 2.0f, 10.0f, 5.0f},
                      PushCase{"2 kg, 10 u/s²", ForceMode::Acceleration, 2.0f, 10.0f, 0.2f},
                      PushCase{"2 kg, +10 u/s", ForceMode::VelocityChange, 2.0f, 10.0f, 10.0f}));

TEST_F(RigidbodyTest, AKinematicBodyIgnoresForcesAndGravity) {
    Rigidbody* body = Ball({0.0f, 3.0f, 0.0f}, 1.0f, true);
    body->SetIsKinematic(true);
    body->AddForce({1000.0f, 0.0f, 0.0f});
    body->AddForce({0.0f, 50.0f, 0.0f}, ForceMode::Impulse);
    FixedStep(10);
    EXPECT_EQ(body->transform().position(), (Vector3{0.0f, 3.0f, 0.0f}));
    EXPECT_EQ(body->velocity(), Vector3::zero());

    // Moved through its Transform it carries its collider along.
    body->transform().SetPosition({7.0f, 0.0f, 0.0f});
    FixedStep();
    EXPECT_EQ(Physics::OverlapSphere({7.0f, 0.0f, 0.0f}, 0.1f).size(), 1u);
}

TEST_F(RigidbodyTest, AFallingBodyComesToRestOnTheFloor) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Rigidbody* body = Ball({0.0f, 2.0f, 0.0f}, 1.0f, true);
    FixedStep(150);
    EXPECT_NEAR(body->transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
}

// A world with nothing simulated that can touch (kinematic movers, a body of
// triggers only) skips Bullet's search for pairs; a body that joins later,
// or becomes simulated again, still lands, and a kinematic mover is still found.
TEST_F(RigidbodyTest, BodiesThatJoinAWorldWithNothingToPairStillLand) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    std::vector<Rigidbody*> movers;
    for (int i = 0; i < 20; ++i) {
        movers.push_back(Ball({static_cast<float>(i % 5), 1.0f, static_cast<float>(i / 5)}));
        movers.back()->SetIsKinematic(true);
    }
    Rigidbody* shell = Ball({-3.0f, 3.0f, 0.0f});
    shell->GetComponent<SphereCollider>()->SetIsTrigger(true);
    for (int step = 0; step < 60; ++step) {
        for (Rigidbody* mover : movers) mover->transform().Translate({0.01f, 0.0f, 0.0f}, Space::World);
        FixedStep();
    }
    EXPECT_EQ(Physics::OverlapSphere({0.6f, 1.0f, 0.0f}, 0.1f).size(), 1u) << "a mover, moved 0.6";

    Rigidbody* dropped = Ball({-3.0f, 2.0f, 3.0f}, 1.0f, true);
    Rigidbody* freed = movers.back();
    freed->SetUseGravity(true);
    freed->SetIsKinematic(false);
    FixedStep(150);
    EXPECT_NEAR(dropped->transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(freed->transform().position().y, 0.25f, 0.03f);
}

TEST_F(RigidbodyTest, SwitchingToKinematicFreezesABodyWhereItIs) {
    Rigidbody* body = Ball(Vector3::zero(), 1.0f, true);
    FixedStep(10);
    Vector3 stopped = body->transform().position();
    ASSERT_LT(stopped.y, 0.0f);
    body->SetIsKinematic(true);
    FixedStep(10);
    EXPECT_EQ(body->transform().position(), stopped);
}

TEST_F(RigidbodyTest, MovingASimulatedBodyThroughItsTransformTeleportsItKeepingItsSpeed) {
    Rigidbody* body = Ball(Vector3::zero());
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    FixedStep();
    body->transform().SetPosition({0.0f, 0.0f, 20.0f});
    FixedStep();
    EXPECT_NEAR(body->transform().position().z, 20.0f, 1e-5f);
    EXPECT_NEAR(body->transform().position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, AClonedBodyIsSimulatedOnItsOwn) {
    Rigidbody* original = Ball(Vector3::zero());
    original->SetVelocity({0.0f, 0.0f, 1.0f});
    Rigidbody* copy = Object::Instantiate(original, {5.0f, 0.0f, 0.0f}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    copy->AddForce({-50.0f, 0.0f, 0.0f});
    FixedStep();
    EXPECT_NEAR(original->transform().position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(copy->velocity().x, -1.0f, 1e-5f);
    EXPECT_NEAR(copy->velocity().z, 1.0f, 1e-5f) << "the clone starts with the original's velocity";
}

// A body that goes leaves its colliders standing where their Transforms are,
// found there at once; the other bodies go on as they were.
TEST_F(RigidbodyTest, ARemovedBodysCollidersStandAloneAndTheRestGoOn) {
    Rigidbody* leaving = Ball({0.0f, 0.0f, 0.0f});
    leaving->SetVelocity({1.0f, 0.0f, 0.0f});
    Rigidbody* staying = Ball({0.0f, 0.0f, 5.0f});
    staying->SetVelocity({0.0f, 2.0f, 0.0f});
    FixedStep();

    GameObject& left = leaving->gameObject();
    Object::DestroyImmediate(leaving);
    const Vector3 at = left.transform().position();
    EXPECT_NEAR(at.x, 0.02f, 1e-5f);
    EXPECT_EQ(Physics::OverlapSphere(at, 0.01f).size(), 1u) << "found where it stands, before any step";

    FixedStep(5);
    EXPECT_EQ(left.transform().position(), at) << "nothing carries it any more";
    EXPECT_EQ(Physics::OverlapSphere(at, 0.01f).size(), 1u);
    EXPECT_NEAR(staying->velocity().y, 2.0f, 1e-5f);
    EXPECT_NEAR(staying->transform().position().y, 0.24f, 1e-4f);
}

// A collider is part of the body its place in the hierarchy gives it, however
// it came there: a body falling onto the floor rests on the box hung a unit
// below it only when the box is one of its parts (on its own the box would
// stand in the air as a solid, and the body would land on it).
TEST_F(RigidbodyTest, AColliderBecomesAPartOfTheBodyAboveItHoweverItGotThere) {
    enum class Way { MovedUnderTheBody, BodyAddedAbove, BodyTurnedSimulated };
    const struct {
        const char* label;
        Way way;
    } cases[] = {{"moved under the body", Way::MovedUnderTheBody},
                 {"a body added above it", Way::BodyAddedAbove},
                 {"its kinematic body turned simulated", Way::BodyTurnedSimulated}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        HeadlessWorld local;
        local.engine.AddSystem<PhysicsSystem>();
        GameObject* floor = local.Create("Floor");
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>(Vector3{10.0f, 1.0f, 10.0f});
        GameObject* ball = local.Create("Ball");
        ball->transform().SetPosition({0.0f, 4.0f, 0.0f});
        ball->AddComponent<SphereCollider>(0.25f);
        GameObject* hanging =
            c.way == Way::MovedUnderTheBody ? local.Create("Box") : ball->CreateChild("Box");
        hanging->transform().SetPosition({0.0f, 3.0f, 0.0f});
        hanging->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
        if (c.way != Way::BodyAddedAbove) {
            auto* body = ball->AddComponent<Rigidbody>();
            body->SetIsKinematic(c.way == Way::BodyTurnedSimulated);
        }
        local.engine.Step(0.02f);
        switch (c.way) {
            case Way::MovedUnderTheBody:
                hanging->transform().SetParent(&ball->transform());
                break;
            case Way::BodyAddedAbove:
                ball->AddComponent<Rigidbody>();
                break;
            case Way::BodyTurnedSimulated:
                ball->GetComponent<Rigidbody>()->SetIsKinematic(false);
                break;
        }
        for (int i = 0; i < 200; ++i) local.engine.Step(0.02f);
        EXPECT_NEAR(ball->transform().position().y, 1.25f, 0.05f) << "resting on its own box";
        EXPECT_NEAR(hanging->transform().position().y, 0.25f, 0.05f);
    }
}

}  // namespace
}  // namespace qm::testing
