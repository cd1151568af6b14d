// Plays the battle scene headless with a scripted player, over several seeds,
// and prints how long the player lasted and how many kills it made: the
// measure behind the battle's scene data (docs/battle.md).
//
//   battle_balance [--max-enemy N] [--exp N] [--seeds N] [--style careful|greedy]
//                  [--mode deadly|royale] [--minutes M]
//
// The player has the one revival the advertising component offers (it rises
// 2 s after its first death); the battle ends at its second. "greedy" walks
// at the nearest opponent and swings; "careful" takes on the bots that hunt
// it while it is healthy, runs from them when it is not, finishes off the
// wounded and keeps away from the rest. Both take the first offer of every
// level and cast their spells on anyone within 2.5 units.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/BattleSceneManager.h"
#include "battle/EnemyAI.h"
#include "combat/CharacterStats.h"
#include "combat/RevivalOffer.h"
#include "framework/GameAssets.h"
#include "levelup/LvlUpUpgradManager.h"
#include "overlay/SkillButton.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CharacterController.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/BattleScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

namespace qm {
namespace {

// The same step drives the engine, the player's walking and the clock, so a run does not depend on
// how fast the machine is.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kReach = 1.2f;  // the scripted player swings from this far

// The two "own" markers differ because 0 is a usable experience value: `--exp 0` overrides the
// template, while `--max-enemy 0` leaves the scene alone.
struct Settings {
    int maxEnemy = 0;  // 0: the scene's own
    int exp = -1;      // -1: the template's own
    int seeds = 12;
    bool careful = true;
    bool royale = false;
    float minutes = 10.0f;
};

// The advertising component's one revival per battle.
class OneRevival : public Singleton<OneRevival, RevivalOffer> {
public:
    // Public because PlayOne closes the offer directly once it sees the player dead.
    bool can = true;
    bool CanResurrection() const override { return can; }
    void RenewResurrection() override { can = true; }
    void PlayerResurrection() override { can = false; }
};

struct Outcome {
    float seconds = 0.0f;
    int kills = 0;
    int level = 1;
};

// Plays one character by calling Act once per frame. It holds references into the scene, so it
// must not outlive the engine, and the player must have a CharacterController.
class ScriptedPlayer {
public:
    ScriptedPlayer(BattleSceneManager& battle, CharacterStats& player, bool careful)
        : battle_(battle),
          player_(player),
          careful_(careful),
          mover_(*player.GetComponent<CharacterController>()) {}

    void Act() {
        if (auto* choices = FindObjectOfType<LvlUpUpgradManager>(); choices && choices->offerOpen()) {
            choices->ChooseGain(0);
        }
        // Refreshed before any decision, since bots move and die between frames and last frame's
        // pointers may no longer be good targets.
        Look();
        if (nearest_ && nearestDistance_ < 2.5f) {
            for (const Ref<SkillButton>& button : FindObjectOfType<LvlUpUpgradManager>()->skillButtonsMas) {
                if (SkillButton* pressed = button.Get()) pressed->UseSpell();
            }
        }
        if (!careful_) {
            if (nearest_) Fight(*nearest_);
            return;
        }
        const Vector3 here = player_.transform().position();
        // A pull toward the origin that grows with distance: 40 units out it adds 2 units to the
        // flight direction, so fleeing bends back inward instead of running straight out.
        const Vector3 toCentre = here * -0.05f;
        // Stands its ground above 40% health, or below that if the hunter is weaker still. With 30
        // of 100 left it fights a hunter with 25 and runs from one with 50. When no branch
        // applies, the player stands still.
        if (hunter_ && (player_.currentHp > 0.4f * player_.maxHp || hunter_->currentHp < player_.currentHp)) {
            Fight(*hunter_);
        } else if (hunter_) {
            Walk(here - hunter_->transform().position() + toCentre);
        } else if (wounded_) {
            Fight(*wounded_);
        } else if (nearest_ && nearestDistance_ < 5.0f) {
            Walk(here - nearest_->transform().position() + toCentre);
        }
    }

private:
    // Makes one pass over the living others and keeps the closest of three kinds: anyone at any
    // distance, those under 45% health within 12 units, and bots targeting the player within 6.
    // One character can fill all three roles.
    void Look() {
        nearest_ = hunter_ = wounded_ = nullptr;
        nearestDistance_ = 1e9f;
        float hunterDistance = 1e9f;
        float woundedDistance = 1e9f;
        const Vector3 here = player_.transform().position();
        for (const Ref<CharacterStats>& entry : battle_.CharacterList) {
            CharacterStats* other = entry.Get();
            if (!other || other == &player_ || other->isDead) continue;
            const float d = Vector3::Distance(other->transform().position(), here);
            if (d < nearestDistance_) nearestDistance_ = d, nearest_ = other;
            if (other->currentHp < 0.45f * other->maxHp && d < 12.0f && d < woundedDistance) {
                woundedDistance = d, wounded_ = other;
            }
            const EnemyAI* ai = other->GetComponent<EnemyAI>();
            if (ai && ai->targetСharacterStats.Get() == &player_ && d < 6.0f && d < hunterDistance) {
                hunterDistance = d, hunter_ = other;
            }
        }
    }
    void Walk(Vector3 way) {
        way.y = 0.0f;
        // A way this short has no usable direction to face or normalise.
        if (way.SqrMagnitude() < 1e-6f) return;
        player_.transform().SetRotation(Quaternion::LookRotation(way));
        mover_.Move(way.Normalized() * player_.movementSpeed * kFrame);
    }
    void Fight(CharacterStats& other) {
        Vector3 to = other.transform().position() - player_.transform().position();
        // Reach is measured on the ground, so a difference in height does not keep the player
        // walking.
        to.y = 0.0f;
        if (to.Magnitude() > kReach) {
            Walk(to);
            return;
        }
        player_.transform().SetRotation(Quaternion::LookRotation(to));
        player_.StartAttackAnimation();
    }

    BattleSceneManager& battle_;
    CharacterStats& player_;
    bool careful_;
    CharacterController& mover_;
    CharacterStats* nearest_ = nullptr;
    CharacterStats* hunter_ = nullptr;
    CharacterStats* wounded_ = nullptr;
    float nearestDistance_ = 0.0f;
};

// Plays one battle from a fresh engine and returns its result. The seed is set before the scene
// loads, so that loading and spawning draw from it too.
Outcome PlayOne(const Settings& settings, std::uint64_t seed, const std::filesystem::path& data) {
    DataDirectory::SetOverride(data);
    // Drops preferences held from an earlier run, so that this one starts from the directory just
    // set.
    PlayerPrefs::Unload();
    Random::InitState(seed);
    Outcome outcome;
    {
        // The block ends the engine's life before the preferences and the data directory are reset
        // below.
        Engine engine;
        AddSimulationSystems(engine);
        engine.AddSystem<AudioSystem>();
        RegisterGameScenes();
        // Has to follow RegisterGameScenes and precede the load, so that the royale version is the
        // one registered when the scene is opened.
        if (settings.royale) RegisterBattleScene(BattleSceneManager::battleRoyale);
        engine.LoadSceneNow(kBattleScene);
        auto* battle = FindObjectOfType<BattleSceneManager>();
        if (settings.maxEnemy > 0) battle->maxEnemy = settings.maxEnemy;
        if (settings.exp >= 0) {
            // Changes the enemy template before the first step, so that bots made from it
            // afterwards carry the new value.
            FindObjectOfType<GameAssets>()->enemy->GetComponent<CharacterStats>()->expForKillingl =
                settings.exp;
        }
        auto* revival = engine.activeScene()->CreateGameObject("ADS")->AddComponent<OneRevival>();
        // One step runs before the player is looked up and the script bound to it; this frame is
        // not counted in the result.
        engine.Step(kFrame);
        CharacterStats& player = *battle->playerStats;
        ScriptedPlayer script(*battle, player, settings.careful);
        float downFor = 0.0f;
        // Ends at the time limit or when the battle closes its round. Time spent lying dead counts
        // as well.
        while (outcome.seconds < settings.minutes * 60.0f && battle->isRound) {
            if (player.isDead) {
                // Set on the frame after the death, so the offer still stood while the first death
                // was being handled and is gone by the second.
                revival->can = false;
                downFor += kFrame;
                if (downFor >= 2.0f) player.Resurrection(), downFor = 0.0f;
            } else if (battle->CharacterList.size() > 1) {
                script.Act();
            }
            engine.Step(kFrame);
            outcome.seconds += kFrame;
        }
        // Copied out here because the player belongs to the scene and goes with the engine.
        outcome.kills = player.killCount;
        outcome.level = player.lvl;
    }
    PlayerPrefs::Unload();
    DataDirectory::SetOverride({});
    return outcome;
}

bool Parse(int argc, char** argv, Settings& settings) {
    // Reads options in pairs and stops before a last one without its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--max-enemy") {
            settings.maxEnemy = std::atoi(value.c_str());
        } else if (option == "--exp") {
            settings.exp = std::atoi(value.c_str());
        } else if (option == "--seeds") {
            // At least one run, because main divides by this number for the means.
            settings.seeds = std::max(1, std::atoi(value.c_str()));
        } else if (option == "--style") {
            // Any value other than "greedy" means careful, just as any mode other than "royale"
            // means deadly.
            settings.careful = value != "greedy";
        } else if (option == "--mode") {
            settings.royale = value == "royale";
        } else if (option == "--minutes") {
            settings.minutes = static_cast<float>(std::atof(value.c_str()));
        } else {
            std::fprintf(stderr, "battle_balance: unknown option '%s'\n", option.c_str());
            return false;
        }
    }
    // The program name plus whole pairs makes an odd count. A lone `--seeds` gives argc 2, skips
    // the loop and fails here without a message.
    return (argc % 2) == 1;
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    qm::Settings settings;
    if (!qm::Parse(argc, argv, settings)) return 2;
    qm::Log::SetEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "qm-battle-balance";
    double seconds = 0.0;
    double kills = 0.0;
    for (int seed = 1; seed <= settings.seeds; ++seed) {
        // Wiped before every seed so that nothing saved by one battle carries into the next.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        const qm::Outcome outcome = qm::PlayOne(settings, static_cast<std::uint64_t>(seed), data);
        std::printf("seed %2d: %5.0f s, %2d kills, level %d\n", seed, static_cast<double>(outcome.seconds),
                    outcome.kills, outcome.level);
        seconds += static_cast<double>(outcome.seconds);
        kills += outcome.kills;
    }
    std::filesystem::remove_all(data);
    std::printf("mean: %.0f s, %.1f kills\n", seconds / settings.seeds, kills / settings.seeds);
    return 0;
}
