#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/system/System.h"
#include "scenes/GameScenes.h"

#ifndef QM_VERSION
#define QM_VERSION "0.0.0"
#endif

namespace {

// Runs the engine at the pace of the clock, for the desktop mode until the
// window back-end takes over this loop.
void RunRealTime(qm::Engine& engine, std::optional<int> frames, float frameSeconds) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(frameSeconds));
    for (int frame = 0; !engine.quitRequested() && (!frames || frame < *frames); ++frame) {
        engine.Step(frameSeconds);
        next += period;
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qm::ParseResult parsed = qm::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quillmarsh: %s\n\n%s", parsed.error.c_str(), qm::UsageText().c_str());
        return 2;
    }
    const qm::Options& options = parsed.options;
    if (options.help) {
        std::fputs(qm::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quillmarsh %s\n", QM_VERSION);
        return 0;
    }

    if (options.seed) qm::Random::InitState(*options.seed);
    qm::ApplyStartupOptions(options.dataDir, options.contentDir);

    qm::Engine engine;
    qm::System::SetQuitHandler([&engine] { engine.Quit(); });
    qm::RegisterGameScenes();
    const std::string scene = options.scene.empty() ? std::string(qm::kBootScene) : options.scene;
    if (!engine.LoadSceneNow(scene)) {
        std::fprintf(stderr, "quillmarsh: no scene named '%s'\n", scene.c_str());
        return 1;
    }

    if (options.headless) {
        if (options.frames) {
            engine.Run(*options.frames, options.frameSeconds);
        } else {
            while (!engine.quitRequested()) engine.Step(options.frameSeconds);
        }
    } else {
        qm::Log::Info("quillmarsh: no window back-end in this build yet; running in real time without one");
        RunRealTime(engine, options.frames, options.frameSeconds);
    }
    return 0;
}
