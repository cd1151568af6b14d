#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/BattleRecord.h"
#include "autopilot/LevelUpPolicy.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/input/InputTape.h"

namespace qm {

class BattleSceneManager;
class CharacterStats;
class Engine;

/// One battle the game plays by itself.
struct BattleSetup {
    std::uint64_t seed = 1;
    bool royale = false;  ///< battleRoyale; else deadlyBattle
    /// The scratch profile's account level: its outfit, and the bots' band.
    int accountLevel = 1;
    LevelUpPolicy policy;
    /// The battle is stopped after this much game time if it has not ended.
    float maxMinutes = 30.0f;
    /// Fighters at the start, the player included; 0 keeps the scene's own.
    int fighters = 0;
    /// The game's own ads (house ads): the revival and the doubled reward
    /// come after their videos. False: as `--ads off`, neither comes.
    bool ads = true;
    /// False: the player stands idle and only answers windows and choices.
    bool fights = true;
};

/// Registers the game's scenes with the battle in the setup's mode and size,
/// makes the run's advertising and opens the battle now: how a simulated
/// battle, its replay and its replay in the window all begin, right after
/// the game's Random is seeded. The engine's systems and the screen's size
/// (1280 × 720 for every battle the game plays itself) are the caller's;
/// false (logged) when the battle cannot open.
bool OpenBattle(Engine& engine, const BattleSetup& setup);

/// Watches a battle from outside while it is played, as a scorer would: the
/// player's deaths and levels, who struck the last blow, the bots as they
/// come in, the battle's end and its rewards, and the fighters' fingerprint
/// at the battle's last frame. It reads the game's own state and changes
/// nothing. Its per-frame cost is a few fields of the player and the
/// battle; the bots are counted every half second.
class BattleWatch {
public:
    explicit BattleWatch(const BattleSetup& setup);
    ~BattleWatch();

    /// Finds the open battle; false when there is none.
    bool Begin();
    /// After each frame. False once the battle is over for good: its scene
    /// has gone (the player left the end window) or, with `stopped`, the
    /// caller stops here.
    bool AfterFrame();
    /// Whether the battle has ended (its end window is up).
    bool ended() const { return ended_; }
    /// The record so far; the caller adds picks, ticks and wall time. `end`
    /// is "death" or "left" once the battle has ended, else empty.
    BattleRecord Record() const;
    /// Takes the fighters' fingerprint now, if the battle is still there: as
    /// its scene goes (BattleEndSystem), and at a stop of the caller's.
    void TakeHash();

private:
    void SeeDeath(CharacterStats& player);
    void CountBots();

    BattleSetup setup_;
    Ref<BattleSceneManager> battle_;
    Ref<CharacterStats> player_;
    BattleRecord record_;
    bool wasDead_ = false;
    bool ended_ = false;
    bool endedByDeath_ = false;
    int lastLevel_ = 1;
    int frames_ = 0;
    std::vector<std::uint64_t> seenBots_;  // sorted handle ids
    double botHp_ = 0.0, botDamage_ = 0.0, botSpells_ = 0.0;
};

/// Has a battle's watch take the fighters' fingerprint as the battle's scene
/// goes (the player left the end window): the state of its last frame.
class BattleEndSystem : public EngineSystem {
public:
    explicit BattleEndSystem(std::function<BattleWatch*()> watch);
    void OnSceneUnloading(Scene& scene) override;

private:
    std::function<BattleWatch*()> watch_;
};

/// What a battle played headless came to, with its input when recorded.
struct PlayedBattle {
    BattleRecord record;
    std::optional<InputTape> tape;  ///< the input it received, when asked for
    std::string saveText;           ///< the save it started from
};

/// Plays one battle headless with the autopilot, in a scratch profile, with
/// the game's Random seeded from the setup, until the battle's own rules end
/// it (and the autopilot has left its end window) or the time runs out.
/// `record`: keeps its input on a tape.
PlayedBattle PlayBattle(const BattleSetup& setup, bool record = false);

/// Replays a recorded battle headless: the same start (setup, save), then
/// every frame stepped with its recorded time and input and no autopilot.
/// The record's hash is the replay's; picks are not known to a replay.
BattleRecord ReplayBattle(const BattleSetup& setup, const std::string& saveText, InputTape tape);

/// A new engine with the systems a headless run has, in the order the
/// window's run has them, with a playback of `tape` first when given and a
/// recorder with `record`: the engine of a simulated battle and of its replay.
std::unique_ptr<Engine> MakeHeadlessEngine(const InputTape* tape, bool record);

}  // namespace qm
