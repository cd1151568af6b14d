/*
 * Plays a battle without a window, or replays one from recorded input, and sums it up in a record.
 * Both ways prepare a temporary profile, an engine and a seeded random generator, open the scene
 * and step it through StepBattle. An Autopilot plays in the first case and an input tape in the
 * second. A BattleWatch looks at the battle after each frame, and Finish joins its findings with
 * the picks, the frame count and the logged errors. The log must be cleared and the generator
 * seeded before the battle opens.
 */
#include "app/BattleRun.h"

#include <algorithm>
#include <chrono>

#include "app/FighterHash.h"
#include "app/ScratchProfile.h"
#include "autopilot/Autopilot.h"
#include "battle/BattleSceneManager.h"
#include "combat/BleedingEffect.h"
#include "combat/CharacterStats.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/window/InterfaceInput.h"
#include "scenes/Advertising.h"
#include "scenes/BattleScene.h"
#include "scenes/FighterTemplates.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"
#include "spells/ISpell.h"

namespace qm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kBotCountFrames = 30;  // frames between two counts of the bots that came in
// Frames the battle is given after its end to leave its end window; a
// rewarded video is 6 s.
constexpr int kFramesToLeave = 20 * 60;

// Packs a handle into one sortable number, with the generation in the upper 32 bits. Generation 2
// with index 5 gives 2 * 2^32 + 5, so the same index in another generation has a different key.
std::uint64_t Key(const Object& object) {
    const HandleId id = object.handle();
    return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
}

// Returns copies of the names, so a record can keep them after the fighter has gone. Empty
// references are skipped.
std::vector<std::string> SpellNames(const CharacterStats& fighter) {
    std::vector<std::string> names;
    for (const Ref<ISpell>& ref : fighter.spellList) {
        if (ISpell* spell = ref.Get()) names.emplace_back(Spells::Name(spell->ReturnSpellType()));
    }
    return names;
}

// Adds to the record's count, so call it once per record. The count is tested before it goes up,
// which keeps the first error's message and no later one.
void CountLog(BattleRecord& record) {
    for (const LogEntry& entry : Log::Entries()) {
        if (entry.level != LogLevel::Error) continue;
        if (record.logErrors++ == 0) record.firstError = entry.message;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Opening the battle

bool OpenBattle(Engine& engine, const BattleSetup& setup) {
    RegisterGameScenes();
    const auto mode = setup.royale ? BattleSceneManager::battleRoyale : BattleSceneManager::deadlyBattle;
    const int fighters = setup.fighters;
    // The scene function captures copies of the two values, so it does not depend on `setup` still
    // existing whenever the scene is built.
    SceneManager::Register(kBattleScene, [mode, fighters](Scene& scene) {
        BuildBattleScene(scene, mode);
        // Zero or less leaves the number of fighters as the scene sets it.
        if (fighters <= 0) return;
        for (BattleSceneManager* battle : FindObjectsOfType<BattleSceneManager>(true))
            battle->maxEnemy = fighters;
    });
    CreateAdvertising(engine, setup.ads);
    return engine.LoadSceneNow(kBattleScene);
}

BattleEndSystem::BattleEndSystem(std::function<BattleWatch*()> watch) : watch_(std::move(watch)) {}

void BattleEndSystem::OnSceneUnloading(Scene& scene) {
    (void)scene;
    // Called while the scene is being unloaded, the last moment to hash its fighters. It reacts to
    // any scene; TakeHash does nothing when the watched battle is not there.
    if (BattleWatch* watch = watch_ ? watch_() : nullptr) watch->TakeHash();
}

// InputPlayback exists only when a tape is given and InputRecorder only when `record` is true, so
// ask the engine for either only in those cases, as PlayBattle and ReplayBattle do.
std::unique_ptr<Engine> MakeHeadlessEngine(const InputTape* playback, bool record) {
    auto engine = std::make_unique<Engine>();
    if (playback) engine->AddSystem<InputPlayback>(*playback);
    if (record) engine->AddSystem<InputRecorder>();
    ConnectInputToInterface(engine->AddSystem<InputSystem>());
    AddSimulationSystems(*engine);
    engine->AddSystem<EventSystem>();
    engine->AddSystem<AudioSystem>();
    return engine;
}

// ---------------------------------------------------------------------------
// BattleWatch

BattleWatch::BattleWatch(const BattleSetup& setup) : setup_(setup) {
    // These values are known before the battle opens, so a run that fails to open it still has
    // them in its record.
    record_.seed = setup.seed;
    record_.mode = setup.royale ? "royale" : "deadly";
    record_.accountLevel = setup.accountLevel;
    record_.policy = std::string(setup.policy.name());
}

BattleWatch::~BattleWatch() = default;

// Call it once the battle scene is open; false means there is no battle to watch.
bool BattleWatch::Begin() {
    BattleSceneManager* battle = FindObjectOfType<BattleSceneManager>();
    if (!battle) return false;
    battle_ = battle;
    player_ = battle->playerStats;
    // Read from the battle and not from the setup, since the setup may have left the scene's own
    // number in place.
    record_.fighters = battle->maxEnemy;
    return true;
}

// Call it once after every engine step. It returns false when the battle's scene has gone, which
// tells StepBattle to stop.
bool BattleWatch::AfterFrame() {
    BattleSceneManager* battle = battle_.Get();
    if (!battle) return false;  // its scene has gone
    ++frames_;
    CharacterStats* player = player_.Get();
    if (frames_ == 1 && player) record_.player = {player->maxHp, player->damage};
    if (player) {
        // Only the change from alive to dead counts: lying dead for many frames is one death, and
        // falling again after a revival is another.
        if (player->isDead && !wasDead_) SeeDeath(*player);
        wasDead_ = player->isDead;
        // Adds one time per level gained, even when several come in one frame: going from 1 to 3
        // adds the same time twice, for levels 2 and 3.
        for (; lastLevel_ < player->lvl; ++lastLevel_) record_.levelTimes.push_back(battle->roundTime);
    }
    // True for frames 1, 31, 61 and so on, so the bots present at the start are counted at once.
    if (frames_ % kBotCountFrames == 1) CountBots();
    // Coins and experience are still read after the end, because the reward can be doubled then.
    // Were the battle to stop reporting itself ended, the last values would stay.
    if (battle->battleEnded() || !ended_) {
        record_.duration = battle->roundTime;
        record_.coins = battle->coins;
        record_.exp = battle->exp;
    }
    if (battle->battleEnded()) {
        // Taken once, in the first frame that reports the end, so later changes to the player do
        // not alter the cause, the kills or the level.
        if (!ended_ && player) {
            record_.kills = player->killCount;
            record_.level = player->lvl;
            endedByDeath_ = player->isDead;
        }
        ended_ = true;
        // Experience beyond the plain amount for the kills means the reward was doubled. With 3
        // kills, anything over 3 * kExpPerKill counts.
        record_.doubled = record_.exp > BattleSceneManager::kExpPerKill * record_.kills;
    }
    return true;
}

// May be called several times: each call while the battle exists overwrites the hash, and later
// ones leave it alone.
void BattleWatch::TakeHash() {
    if (battle_) record_.hash = HashText(FighterHash());
}

// The killer's name is read from the player, so it is there even if the killer has gone; the
// killer's level, numbers and spells then keep their defaults. With deaths at 40 and 95 seconds,
// firstDeath stays 40 and finalDeath describes the one at 95.
void BattleWatch::SeeDeath(CharacterStats& player) {
    BattleRecord::Death death;
    if (const BattleSceneManager* battle = battle_.Get()) death.time = battle->roundTime;
    death.killer = player.lastDamageCharacterName;
    if (const CharacterStats* killer = player.lastDamageCharacter.Get()) {
        death.killerIsBot = !killer->isPlayer;
        death.killerLevel = killer->lvl;
        death.killerMaxHp = killer->maxHp;
        death.killerDamage = killer->damage;
        death.killerSpells = SpellNames(*killer);
    }
    death.bleeding = player.GetComponent<BleedingEffect>() != nullptr;
    ++record_.deaths;
    if (!record_.firstDeath) record_.firstDeath = death.time;
    record_.finalDeath = std::move(death);
}

// Adds each bot to the sums once, with the numbers it has when first seen. It does not test the
// battle reference, so call it only while the battle exists, as AfterFrame does.
void BattleWatch::CountBots() {
    const BattleSceneManager* battle = battle_.Get();
    for (const Ref<CharacterStats>& ref : battle->CharacterList) {
        const CharacterStats* bot = ref.Get();
        if (!bot || bot->isPlayer) continue;
        const std::uint64_t key = Key(*bot);
        // The keys are kept sorted, which the binary search needs; inserting at the place it
        // returns keeps them so.
        const auto at = std::lower_bound(seenBots_.begin(), seenBots_.end(), key);
        if (at != seenBots_.end() && *at == key) continue;
        seenBots_.insert(at, key);
        botHp_ += static_cast<double>(bot->maxHp);
        botDamage_ += static_cast<double>(bot->damage);
        botSpells_ += static_cast<double>(bot->spellList.size());
    }
}

// Works on a copy, so it can be called at any time without disturbing the watch. Two bots with 100
// and 140 hit points give a mean of 120; with no bots the means stay 0.
BattleRecord BattleWatch::Record() const {
    BattleRecord record = record_;
    const auto n = static_cast<double>(seenBots_.size());
    record.botCount = static_cast<int>(seenBots_.size());
    if (n > 0) {
        record.bots = {static_cast<float>(botHp_ / n), static_cast<float>(botDamage_ / n)};
        record.botSpells = static_cast<float>(botSpells_ / n);
    }
    if (!ended_) {
        // Stopped before its end: what the player had at that moment.
        if (const CharacterStats* player = player_.Get()) {
            record.kills = player->killCount;
            record.level = player->lvl;
        }
    }
    // For a battle that has not ended, `end` stays empty and Finish fills it in.
    if (ended_) record.end = endedByDeath_ ? "death" : "left";
    // Only the last death of a battle that ended with the player down is its cause.
    if (record.end != "death") record.finalDeath.reset();
    return record;
}

// ---------------------------------------------------------------------------
// Playing and replaying

namespace {

// The watch outlives the engine, whose unloading scene it hears.
struct Run {
    // Members are destroyed in reverse order, so `watch` has to stay declared before `engine`.
    BattleWatch watch;
    std::unique_ptr<Engine> engine;
    Ref<Autopilot> pilot;
    std::vector<std::string> picks;  // the autopilot's, kept: it goes with its scene
    std::vector<std::vector<std::string>> offers;
    std::int64_t ticks = 0;
};

// Steps until the battle is over for good, the time is up or the tape has
// run out; the reason, when it is not the battle's own end.
std::string StepBattle(Run& run, const BattleSetup& setup, InputPlayback* playback) {
    // Minutes to seconds to frames at 60 a second: 10 minutes are 36000 frames.
    const auto maxFrames = static_cast<std::int64_t>(setup.maxMinutes * 60.0f * 60.0f);
    int framesEnded = 0;
    while (true) {
        // A replay stops where its tape does, whatever the time limit. The empty reason leaves the
        // cause to the watch's record, and the hash is taken here because the scene may still be
        // loaded.
        if (playback && playback->finished()) {
            run.watch.TakeHash();
            return {};
        }
        // The limit applies only to a battle still being fought; one that has ended is given the
        // frames of kFramesToLeave instead.
        if (!playback && run.ticks >= maxFrames && !run.watch.ended()) {
            run.watch.TakeHash();
            return "time";
        }
        // A replay steps with the frame lengths on the tape, so that it follows the recorded run;
        // a played battle uses a fixed length.
        run.engine->Step(playback ? playback->NextFrameSeconds() : kFrame);
        ++run.ticks;
        if (const Autopilot* pilot = run.pilot.Get(); pilot && pilot->picks().size() != run.picks.size()) {
            run.picks = pilot->picks();
            run.offers = pilot->offers();
        }
        // The usual way out: the battle's scene was unloaded during this step, and BattleEndSystem
        // had the hash taken as it went.
        if (!run.watch.AfterFrame()) return {};
        if (run.watch.ended() && ++framesEnded > kFramesToLeave) return "stuck";
    }
}

// The cause is settled in order: the reason for stopping, else the watch's own, else "time".
// finalDeath is tested again because the cause may have changed: a battle lost by death whose end
// window was not left in time becomes "stuck" and drops it.
BattleRecord Finish(const Run& run, const std::string& stopped) {
    BattleRecord record = run.watch.Record();
    if (!stopped.empty()) record.end = stopped;
    if (record.end.empty()) record.end = "time";  // a replay of a battle stopped by the clock
    if (record.end != "death") record.finalDeath.reset();
    for (std::size_t k = 0; k < run.picks.size(); ++k) {
        const std::string& name = run.picks[k];
        // The first pick belongs to level 2, hence k + 2. A name that Spells::Parse recognises is
        // a spell, and any other is an upgrade.
        record.picks.push_back({static_cast<int>(k) + 2, Spells::Parse(name) ? "spell" : "upgrade", name,
                                k < run.offers.size() ? run.offers[k] : std::vector<std::string>{}});
    }
    record.ticks = run.ticks;
    CountLog(record);
    return record;
}

}  // namespace

// Always returns a record: if the profile cannot be made, it says "stuck" and carries the error
// text, and no engine is started.
PlayedBattle PlayBattle(const BattleSetup& setup, bool record) {
    PlayedBattle played;
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    std::optional<ScratchProfile> profile = ScratchProfile::ForAccountLevel(setup.accountLevel, error);
    if (!profile) {
        played.record.end = "stuck";
        played.record.firstError = error;
        return played;
    }
    profile->Use();
    // Taken before the battle is played, so that ReplayBattle can start from the same save.
    played.saveText = profile->saveText();
    // CountLog reads the whole log, so entries from before this battle must go first.
    Log::Clear();
    Screen::SetSize(kScreenWidth, kScreenHeight);
    Run run{BattleWatch(setup), MakeHeadlessEngine(nullptr, record), {}, {}, {}, 0};
    run.engine->AddSystem<BattleEndSystem>([&run] { return &run.watch; });
    // This reason stands if the scene does not open or has no battle in it.
    std::string stepped = "stuck";
    // Seeded just before the scene opens, so random numbers drawn while building it follow from
    // the seed too. ReplayBattle keeps the same order; a draw between the two in only one of them
    // would make the runs differ.
    Random::InitState(setup.seed);
    if (OpenBattle(*run.engine, setup) && run.watch.Begin()) {
        auto* pilot = run.engine->activeScene()->CreateGameObject("Autopilot")->AddComponent<Autopilot>();
        pilot->policy = setup.policy;
        pilot->seed = setup.seed;
        pilot->fights = setup.fights;
        pilot->roams = setup.royale;
        pilot->leaveWhenAloneFor = setup.royale ? 30.0f : 0.0f;
        pilot->fighterLayers = Physics::LayerBit(kFighterLayer);
        run.pilot = pilot;
        stepped = StepBattle(run, setup, nullptr);
    }
    played.record = Finish(run, stepped);
    // The recorder belongs to the engine, so the tape has to be taken before the reset below.
    if (record) played.tape = run.engine->GetSystem<InputRecorder>()->tape();
    // Taking the engine down here, before the clock is read, makes it part of wallSeconds.
    run.engine.reset();
    played.record.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return played;
}

// The setup and save text must be those of the recorded battle, or the tape's input will meet a
// different game. No autopilot is created, so the record lists no picks, and wallSeconds stays 0.
BattleRecord ReplayBattle(const BattleSetup& setup, const std::string& saveText, InputTape tape) {
    std::string error;
    std::optional<ScratchProfile> profile = ScratchProfile::WithFiles(saveText, "", error);
    BattleRecord record;
    if (!profile) {
        record.end = "stuck";
        record.firstError = error;
        return record;
    }
    profile->Use();
    Log::Clear();
    Screen::SetSize(kScreenWidth, kScreenHeight);
    Run run{BattleWatch(setup), MakeHeadlessEngine(&tape, false), {}, {}, {}, 0};
    run.engine->AddSystem<BattleEndSystem>([&run] { return &run.watch; });
    std::string stepped = "stuck";
    Random::InitState(setup.seed);
    if (OpenBattle(*run.engine, setup) && run.watch.Begin()) {
        stepped = StepBattle(run, setup, run.engine->GetSystem<InputPlayback>());
    }
    return Finish(run, stepped);
}

}  // namespace qm
