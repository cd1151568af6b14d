/*
 * Plays a recording back and judges whether it ends in the same state. The recording is read, its
 * starting values go into the options, and then a set of hooks is made that share one Replay
 * record holding the file, the scratch data folder and, for a battle, the watch. The hooks feed
 * the recorded input and frame times to the engine, stop when the tape or the battle is over, and
 * compare fingerprints at the end. The folder lives as long as some hook still holds the shared
 * record.
 */
#include "app/ReplayRun.h"

#include <cstdio>
#include <memory>

#include "app/BattleRun.h"
#include "app/FighterHash.h"
#include "app/Options.h"
#include "app/ScratchProfile.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputRecording.h"
#include "platform/storage/FileIo.h"
#include "scenes/Advertising.h"
#include "scenes/GameScenes.h"

namespace qm {
namespace {

// Everything a replay keeps while it runs.
struct Replay {
    ReplayFile file;
    std::optional<ScratchProfile> profile;
    std::unique_ptr<BattleWatch> watch;  // a recorded battle's scorer, whose fingerprint it compares
    bool battleOver = false;
};

// The result becomes the run's exit code: 0 for equal fingerprints, 1 otherwise.
int Compare(const std::string& recorded, const std::string& replayed, std::int64_t frames) {
    if (recorded == replayed) {
        std::printf("replay: %lld frames; the fighters end as recorded (%s)\n",
                    static_cast<long long>(frames), replayed.c_str());
        return 0;
    }
    std::printf("replay: %lld frames; the fighters end otherwise than recorded: recorded %s, replayed %s\n",
                static_cast<long long>(frames), recorded.c_str(), replayed.c_str());
    return 1;
}

}  // namespace

std::optional<ReplayFile> ReadReplay(const std::string& path, std::string& error) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    std::optional<ReplayFile> file = ReplayFile::Read(*text, error);
    if (!file) error = path + ": " + error;
    return file;
}

void ApplyReplayStart(const ReplayFile& file, Options& options) {
    options.seed = file.seed;
    options.width = file.width;
    options.height = file.height;
    if (file.kind == "run") {
        options.scene = file.scene;
        options.ads = file.ads;
        options.battleRoyale = file.royale;
    } else {
        // `options.scene` stays as it was, since a battle's openScene hook opens the battle from
        // the recorded setup.
        options.ads = file.battle.ads;
        options.battleRoyale = file.battle.royale;
    }
}

std::optional<RunHooks> ReplayHooks(const ReplayFile& file, std::string& error) {
    auto replay = std::make_shared<Replay>();
    replay->file = file;
    std::optional<ScratchProfile> profile = ScratchProfile::WithFiles(file.saveText, file.prefsText, error);
    if (!profile) return std::nullopt;
    // The move hands over ownership of the folder, so the emptied local profile does not delete it
    // when this function returns.
    replay->profile.emplace(std::move(*profile));
    replay->profile->Use();
    RunHooks hooks;
    hooks.firstSystems = [replay](Engine& engine) {
        engine.AddSystem<InputPlayback>(replay->file.tape);
        // The system gets a function instead of a pointer because the watch does not exist yet: a
        // battle makes it in openScene, and a run leaves it null.
        engine.AddSystem<BattleEndSystem>([replay] { return replay->watch.get(); });
    };
    hooks.frameSeconds = [] {
        const InputPlayback* playback = Engine::Get().GetSystem<InputPlayback>();
        return playback ? playback->NextFrameSeconds() : 0.0f;
    };
    if (file.kind == "battle") {
        hooks.openScene = [replay](Engine& engine) {
            // Seeded before the watch and the battle are made, so that their random draws start
            // from the recorded seed. A run gets its seed through the options instead.
            Random::InitState(replay->file.seed);
            replay->watch = std::make_unique<BattleWatch>(replay->file.battle);
            return OpenBattle(engine, replay->file.battle) && replay->watch->Begin();
        };
    } else {
        hooks.openScene = [replay](Engine& engine) {
            CreateAdvertising(engine, replay->file.ads);
            const std::string& scene = replay->file.scene;
            return engine.LoadSceneNow(scene.empty() ? std::string(kBootScene) : scene);
        };
    }
    hooks.afterFrame = [replay](Engine& engine) {
        const InputPlayback* playback = engine.GetSystem<InputPlayback>();
        // The watch is asked before the tape, so it also sees the frame that uses up the input.
        // `battleOver` tells atEnd which of the two ended the run.
        if (replay->watch && !replay->watch->AfterFrame()) {
            replay->battleOver = true;
            return false;
        }
        return playback && !playback->finished();
    };
    hooks.atEnd = [replay](Engine& engine) {
        const InputPlayback* playback = engine.GetSystem<InputPlayback>();
        const std::int64_t frames = playback ? playback->framesPlayed() : 0;
        // A run has no watch, so its fighters are hashed now. A battle stopped by the end of the
        // tape takes its hash here, while one the watch ended keeps the hash the watch already
        // has.
        if (!replay->watch) return Compare(replay->file.hash, HashText(FighterHash()), frames);
        if (!replay->battleOver) replay->watch->TakeHash();
        return Compare(replay->file.hash, replay->watch->Record().hash, frames);
    };
    return hooks;
}

}  // namespace qm
