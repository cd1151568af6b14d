/*
 * Checks when trigger contacts are reported, to which objects, and what happens when a callback
 * destroys one of them. TriggerTest places a trigger volume at the origin, and ContactLog
 * components on the volume and the bodies collect the names they are told of. Tests move or switch
 * things and then run FixedStep, which is where contacts are found and callbacks run, so the logs
 * are read only after a step.
 */
#include <functional>

#include "PhysicsFixture.h"

namespace qm::testing {
namespace {

/// Records every trigger contact its object takes part in, and may act on it.
class ContactLog : public Component {
public:
    // Names in order of delivery. They are stored as strings so that an entry stays readable after
    // the collider is destroyed.
    std::vector<std::string> entered;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        entered.push_back(other.name());
        // Runs after the name is recorded, because the callback may destroy `other`.
        if (onEnter) onEnter(other);
    }
};

class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() {
        volume = world.Create("Volume");
        volume->AddComponent<BoxCollider>(Vector3{2.0f, 2.0f, 2.0f})->SetIsTrigger(true);
        // The box spans -1 to 1 in x and z and 0 to 2 in y. It is moved after its collider joined,
        // so it counts as being here from the first step on.
        volume->transform().SetPosition({0.0f, 1.0f, 0.0f});
        volumeLog = volume->AddComponent<ContactLog>();
    }

    GameObject* LoggedFighter(std::string name, Vector3 feet) {
        GameObject* fighter = Fighter(std::move(name), feet);
        fighter->AddComponent<ContactLog>();
        return fighter;
    }

    // Dereferences without a check: the object must carry a ContactLog, as those from
    // LoggedFighter do.
    static ContactLog& LogOf(GameObject* object) { return *object->GetComponent<ContactLog>(); }

    GameObject* volume;
    ContactLog* volumeLog;
};

TEST_F(TriggerTest, EntryIsReportedOnceOnBothObjectsAgainAfterLeavingAndAfterASwitch) {
    GameObject* fighter = LoggedFighter("Fighter", {5.0f, 0.0f, 0.0f});
    // Sets the starting state: the capsule reaches from x = 4.5 to 5.5, clear of the volume's face
    // at x = 1.
    FixedStep();
    EXPECT_TRUE(volumeLog->entered.empty());

    fighter->transform().SetPosition({0.5f, 0.0f, 0.0f});
    FixedStep();
    EXPECT_EQ(volumeLog->entered, (std::vector<std::string>{"Fighter"}));
    EXPECT_EQ(LogOf(fighter).entered, (std::vector<std::string>{"Volume"}));

    fighter->transform().Translate({0.1f, 0.0f, 0.0f});  // moving about inside
    FixedStep(10);
    EXPECT_EQ(volumeLog->entered.size(), 1u) << "staying inside notifies nothing more";

    fighter->transform().SetPosition({5.0f, 0.0f, 0.0f});
    // The step between the two moves is needed. Without it physics would see only the final place,
    // still inside, and no new entry.
    FixedStep();
    fighter->transform().SetPosition({0.0f, 0.0f, 0.0f});
    FixedStep();
    EXPECT_EQ(volumeLog->entered.size(), 2u) << "leaving and entering again";

    // The weapon's volume switched off and on between swings, the fighter still inside.
    volume->GetComponent<BoxCollider>()->SetEnabled(false);
    FixedStep();
    EXPECT_EQ(volumeLog->entered.size(), 2u);
    volume->GetComponent<BoxCollider>()->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(volumeLog->entered.size(), 3u);
    EXPECT_EQ(LogOf(fighter).entered.size(), 3u);

    // Off and on again within one frame still counts as a new contact.
    volume->GetComponent<BoxCollider>()->SetEnabled(false);
    // No step runs in between, so the switch itself has to end the old contact; comparing overlaps
    // from step to step would see no change.
    volume->GetComponent<BoxCollider>()->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(volumeLog->entered.size(), 4u);
}

TEST_F(TriggerTest, AFightersOwnWeaponVolumeNeverTouchesItsOwnBody) {
    GameObject* fighter = LoggedFighter("Fighter", {5.0f, 0.0f, 0.0f});
    GameObject* weapon = fighter->CreateChild("Weapon");
    // The blade covers z from -0.2 to 1.0 relative to the fighter. It cuts through the fighter's
    // own capsule and reaches 0.1 into the victim's, which begins at 1.4 - 0.5 = 0.9.
    weapon->transform().SetLocalPosition({0.0f, 1.0f, 0.4f});
    weapon->AddComponent<BoxCollider>(Vector3{0.2f, 0.2f, 1.2f})->SetIsTrigger(true);
    auto* weaponLog = weapon->AddComponent<ContactLog>();
    GameObject* victim = LoggedFighter("Victim", {5.0f, 0.0f, 1.4f});
    FixedStep(3);
    EXPECT_EQ(weaponLog->entered, (std::vector<std::string>{"Victim"}));
    EXPECT_EQ(LogOf(victim).entered, (std::vector<std::string>{"Weapon"}));
    EXPECT_TRUE(LogOf(fighter).entered.empty()) << "the weapon's contact is reported on the weapon's object";
}

TEST_F(TriggerTest, ACharacterMoverWalkingInIsReported) {
    GameObject* player = world.Create("Player");
    player->transform().SetPosition({4.0f, 0.0f, 0.0f});
    player->AddComponent<CharacterController>()->SetCenter({0.0f, 1.0f, 0.0f});
    auto* playerLog = player->AddComponent<ContactLog>();
    for (int i = 0; i < 10; ++i) {
        // Ten moves of 0.3 take the player from x = 4 to x = 1, the volume's face, so the
        // controller's own width carries it inside.
        player->GetComponent<CharacterController>()->Move({-0.3f, 0.0f, 0.0f});
        FixedStep();
    }
    EXPECT_EQ(volumeLog->entered, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(playerLog->entered, (std::vector<std::string>{"Volume"}));
}

TEST_F(TriggerTest, ATriggerOnASimulatedBodyHitsAWall) {
    Box("Wall", {0.0f, 1.0f, 6.0f}, {4.0f, 2.0f, 1.0f}, kLevelLayer);
    GameObject* shot = world.Create("Shot");
    shot->transform().SetPosition({0.0f, 1.0f, 3.0f});
    auto* body = shot->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    shot->AddComponent<SphereCollider>(0.2f)->SetIsTrigger(true);
    auto* shotLog = shot->AddComponent<ContactLog>();
    body->AddForce({0.0f, 0.0f, 500.0f});  // 10 units/s after one step
    // At 0.2 units a step, 25 steps lead from z = 3 to about 8, through the wall between 5.5 and
    // 6.5. A step is shorter than the wall is thick, so the contact cannot be jumped over.
    FixedStep(25);
    EXPECT_EQ(shotLog->entered, (std::vector<std::string>{"Wall"}));
    EXPECT_GT(shot->transform().position().z, 5.0f) << "a trigger passes through what it touches";
}

// A callback may destroy the other body, or its own object: later contacts of
// the same step still arrive, and nothing is delivered on behalf of the dead.
TEST_F(TriggerTest, CallbacksMayDestroyEitherSide) {
    GameObject* first = LoggedFighter("First", {5.0f, 0.0f, 0.0f});
    GameObject* second = LoggedFighter("Second", {-5.0f, 0.0f, 0.0f});
    // Matches by name so that only First dies; Second's contact, delivered afterwards in the same
    // step, must still reach both sides.
    volumeLog->onEnter = [](Collider& other) {
        if (other.name() == "First") Object::DestroyImmediate(&other.gameObject());
    };
    first->transform().SetPosition({0.5f, 0.0f, 0.0f});
    second->transform().SetPosition({-0.5f, 0.0f, 0.0f});
    FixedStep();
    EXPECT_EQ(volumeLog->entered, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(LogOf(second).entered, (std::vector<std::string>{"Volume"}));

    GameObject* third = LoggedFighter("Third", {5.0f, 0.0f, 0.0f});
    LogOf(third).onEnter = [](Collider& other) { Object::DestroyImmediate(&other.gameObject()); };
    GameObject* fourth = LoggedFighter("Fourth", {5.0f, 0.0f, 5.0f});
    // Replaces the earlier callback. The volume now destroys itself on its first contact, so
    // Third's callback, which would destroy the volume too, never runs, and Fourth's contact is
    // dropped whichever of the two comes first.
    volumeLog->onEnter = [this](Collider&) { Object::DestroyImmediate(volume); };
    third->transform().SetPosition({0.0f, 0.0f, 0.3f});
    fourth->transform().SetPosition({0.0f, 0.0f, -0.3f});
    FixedStep();
    EXPECT_TRUE(LogOf(third).entered.empty())
        << "the volume died before its contact with Third was delivered";
    EXPECT_TRUE(LogOf(fourth).entered.empty());
    // Further steps must run with the volume gone. Neither volume nor volumeLog may be read from
    // here on.
    FixedStep(2);
}

}  // namespace
}  // namespace qm::testing
