#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventSystem.h"

namespace qm::testing {

/// Drives a screen the way a player does, through the real event path:
/// pointer events are injected into the engine's EventSystem and each one is
/// dispatched by stepping a frame, so handlers run in the input phase as
/// they will in the game. It adds an EventSystem to the engine if there is none.
///
///     UiDriver ui(world.engine);
///     ASSERT_TRUE(ui.Click("EquipmentWindow/BuyButton"));
///     ASSERT_TRUE(ui.Drag(ui.CenterOf("Joystick"), {300, 120}));
///     ASSERT_TRUE(ui.Click("NameInput"));
///     ASSERT_TRUE(ui.Type("Грач"));
///
/// The checks return an AssertionResult that says what went wrong (no such
/// object, hidden, covered by another widget, nothing focused to type into).
class UiDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit UiDriver(Engine& engine, int pointerId = EventSystem::kMousePointerId);

    EventSystem& events() { return *events_; }
    int pointerId() const { return pointerId_; }

    /// An active object by name, or by a path from an active object's name
    /// ("Window/Panel/Button"); nullptr if none.
    static GameObject* Find(std::string_view nameOrPath);
    /// The centre of an overlay element's screen rectangle, pixels.
    static Vector2 CenterOf(const GameObject& object);
    /// CenterOf the object Find gives (the screen's centre if there is none, logged).
    static Vector2 CenterOf(std::string_view nameOrPath);

    /// Presses and releases over the centre of the object (a frame each),
    /// after checking the press would reach it: the topmost graphic there
    /// must be the object or one of its children.
    ::testing::AssertionResult Click(std::string_view nameOrPath);
    ::testing::AssertionResult Click(const GameObject& object);
    /// Presses and releases at a screen point, whatever is there.
    void Tap(Vector2 screenPoint);
    /// Presses at `from`, moves to `to` in `steps` even moves, releases at
    /// `to`: one frame per event. Fails if `steps` is below 1.
    ::testing::AssertionResult Drag(Vector2 from, Vector2 to, int steps = 8);
    /// One event and one frame each, for holding a pointer down across frames.
    void Press(Vector2 screenPoint);
    void MoveTo(Vector2 screenPoint);
    void Release(Vector2 screenPoint);
    void Scroll(Vector2 screenPoint, Vector2 delta);
    /// Types UTF-8 text into the selected object; fails if nothing is selected.
    ::testing::AssertionResult Type(std::string_view text);
    void PressKey(UiKey key);

    /// Runs `frames` frames of kFrame seconds.
    void Step(int frames = 1);

private:
    Engine* engine_;
    EventSystem* events_;
    int pointerId_;
    Vector2 last_;
};

}  // namespace qm::testing
