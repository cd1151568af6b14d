// Frames per second of a crowd of animated fighters at 1280×720 with the real
// renderer, side by side with the primitive fighters of the same crowd: the
// skinned body and four pieces per fighter (one instanced call per piece
// kind, the poses in one float texture), against ten primitives each.
//
// Run: xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/platform/render/bench_render
//      --benchmark_filter=Crowd

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/SkeletonPose.h"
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
#include "platform/render/ModelAsset.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/window/Window.h"

namespace qm {
namespace {

// Each name is used three times in SkinnedFighter: as the child object's name, as the file under
// Models/ and as the mesh inside that file. A new entry must match both the file and its mesh.
const char* const kOutfits[][4] = {
    {"Helmet_WoolHood", "Armor_PaddedJacket", "Pants_LinenTrousers", "Weapon_ShortSword"},
    {"Helmet_Bascinet", "Armor_ChainShirt", "Pants_ChainChausses", "Weapon_LongSword"},
    {"Helmet_GreatHelm", "Armor_PlateCuirass", "Pants_PlateGreaves", "Weapon_Claymore"},
    {"Helmet_StormVisor", "Armor_DrakescaleHauberk", "Pants_MarshstriderGreaves", "Weapon_ThunderMaul"},
};

// The root carries the animator and the shadow; a child "Model" carries the pose and the body, and
// each piece is a child of that. The pieces are given the body's pose instead of one of their own,
// so body and outfit bend together.
void SkinnedFighter(GameObject& root, int index) {
    // Loaded on the first call and then shared by every fighter in every later run. The body is
    // dereferenced below without a test, so Crowd checks that the model loads before it calls
    // this.
    static const auto body = ModelAsset::Load("Models/Fighter");
    static const auto controller = AnimatorController::Load("Animation/Fighter");
    auto* animator = root.AddComponent<Animator>(controller);
    // Every third fighter moves, and Crowd makes those with index % 3 == 1 attack. Of ten
    // fighters, four move (0, 3, 6, 9), three attack (1, 4, 7) and three get neither. As outfits
    // go by index % 4, each pairing of outfit and behaviour comes round once in twelve fighters.
    if (index % 3 == 0) animator->SetBool("Move", true);
    GameObject* model = root.CreateChild("Model");
    auto* pose = model->AddComponent<SkeletonPose>(body->skeleton(), body->clips());
    model->AddComponent<SkinnedMeshRenderer>()->SetMesh(body, "Body", *pose);
    for (const char* piece : kOutfits[index % 4]) {
        model->CreateChild(piece)->AddComponent<SkinnedMeshRenderer>()->SetMesh(
            ModelAsset::Load(std::string("Models/") + piece), piece, *pose);
    }
    // The same radius argument as in PrimitiveFighter, so the shadow is not what sets the two
    // crowds apart.
    root.AddComponent<BlobShadow>(0.7f);
}

// Ten parts, as the primitive fighters are built.
void PrimitiveFighter(GameObject& root, int index) {
    // The remainder is at most 189, so red peaks at 249 and the cast to a byte loses nothing.
    const Color armour = Color::FromBytes(static_cast<std::uint8_t>(60 + index * 37 % 190), 90, 180);
    const Color skin = Color::FromBytes(230, 190, 160), steel = Color::FromBytes(190, 195, 205);
    CreatePrimitive(root, PrimitiveType::Capsule, armour, {0, 1.15f, 0}, {0.7f, 0.45f, 0.5f});
    CreatePrimitive(root, PrimitiveType::Sphere, skin, {0, 1.85f, 0}, {0.45f, 0.45f, 0.45f});
    CreatePrimitive(root, PrimitiveType::Cone, steel, {0, 2.15f, 0}, {0.5f, 0.15f, 0.5f});
    // This loop and the next add two cylinders each, which with the three parts above and the
    // three boxes below makes the ten.
    for (float x : {-0.45f, 0.45f})
        CreatePrimitive(root, PrimitiveType::Cylinder, armour, {x, 1.2f, 0}, {0.18f, 0.3f, 0.18f});
    for (float x : {-0.17f, 0.17f})
        CreatePrimitive(root, PrimitiveType::Cylinder, armour, {x, 0.35f, 0}, {0.22f, 0.35f, 0.22f});
    CreatePrimitive(root, PrimitiveType::Box, steel, {0.55f, 1.1f, 0.45f}, {0.08f, 0.08f, 0.9f});
    CreatePrimitive(root, PrimitiveType::Box, steel, {0.55f, 1.1f, 0.05f}, {0.3f, 0.06f, 0.06f});
    CreatePrimitive(root, PrimitiveType::Box, armour, {-0.6f, 1.15f, 0.15f}, {0.08f, 0.6f, 0.5f});
    root.AddComponent<BlobShadow>(0.7f);
}

// Shared by both benchmarks: camera, floor, light, grid and systems are the same, and `skinned`
// changes only how the fighters are built and whether any of them attack.
void Crowd(benchmark::State& state, bool skinned) {
    const int fighters = static_cast<int>(state.range(0));
    Log::SetEcho(false);
    WindowSettings settings;
    settings.visible = false;
    settings.vsync = false;
    std::string error;
    // Declared before the engine on purpose: locals are destroyed in reverse order, so the
    // renderer goes while its window still exists.
    auto window = Window::Open(settings, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    // The primitive run skips this test and so works without the model.
    if (skinned && !ModelAsset::Load("Models/Fighter")) {
        state.SkipWithError("no fighter model");
        return;
    }
    Engine engine;
    engine.AddSystem<AnimationSystem>();
    auto& renderer = engine.AddSystem<RenderSystem>(&Window::GetProcAddress);
    if (!renderer.ok()) {
        state.SkipWithError("renderer failed to start");
        return;
    }
    Scene& scene = engine.CreateScene("bench");
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(fighters))));
    const float spacing = 2.0f;
    // Far enough back that the whole crowd is in the picture.
    const float reach = static_cast<float>(side) * spacing;
    GameObject* cam = scene.CreateGameObject("Camera");
    // Height and distance grow with the grid: 10 fighters (side 4, reach 8) put the camera 10.4 up
    // and 11.2 back, 1000 (side 32, reach 64) put it 55.2 up and 61.6 back.
    cam->transform().SetPosition({0, 4.0f + reach * 0.8f, -4.0f - reach * 0.9f});
    cam->transform().SetEulerAngles({40, 0, 0});
    cam->AddComponent<Camera>()->SetFieldOfView(60);
    scene.CreateGameObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->transform().SetLocalScale({reach / 8.0f + 2.0f, 1, reach / 8.0f + 2.0f});
    floor->AddComponent<MeshRenderer>(PrimitiveType::Plane, Color::FromBytes(120, 150, 92));
    // Plain pointers to components the scene holds; they stay good because no fighter is destroyed
    // during the run. In the primitive crowd the list stays empty.
    std::vector<Animator*> swingers;
    for (int i = 0; i < fighters; ++i) {
        GameObject* f = scene.CreateGameObject("Fighter");
        f->transform().SetPosition(
            {(static_cast<float>(i % side) - static_cast<float>(side) / 2.0f) * spacing, 0,
             (static_cast<float>(i / side) - static_cast<float>(side) / 2.0f) * spacing});
        if (skinned) {
            SkinnedFighter(*f, i);
            if (i % 3 == 1) swingers.push_back(f->GetComponent<Animator>());
        } else {
            PrimitiveFighter(*f, i);
        }
    }
    // Ten steps outside the timing keep the one-off work of the first frames out of the result.
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        // The count is raised before the test, so the first attack falls on the eighth timed frame
        // and then on every eighth, about 0.13 s of game time apart, for all swingers at once.
        if (++frame % 8 == 0) {
            for (Animator* a : swingers) a->SetTrigger("Attack");
        }
        engine.Step(1.0f / 60.0f);
        window->SwapBuffers();
        gl::api().Finish();  // count the rasteriser's work, not just its queue
    }
    // These counts describe the last timed frame alone, not an average over the run; only fps
    // covers all of them.
    const RenderStats& stats = renderer.lastFrameStats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["poses"] = stats.poses;
}

void BM_SkinnedCrowd(benchmark::State& state) { Crowd(state, true); }
void BM_PrimitiveCrowd(benchmark::State& state) { Crowd(state, false); }
// Keep these sizes equal to those of BM_PrimitiveCrowd below, or the two can't be compared row by
// row.
BENCHMARK(BM_SkinnedCrowd)
    ->ArgName("fighters")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PrimitiveCrowd)
    ->ArgName("fighters")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qm
