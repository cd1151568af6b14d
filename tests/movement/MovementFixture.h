#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/CharacterMechanics.h"
#include "combat/CharacterStats.h"
#include "combat/MobileController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiObjects.h"
#include "platform/ui/testing/UiDriver.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {

/// The fighter's siblings of CharacterMechanics, as bits for MovementTest::Fighter.
enum FighterPart : int { kStats = 1, kMover = 2, kAnimator = 4, kAllParts = kStats | kMover | kAnimator };

/// Names a parameterised case after its `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

/// A headless arena floor (top at height 0, 40 units wide), physics and
/// animation running, a 1280×720 screen and the real event path. Frames are
/// 1/60 s; the driver steps one frame per pointer event, as a player's
/// finger would arrive.
class MovementTest : public ::testing::Test {
protected:
    /// The joystick's background: 200 canvas units (= pixels at this screen
    /// size) wide, its centre 200 pixels from the lower-left corner.
    static constexpr float kStickSize = 200.0f;
    static constexpr Vector2 kStickCentre{200.0f, 200.0f};
    static constexpr float kFrame = HeadlessWorld::kFrame;

    MovementTest() {
        Input::Reset();
        Screen::SetSize(1280, 720);
        world.engine.AddSystem<PhysicsSystem>();
        world.engine.AddSystem<AnimationSystem>();
        Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    }
    ~MovementTest() override { Input::Reset(); }

    /// The battle overlay's joystick, built as the scene builders build it.
    MobileController* Joystick() {
        Canvas* canvas = CreateOverlayCanvas(*world.scene, "Overlay", {1280.0f, 720.0f}, 0.5f);
        JoystickLayout layout;
        layout.anchoredPosition = kStickCentre;
        layout.backgroundSize = kStickSize;
        layout.knobSize = 80.0f;
        joystick = CreateJoystick(canvas->gameObject(), layout);
        return joystick;
    }

    RectTransform* Knob() const {
        return joystick->transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    }

    GameObject* Box(std::string name, Vector3 centre, Vector3 size) {
        GameObject* object = world.Create(std::move(name));
        object->SetLayer(8);
        object->transform().SetPosition(centre);
        object->AddComponent<BoxCollider>(size);
        return object;
    }

    /// The player's fighter with its feet at `feet`, facing `yawDegrees` from
    /// +z, running at `speed` units per second; settled onto the ground.
    CharacterMechanics* Fighter(Vector3 feet = {}, float speed = 5.0f, float yawDegrees = 0.0f,
                                int siblings = kAllParts) {
        GameObject* object = world.Create("Player");
        object->SetActive(false);
        object->SetTag("Player");
        object->transform().SetPosition(feet);
        object->transform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
        if (siblings & kMover) object->AddComponent<CharacterController>()->SetCenter({0.0f, 1.0f, 0.0f});
        if (siblings & kAnimator) object->AddComponent<Animator>(FighterController());
        if (siblings & kStats) {
            stats = object->AddComponent<CharacterStats>();
            stats->maxHp = stats->currentHp = 100.0f;
            stats->movementSpeed = speed;
        }
        mechanics = object->AddComponent<CharacterMechanics>();
        object->SetActive(true);
        world.Step(3);
        return mechanics;
    }

    Vector3 Feet() const { return mechanics->transform().position(); }
    Vector3 Facing() const { return mechanics->transform().forward(); }
    bool MoveFlag() const { return mechanics->GetComponent<Animator>()->GetBool("Move"); }

    /// Presses the joystick at its centre and drags the finger `offset`
    /// pixels away (two frames); the finger stays down.
    void Hold(Vector2 offset) {
        ui.Press(kStickCentre);
        ui.MoveTo(kStickCentre + offset);
    }
    void DragTo(Vector2 offset) { ui.MoveTo(kStickCentre + offset); }
    void Lift(Vector2 offset = {}) { ui.Release(kStickCentre + offset); }

    static std::shared_ptr<const AnimatorController> FighterController() {
        static const auto controller = AnimatorController::Load("Animation/Fighter");
        return controller;
    }

    HeadlessWorld world;
    UiDriver ui{world.engine};
    MobileController* joystick = nullptr;
    CharacterStats* stats = nullptr;
    CharacterMechanics* mechanics = nullptr;
};

}  // namespace qm::testing
