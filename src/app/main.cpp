/*
 * Starts the game: reads the command line, prepares the global settings and hands over to a batch
 * of simulated battles, a headless run or a windowed run. The last two build an engine, add its
 * systems in a set order, open the first scene and step frames until something ends the run.
 * RunHooks lets a replay or a recording step into either of them at the same points: before the
 * other systems, at the opening scene, for the frame time, after a frame and at the end. The exit
 * code is 0 for success, 1 when something could not be started, 2 for bad usage, and 3 when an
 * input script fails or does not finish, though a hook may give its own.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Options.h"
#include "app/RenderPreviewScene.h"
#include "app/ReplayRun.h"
#include "app/RunHooks.h"
#include "app/RunRecording.h"
#include "app/Simulation.h"
#include "app/SimulationOptions.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio_output/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/system/System.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/window/DesktopLoop.h"
#include "platform/window/FrameStatsOverlay.h"
#include "platform/window/InterfaceInput.h"
#include "platform/window/Window.h"
#include "scenes/Advertising.h"
#include "scenes/BattleScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

#ifndef QM_VERSION
// Used when the build does not define a version itself.
#define QM_VERSION "0.0.0"
#endif

#if defined(__SANITIZE_ADDRESS__)
// System libraries only (tests/lsan.supp has the same list): SDL's D-Bus
// connection keeps a buffer libdbus frees only at a shutdown SDL never asks for.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace {

// Returns an exit code, so 0 is success. A hook that opens the scene replaces everything below it:
// the --scene option is not looked at and advertising is not created here.
int LoadStartScene(qm::Engine& engine, const qm::Options& options, const qm::RunHooks& hooks) {
    if (hooks.openScene) return hooks.openScene(engine) ? 0 : 1;
    // Before any scene: advertising lives for the whole run, whichever scene opens first.
    qm::CreateAdvertising(engine, options.ads);
    const std::string scene = options.scene.empty() ? std::string(qm::kBootScene) : options.scene;
    if (!engine.LoadSceneNow(scene)) {
        std::fprintf(stderr, "quillmarsh: no scene named '%s'\n", scene.c_str());
        return 1;
    }
    return 0;
}

// Steps the engine without a window or renderer. The run ends on a quit request, after --frames
// frames, or when the afterFrame hook returns false; with no frame limit it goes on until one of
// the others happens.
int RunHeadless(const qm::Options& options, const qm::RunHooks& hooks) {
    qm::Screen::SetSize(options.width, options.height);
    qm::Engine engine;
    qm::System::SetQuitHandler([&engine] { engine.Quit(); });
    // Comes before the other systems are added, so that those of a hook stand ahead of the input
    // system.
    if (hooks.firstSystems) hooks.firstSystems(engine);
    qm::ConnectInputToInterface(engine.AddSystem<qm::InputSystem>());
    qm::AddSimulationSystems(engine);
    engine.AddSystem<qm::EventSystem>();
    engine.AddSystem<qm::AudioSystem>();
    if (int failed = LoadStartScene(engine, options, hooks)) return failed;
    for (int frame = 0; !engine.quitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        // The frame time comes from the hook or from the options and not from a clock, so the
        // speed of the machine does not change it.
        engine.Step(hooks.frameSeconds ? hooks.frameSeconds() : options.frameSeconds);
        if (hooks.afterFrame && !hooks.afterFrame(engine)) break;
    }
    return hooks.atEnd ? hooks.atEnd(engine) : 0;
}

// The order of the locals matters, because they are destroyed in reverse: the loop goes first,
// then the sound device, the engine and last the window. The same systems as in a headless run are
// added, then the renderer.
int RunWindowed(const qm::Options& options, const qm::RunHooks& hooks) {
    qm::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    // The picture the desktop entry installs, so the window and the menus show the same one.
    settings.iconPath = (qm::Resources::ContentRoot() / "UI" / "Quillmarsh.png").string();
    std::string error;
    // The window (and its GL context) outlives the engine, whose renderer
    // releases GL objects when it is destroyed.
    std::unique_ptr<qm::Window> window = qm::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "quillmarsh: %s (use --headless to run without a window)\n", error.c_str());
        return 1;
    }
    qm::Engine engine;
    qm::System::SetQuitHandler([&engine] { engine.Quit(); });
    if (hooks.firstSystems) hooks.firstSystems(engine);
    // Pages open through SDL's launcher while there is a window.
    qm::System::SetUrlLauncher(&qm::Window::OpenUrl);
    qm::ConnectInputToInterface(engine.AddSystem<qm::InputSystem>());
    qm::AddSimulationSystems(engine);
    engine.AddSystem<qm::EventSystem>();
    auto& audio = engine.AddSystem<qm::AudioSystem>();
    // Declared after the engine so it closes first: no callback runs into a
    // mixer whose sources are being torn down.
    std::unique_ptr<qm::AudioDevice> sound = qm::AudioDevice::Open(audio.output());
    // The renderer gets its GL functions through the window's loader, so the window has to be open
    // by now.
    auto& renderer = engine.AddSystem<qm::RenderSystem>(&qm::Window::GetProcAddress);
    if (!renderer.ok()) {
        std::fprintf(stderr,
                     "quillmarsh: the renderer cannot start on this OpenGL driver (see the log above)\n");
        return 1;
    }
    if (int failed = LoadStartScene(engine, options, hooks)) return failed;
    // F3 shows the frame times; the battle's fighters are counted while it is shown.
    if (qm::FrameStatsOverlay* stats = qm::FrameStatsOverlay::Install()) {
        stats->extraLine = [] {
            // Looked up each time the line is built, since the battle scene may come and go during
            // a run; outside a battle the line is empty.
            const qm::BattleSceneManager* battle = qm::BattleSceneManager::FindInstance();
            return battle ? std::to_string(battle->CharacterList.size()) + " fighters" : std::string();
        };
    }

    qm::DesktopLoopSettings loopSettings;
    loopSettings.frameSeconds = hooks.frameSeconds;
    // A replay drives itself: another window taking the focus must not stall it.
    if (hooks.frameSeconds) loopSettings.pauseOnFocusLoss = false;
    const bool screenshot = !options.screenshot.empty();
    // Declared before the loop because the listener below holds a reference to it.
    std::optional<qm::InputScript> script;
    if (!options.inputScript.empty()) {
        std::string scriptError;
        script = qm::InputScript::Load(options.inputScript, scriptError);
        if (!script) {
            std::fprintf(stderr, "quillmarsh: %s\n", scriptError.c_str());
            return 2;
        }
    }
    if (screenshot || script) {
        // A picture for tests and documentation must not depend on the
        // machine's speed or on which window has the focus.
        loopSettings.fixedFrameSeconds = options.frameSeconds;
        loopSettings.pauseOnFocusLoss = false;
    }
    qm::DesktopLoop loop(engine, *window, &renderer, loopSettings);
    if (script) loop.AddFrameStartListener([&] { script->OnFrame(*window); });
    loop.AddPauseListener([&sound](bool paused) {
        // `sound` is null when no audio device could be opened; the game then runs on without one.
        if (sound) sound->SetPaused(paused);
    });
    if (hooks.afterFrame) {
        // Goes round by hand because the hook has to see each stepped frame once. RunOnce can
        // return without having stepped, and then the count is unchanged and the hook is passed
        // over. The --frames limit counts stepped frames as well.
        for (std::int64_t stepped = 0; loop.RunOnce();) {
            if (loop.framesStepped() == stepped) continue;  // paused: no frame to look at
            stepped = loop.framesStepped();
            if (!hooks.afterFrame(engine) || (options.frames && stepped >= *options.frames)) break;
        }
    } else {
        // A screenshot without --frames runs a single frame; without either, the loop gets no
        // limit.
        loop.Run(screenshot ? std::optional<int>(options.frames.value_or(1)) : options.frames);
    }

    if (screenshot) {
        // If the loop ended before its first frame, there is no picture to save.
        if (loop.framesStepped() == 0 || !renderer.SaveScreenshot(options.screenshot)) {
            std::fprintf(stderr, "quillmarsh: no screenshot written to '%s'\n", options.screenshot.c_str());
            return 1;
        }
        qm::Log::Info("Screenshot written to " + options.screenshot);
    }
    // Checked after the screenshot, so a script that failed still leaves its picture behind. A
    // script cut off by the frame limit counts as not finished.
    if (script && (script->failed() || !script->done())) {
        std::fprintf(stderr, "quillmarsh: the input script %s\n",
                     script->failed() ? "failed" : "did not finish");
        return 3;
    }
    return hooks.atEnd ? hooks.atEnd(engine) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const qm::SimulationParse simulation = qm::ParseSimulationOptions(args);
    // Sees what the first parser left over, so an argument neither of them knows is reported here.
    // If both found an error, this one is shown.
    qm::ParseResult parsed = qm::ParseOptions(simulation.rest);
    if (parsed.error.empty()) parsed.error = simulation.error;
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quillmarsh: %s\n\n%s%s", parsed.error.c_str(), qm::UsageText().c_str(),
                     qm::SimulationUsageText().c_str());
        return 2;
    }
    qm::Options& options = parsed.options;
    // Errors were dealt with above, so --help next to a bad option prints the error and returns 2.
    if (options.help) {
        std::fputs((qm::UsageText() + qm::SimulationUsageText()).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quillmarsh %s\n", QM_VERSION);
        return 0;
    }

    if (options.headless && !options.inputScript.empty()) {
        std::fprintf(stderr,
                     "quillmarsh: --input-script plays input through the window; it cannot run --headless\n");
        return 2;
    }
    std::optional<qm::ReplayFile> replay;
    std::string error;
    if (!simulation.options.replay.empty()) {
        replay = qm::ReadReplay(simulation.options.replay, error);
        if (!replay) {
            std::fprintf(stderr, "quillmarsh: %s\n", error.c_str());
            return 1;
        }
        // Has to come before the seed, shadows and folders are read from `options` below, so that
        // a change it makes there takes effect.
        qm::ApplyReplayStart(*replay, options);
    }
    if (options.seed) qm::Random::InitState(*options.seed);
    qm::RenderSettings::SetShadowMode(options.shadows == "map"     ? qm::ShadowMode::Map
                                      : options.shadows == "blobs" ? qm::ShadowMode::Blobs
                                                                   : qm::ShadowMode::Auto);
    // Must run before the content folder is asked for, or --content-dir would come too late for
    // the check that follows.
    qm::ApplyStartupOptions(options.dataDir, options.contentDir);
    // Without its content the game would open an empty world full of errors.
    const std::filesystem::path content = qm::Resources::ContentRoot();
    std::error_code missing;
    // With an error code passed in, a path that cannot be examined gives false instead of an
    // exception.
    if (!std::filesystem::is_directory(content, missing)) {
        std::fprintf(
            stderr, "quillmarsh: no game content in '%s'; install the game whole or pass --content-dir DIR\n",
            content.c_str());
        return 1;
    }
    if (simulation.options.simulate) {
        // Without --seed the first battle has seed 1, so "--simulate 3" plays seeds 1, 2 and 3.
        // The run ends here, before this process registers scenes or builds an engine.
        return qm::RunSimulation(qm::PlanSimulation(simulation.options, options.seed.value_or(1), options.ads,
                                                    options.battleRoyale));
    }
    qm::RegisterGameScenes();
    if (options.battleModeGiven) {
        qm::RegisterBattleScene(options.battleRoyale ? qm::BattleSceneManager::battleRoyale
                                                     : qm::BattleSceneManager::deadlyBattle);
    }
    qm::RegisterRenderPreviewScene();

    // A replay and a recording exclude each other, as the option parser has already refused the
    // pair. When no hooks come back, there is nothing to run.
    std::optional<qm::RunHooks> hooks =
        replay ? qm::ReplayHooks(*replay, error) : qm::RecordingHooks(simulation.options, options);
    if (!hooks) {
        std::fprintf(stderr, "quillmarsh: %s\n", error.c_str());
        return 1;
    }
    return options.headless ? RunHeadless(options, *hooks) : RunWindowed(options, *hooks);
}
