// Frames per second of the real renderer at 1280×720 with a crowd of
// primitive fighters, and the draw calls a frame costs.
//
// Run: xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/platform/render/bench_render

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"
#include "platform/window/Window.h"

namespace qm {
namespace {

// Ten parts, as the game's fighters are built.
void Fighter(GameObject& root, Color armour) {
    // Skin and steel are the same on every fighter; only the armour colour comes from the caller,
    // so it is what tells one fighter from the next.
    const Color skin = Color::FromBytes(230, 190, 160), steel = Color::FromBytes(190, 195, 205);
    CreatePrimitive(root, PrimitiveType::Capsule, armour, {0, 1.15f, 0}, {0.7f, 0.45f, 0.5f});
    CreatePrimitive(root, PrimitiveType::Sphere, skin, {0, 1.85f, 0}, {0.45f, 0.45f, 0.45f});
    CreatePrimitive(root, PrimitiveType::Cone, steel, {0, 2.15f, 0}, {0.5f, 0.15f, 0.5f});
    // Arms, then legs, are mirrored in x: -0.45 and 0.45, then -0.17 and 0.17. Moving one of a
    // pair means changing the sign-flipped value in its twin.
    CreatePrimitive(root, PrimitiveType::Cylinder, armour, {-0.45f, 1.2f, 0}, {0.18f, 0.3f, 0.18f});
    CreatePrimitive(root, PrimitiveType::Cylinder, armour, {0.45f, 1.2f, 0}, {0.18f, 0.3f, 0.18f});
    CreatePrimitive(root, PrimitiveType::Cylinder, armour, {-0.17f, 0.35f, 0}, {0.22f, 0.35f, 0.22f});
    CreatePrimitive(root, PrimitiveType::Cylinder, armour, {0.17f, 0.35f, 0}, {0.22f, 0.35f, 0.22f});
    CreatePrimitive(root, PrimitiveType::Box, steel, {0.55f, 1.1f, 0.45f}, {0.08f, 0.08f, 0.9f});
    CreatePrimitive(root, PrimitiveType::Box, steel, {0.55f, 1.1f, 0.05f}, {0.3f, 0.06f, 0.06f});
    CreatePrimitive(root, PrimitiveType::Box, armour, {-0.6f, 1.15f, 0.15f}, {0.08f, 0.6f, 0.5f});
    root.AddComponent<BlobShadow>(0.7f);
}

// Builds the scene anew on each call, then times only the loop over `state`. The library may call
// this several times while it settles on an iteration count, so the set-up has to leave nothing
// behind that changes the next run.
void BM_ArenaFrame(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    Log::SetEcho(false);
    WindowSettings settings;
    settings.visible = false;
    // With vsync on, SwapBuffers could wait for the display, and the rate would read as the
    // monitor's and not the renderer's.
    settings.vsync = false;
    std::string error;
    auto window = Window::Open(settings, error);
    if (!window) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return has to follow it.
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    {
        // The inner block ends the engine, and the renderer with it, while the window is still
        // open. For the same reason the window is opened first.
        Engine engine;
        Log::SetEchoLevel(LogLevel::Error);
        auto& renderer = engine.AddSystem<RenderSystem>(&Window::GetProcAddress);
        if (!renderer.ok()) {
            state.SkipWithError("renderer failed to start");
            return;
        }
        Scene& scene = engine.CreateScene("bench");
        GameObject* cam = scene.CreateGameObject("Camera");
        // Pitched 38 degrees down from 18 up, the view axis meets the floor about 23 units ahead
        // (18 / tan 38°), at z near 1, close to the middle of the grid.
        cam->transform().SetPosition({0, 18, -22});
        cam->transform().SetEulerAngles({38, 0, 0});
        cam->AddComponent<Camera>()->SetFieldOfView(60);
        scene.CreateGameObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
        GameObject* floor = scene.CreateGameObject("Floor");
        floor->transform().SetLocalScale({4, 1, 4});
        floor->AddComponent<MeshRenderer>(PrimitiveType::Plane, Color::FromBytes(120, 150, 92));
        // Smallest square grid that holds everyone: 10 fighters give side 4, 100 give side 10. The
        // column is i % side and the row i / side, so with 10 the third row holds two fighters and
        // the fourth none.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(fighters))));
        for (int i = 0; i < fighters; ++i) {
            GameObject* f = scene.CreateGameObject("Fighter");
            f->transform().SetPosition({(static_cast<float>(i % side) - side / 2.0f) * 2.5f, 0,
                                        (static_cast<float>(i / side) - side / 2.0f) * 2.5f});
            // The product is taken modulo 190 before 60 is added, so red stays within 60 to 249
            // and fits a byte: i = 5 gives 245, i = 6 gives 92.
            Fighter(*f, Color::FromBytes(static_cast<std::uint8_t>(60 + i * 37 % 190), 90, 180));
        }
        // A battle overlay: bars, buttons and labels from the GUI atlas.
        GameObject& hud = CreateOverlayCanvas(scene, "HUD", {1280, 720}, 0.5f)->gameObject();
        // Six columns by four rows: x runs from -350 to 350 and y from -300 to -120, which leaves
        // 20 units between neighbouring 120 × 40 widgets.
        for (int i = 0; i < 24; ++i) {
            RectTransform* r = CreateUiObject(hud, "Widget", {120, 40});
            r->SetAnchoredPosition(
                {static_cast<float>(i % 6) * 140 - 350, static_cast<float>(i / 6) * 60 - 300});
            r->gameObject()
                .AddComponent<Image>(SpriteAtlas::FindSprite("GUI", i % 2 ? "button" : "panel"))
                ->SetType(Image::Type::Sliced);
            auto* label = CreateUiObject(r->gameObject(), "Label", {120, 40})
                              ->gameObject()
                              .AddComponent<Text>("Урон 125");
            label->SetFontSize(18);
            label->SetAlignment(TextAnchor::MiddleCenter);
        }
        engine.Step(1.0f / 60.0f);  // first frame makes the offscreen picture
        for (auto _ : state) {
            // Each iteration advances game time by the same 1/60 s however long the frame really
            // took, so a slow machine simulates the same frames as a fast one.
            engine.Step(1.0f / 60.0f);
            window->SwapBuffers();
            gl::api().Finish();  // count the rasteriser's work, not just its queue
        }
        const RenderStats& stats = renderer.lastFrameStats();
        // kIsRate divides the count by the measured time: 120 iterations in 2 s read as 60.
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["ui_draw_calls"] = stats.interfaceDrawCalls;
        state.counters["primitives"] = stats.meshInstances;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
    }
}
// Wall time is used because CPU time would leave out waiting and work done outside the benchmark's
// own thread.
BENCHMARK(BM_ArenaFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qm
