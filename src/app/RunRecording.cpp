/*
 * Prepares a normal run to be recorded, played by the autopilot, or both. What the run starts from
 * is captured at once, before play can change the save or preferences, and what it ends with is
 * added by the atEnd hook, which then writes the file. A shared ReplayFile carries the first half
 * to the second.
 */
#include "app/RunRecording.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/FighterHash.h"
#include "app/Options.h"
#include "app/ReplayFile.h"
#include "app/SimulationOptions.h"
#include "autopilot/AutopilotSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputRecording.h"
#include "platform/physics/Physics.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Screen.h"
#include "profile/PlayerProfile.h"
#include "scenes/FighterTemplates.h"

namespace qm {

RunHooks RecordingHooks(const SimulationOptions& simulation, Options& options) {
    RunHooks hooks;
    // A recording needs a known seed. The clock's count is stored in the caller's options as well,
    // and the generator is started from it here.
    if (!options.seed && !simulation.record.empty()) {
        options.seed =
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        Random::InitState(*options.seed);
    }
    // The fallback of 1 is reached when the autopilot runs unrecorded without a given seed; the
    // options then stay unset.
    const std::uint64_t seed = options.seed.value_or(1);
    const std::optional<LevelUpPolicy> autopilot = simulation.autopilot;
    const std::string recordTo = simulation.record;
    // A plain run gets no hooks at all: it runs exactly as it did before there were any.
    if (recordTo.empty() && !autopilot) return hooks;
    auto file = std::make_shared<ReplayFile>();
    if (!recordTo.empty()) {
        file->kind = "run";
        file->seed = seed;
        file->scene = options.scene;
        file->royale = options.battleRoyale;
        file->ads = options.ads;
        file->width = options.width;
        file->height = options.height;
        const std::filesystem::path data = DataDirectory::Path();
        // A file that cannot be read is kept as "", which a replay takes as no file to write.
        file->saveText = ReadFile(data / PlayerProfile::kFileName).value_or("");
        file->prefsText = ReadFile(data / PlayerPrefs::kFileName).value_or("");
    }
    hooks.firstSystems = [autopilot, seed, recording = !recordTo.empty()](Engine& engine) {
        if (recording) engine.AddSystem<InputRecorder>();
        if (autopilot) engine.AddSystem<AutopilotSystem>(*autopilot, seed, Physics::LayerBit(kFighterLayer));
    };
    // With the autopilot alone there is nothing to write, so atEnd stays empty.
    if (recordTo.empty()) return hooks;
    hooks.atEnd = [file, recordTo](Engine& engine) {
        const InputRecorder* recorder = engine.GetSystem<InputRecorder>();
        if (!recorder) return 1;
        file->hash = HashText(FighterHash());
        // The screen's size at the end replaces the requested one. These fields, the hash and the
        // tape must be filled before Write() turns the record into text.
        file->width = Screen::width();
        file->height = Screen::height();
        file->tape = recorder->tape();
        if (!WriteFileAtomic(recordTo, file->Write())) {
            std::fprintf(stderr, "quillmarsh: the recording could not be written to '%s'\n",
                         recordTo.c_str());
            return 1;
        }
        std::fprintf(stderr, "quillmarsh: recorded %lld frames to '%s' (fighters %s)\n",
                     static_cast<long long>(file->tape.frameCount()), recordTo.c_str(), file->hash.c_str());
        return 0;
    };
    return hooks;
}

}  // namespace qm
