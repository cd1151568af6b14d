#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace qm::testing {

/// A headless engine with one empty, running scene: objects made here get
/// their lifecycle calls at once, frames are 1/60 s, the random sequence is
/// seeded and the log starts empty and quiet.
struct HeadlessWorld {
    static constexpr float kFrame = 1.0f / 60.0f;

    Engine engine;
    Scene* scene;

    explicit HeadlessWorld(std::uint64_t seed = 1) {
        Log::SetEcho(false);
        Log::Clear();
        Random::InitState(seed);
        scene = &engine.CreateScene("test");
    }

    GameObject* Create(std::string name = "Object") { return scene->CreateGameObject(std::move(name)); }
    void Step(int frames = 1) { engine.Run(frames, kFrame); }
    /// Steps until `seconds` of frame time have passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
};

}  // namespace qm::testing
