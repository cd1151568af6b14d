#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"

namespace qm::testing {

/// A hidden window with a GL context, an engine that draws with the real
/// renderer and one running scene. Tests skip only when no display can be
/// opened at all (CI runs them under Xvfb); a display that cannot give a GL
/// 3.3 core context fails the test.
class GlWorld : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    GlWorld() = default;
    /// A window of another size, for scenes framed for a wide screen.
    GlWorld(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no display to draw on: " << SDL_GetError();
        }
        videoStarted_ = true;
        WindowSettings settings;
        settings.width = width_;
        settings.height = height_;
        settings.visible = false;
        settings.vsync = false;
        std::string error;
        window = Window::Open(settings, error);
        ASSERT_TRUE(window) << error;
        engine = std::make_unique<Engine>();
        renderer = &engine->AddSystem<RenderSystem>(&Window::GetProcAddress);
        if (!renderer->ok()) {
            std::string log;
            for (const LogEntry& entry : Log::Entries()) log += entry.message + "\n";
            FAIL() << "renderer failed to start:\n" << log;
        }
        scene = &engine->CreateScene("gl test");
    }

    void TearDown() override {
        engine.reset();  // GL objects go while the context still exists
        window.reset();
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    GameObject* Create(std::string name = "Object") { return scene->CreateGameObject(std::move(name)); }
    /// Steps one frame and returns it as a picture.
    Bitmap Frame() {
        engine->Step(1.0f / 60.0f);
        return renderer->ReadPixels();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* renderer = nullptr;
    Scene* scene = nullptr;

private:
    int width_ = kWidth;
    int height_ = kHeight;
    bool videoStarted_ = false;
};

/// Each channel of `actual` within `tolerance` (0–255 scale) of `expected`.
inline ::testing::AssertionResult ColorNear(Color actual, Color expected, int tolerance = 2) {
    auto byte = [](float c) { return static_cast<int>(c * 255.0f + 0.5f); };
    const int diffs[3] = {byte(actual.r) - byte(expected.r), byte(actual.g) - byte(expected.g),
                          byte(actual.b) - byte(expected.b)};
    for (int d : diffs) {
        if (d > tolerance || d < -tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << byte(actual.r) << ", " << byte(actual.g) << ", " << byte(actual.b)
                   << ") is not within " << tolerance << " of (" << byte(expected.r) << ", "
                   << byte(expected.g) << ", " << byte(expected.b) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace qm::testing
