#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiObjects.h"
#include "platform/ui/testing/UiDriver.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {

/// Looks along +z from z = -10; one screen pixel is 0.01 world units and the
/// centre of a 1280×720 screen is on the z axis.
class StraightCamera : public Component, public EventCamera {
public:
    bool ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const override {
        origin = {(screen.x - 640.0f) * 0.01f, (screen.y - 360.0f) * 0.01f, -10.0f};
        direction = {0, 0, 1};
        return true;
    }
};

/// A headless world with a 1280×720 screen, an event system and a driver;
/// `Box` makes an image element placed by its centre in canvas units.
class UiTest : public ::testing::Test {
public:
    UiTest() { Screen::SetSize(1280, 720); }
    ~UiTest() override { Screen::SetSize(1280, 720); }

    Canvas* MakeCanvas(std::string name = "Canvas", int sortingOrder = 0) {
        return CreateOverlayCanvas(*world.scene, std::move(name), {1280.0f, 720.0f}, 0.5f, sortingOrder);
    }

    /// An image of `size` whose centre sits `center` canvas units from the
    /// parent's centre.
    GameObject* Box(GameObject& parent, std::string name, Vector2 center, Vector2 size) {
        RectTransform* rect = CreateUiObject(parent, std::move(name), size);
        rect->SetAnchoredPosition(center);
        rect->gameObject().AddComponent<Image>();
        return &rect->gameObject();
    }

    HeadlessWorld world;
    UiDriver ui{world.engine};
};

}  // namespace qm::testing
