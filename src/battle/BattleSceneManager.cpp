/*
 * Carries a battle from set-up to payout. Start loads the item catalogue, copies the profile into
 * the player's fighter, starts the clock and sets the volumes before it dresses and places anyone;
 * after that Update only adds frame time while isRound is set. CharacterList is the shared state:
 * the add and remove calls edit it, and both the random target draw and the position grid read it.
 * EndBattle stops the clock and leaves its rewards in exp and coins, which BustRevard then pays
 * again, so the order of those two matters. battleEnded_ and doubled_ keep each payout to one.
 */
#include "battle/BattleSceneManager.h"

#include <algorithm>
#include <string>

#include "combat/CharacterStats.h"
#include "combat/RevivalOffer.h"
#include "overlay/CombatUI.h"
#include "overlay/EndBattleWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/PlayerPrefs.h"
#include "profile/BattleRecords.h"
#include "profile/CharacterEquipment.h"
#include "profile/PlayerProfile.h"
#include "profile/StartEquipmentItem.h"

namespace qm {
namespace {

constexpr float kSilence = -80.0f;      // dB at a volume setting of 0
constexpr float kEffectsRange = 80.0f;  // dB from silence to full effects
constexpr float kMusicRange = 72.5f;    // dB from silence to full music (−7.5 dB)
constexpr const char* kEffects = "EffectsVolume";
constexpr const char* kMusic = "MusicVolume";

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Adds to the stored amount instead of replacing it, so experience still waiting from an earlier
// battle is kept: 60 pending plus 40 earned stores 100. A missing key counts as 0.
void AddPendingExp(int amount) {
    const int pending = PlayerPrefs::GetInt(BattleSceneManager::kPendingExpKey, 0);
    PlayerPrefs::SetInt(BattleSceneManager::kPendingExpKey, pending + amount);
}

}  // namespace

BattleSceneManager::~BattleSceneManager() = default;

// Every Ref field of the class is passed through the map by hand, element by element for the two
// vectors. A Ref added to the class needs its own line here.
void BattleSceneManager::OnClone(const CloneMap& map) {
    map.Remap(playerStats);
    map.Remap(dollOutfit);
    for (Ref<CharacterStats>& fighter : CharacterList) map.Remap(fighter);
    map.Remap(startEquipmentItem);
    map.Remap(transformSpawn);
    for (Ref<Transform>& point : enemySpawnPos) map.Remap(point);
    map.Remap(nicknameGenerator);
    map.Remap(audioSourceMusic);
}

// Linear in decibels, not in loudness: a setting of 0.5 gives −40 dB.
float BattleSceneManager::EffectsDecibels(float effectsVolume) {
    return kSilence + kEffectsRange * Clamp01(effectsVolume);
}

// Same line with a shorter range, so full music stays below full effects: 0.5 gives −43.75 dB.
float BattleSceneManager::MusicDecibels(float musicVolume) {
    return kSilence + kMusicRange * Clamp01(musicVolume);
}

// ---------------------------------------------------------------------------
// Set-up

void BattleSceneManager::Start() {
    // Comes first because StartBattleRoyale, further down, dresses the player and the doll from
    // this catalogue.
    if (StartEquipmentItem* catalogue = startEquipmentItem.Get()) {
        catalogue->StartLoadEquipmentItem();
    } else {
        Log::Error(
            "BattleSceneManager: no startEquipmentItem; bots and the player's outfit have no catalogue");
    }
    LoadPlayerProfile();
    roundTime = 0.0f;
    isRound = true;
    SetMixerVolumes();
    if (typeBattle == deadlyBattle) StartBattleRoyale();
    PlaceFighters();
}

void BattleSceneManager::LoadPlayerProfile() {
    CharacterStats* player = playerStats.Get();
    if (!player) {
        Log::Error("BattleSceneManager: no playerStats; the battle has no player");
        return;
    }
    const PlayerProfile* profile = PlayerProfile::instance();
    // Without a profile the fighter keeps the numbers it already has, and nothing is logged.
    if (!profile) return;
    player->name = profile->name;
    player->maxHp = profile->maxHp;
    // Current health is taken from the profile's maximum, so the player starts with a full bar.
    player->currentHp = profile->maxHp;
    player->damage = profile->damage;
    player->movementSpeed = profile->movementSpeed;
    player->attackSpeed = profile->attackSpeed;
    player->criticalChance = profile->criticalChance;
    player->vampirism = profile->vampirism;
    player->chanceBleeding = profile->chanceBleeding;
    player->chanceDodge = profile->chanceDodge;
    player->regeneration = profile->regeneration;
    // Called last, once all the fields above hold their new values.
    player->StartUpdateCharacterUI();
}

void BattleSceneManager::SetMixerVolumes() {
    const std::shared_ptr<AudioMixer>& mixer = audioMixer.audioMixer();
    if (!mixer) {
        Log::Error("BattleSceneManager: no audioMixer; the stored volumes are not applied");
        return;
    }
    const PlayerProfile* profile = PlayerProfile::instance();
    if (!profile) return;
    mixer->SetFloat(kEffects, EffectsDecibels(profile->effectsVolume));
    mixer->SetFloat(kMusic, MusicDecibels(profile->musicVolume));
}

void BattleSceneManager::StartBattleRoyale() {
    StartEquipmentItem* catalogue = startEquipmentItem.Get();
    if (!catalogue) return;
    CharacterStats* player = playerStats.Get();
    // Covers both a missing player and a player without equipment; either way the doll below is
    // still dressed.
    if (CharacterEquipment* worn = player ? player->characterEquipment.Get() : nullptr) {
        catalogue->StartEquipmentPlayerCharacter(*worn);
    }
    if (CharacterEquipment* doll = dollOutfit.Get()) catalogue->StartEquipmentPlayerCharacter(*doll);
}

// Draws one starting point for the player and gives the bots the points that follow, wrapping at
// the end. With 4 fighters, 6 points and a draw of 3, the player stands at 3 and the bots at 4, 5
// and 0. Nobody shares a point while maxEnemy is no larger than the number of points.
void BattleSceneManager::PlaceFighters() {
    const int points = static_cast<int>(enemySpawnPos.size());
    int p = Random::Range(0, maxEnemy);
    for (int i = 0; i < maxEnemy; ++i) {
        if (i == 0) {
            CharacterStats* player = playerStats.Get();
            // Registered before the check for spawn points, so the player is in the list even when
            // there are none.
            if (player) AddCharacterToList(player);
            if (points == 0) {
                Log::Error(
                    "BattleSceneManager: no spawn points; the player stays where it is and no bot comes");
                return;
            }
            // More fighters than points would put the player past the last
            // point; it wraps around like the bots do instead.
            if (p >= points) {
                Log::Error("BattleSceneManager: maxEnemy " + std::to_string(maxEnemy) + " exceeds the " +
                           std::to_string(points) + " spawn points; fighters share points");
                // With 12 fighters, 8 points and a draw of 10, the player goes to point 2. The
                // division is sound because zero points has already returned.
                p %= points;
            }
            Transform* point = enemySpawnPos[static_cast<std::size_t>(p)].Get();
            if (player && point) player->transform().SetPosition(point->position());
        } else {
            // One step past the end is the furthest p can get here, since it was in range before
            // the last increment; going back to 0 is enough.
            if (p >= points) p = 0;
            EnemySpawn(p);
        }
        ++p;
    }
}

// ---------------------------------------------------------------------------
// The frame

void BattleSceneManager::Update() {
    if (isRound) UpdeteTimer();
}

void BattleSceneManager::UpdeteTimer() { roundTime += Time::deltaTime(); }

// ---------------------------------------------------------------------------
// The registry

void BattleSceneManager::AddCharacterToList(CharacterStats* _character) {
    CharacterList.emplace_back(_character);
    // Found from this frame on, as its collider is by the physics world.
    if (_character && gridFrame_ >= 0) fighterGrid_.Add(*_character);
}

FighterGrid& BattleSceneManager::fighterGrid() {
    const std::int64_t frame = Time::frameCount();
    const std::uint64_t syncs = PhysicsWorld::syncCount();
    // Both counters are compared because a physics sync can fall within a frame; the frame number
    // alone would keep serving positions taken before it. The rebuild happens only when somebody
    // asks for the grid.
    if (frame != gridFrame_ || syncs != gridSyncs_) {
        fighterGrid_.Rebuild(CharacterList);
        gridFrame_ = frame;
        gridSyncs_ = syncs;
    }
    return fighterGrid_;
}

void BattleSceneManager::RemoveCharacterToList(CharacterStats* _character) {
    const Ref<CharacterStats> wanted(_character);
    auto it = std::find(CharacterList.begin(), CharacterList.end(), wanted);
    // Only the list changes here; the grid is not told and leaves the fighter out from its next
    // rebuild.
    if (it != CharacterList.end()) CharacterList.erase(it);
}

// Counts the eligible entries, draws a number below that count and returns the entry at that
// place. Entries are equally likely, so a fighter listed twice has twice the chance.
CharacterStats* BattleSceneManager::ReturnRandomCharacterStats(CharacterStats* thisCharacter) const {
    // The list as it would be with `thisCharacter`'s first entry and every
    // destroyed fighter left out, walked twice rather than copied: this runs
    // whenever a bot needs a new target.
    std::size_t skip = CharacterList.size();
    if (thisCharacter) {
        const auto own =
            std::find(CharacterList.begin(), CharacterList.end(), Ref<CharacterStats>(thisCharacter));
        // For a fighter that is not listed, find returns the end and skip stays at size(), which
        // excludes nobody.
        skip = static_cast<std::size_t>(own - CharacterList.begin());
    }
    auto eligible = [&](std::size_t k) { return k != skip && CharacterList[k].Get() != nullptr; };
    int count = 0;
    std::size_t gone = 0;
    for (std::size_t k = 0; k < CharacterList.size(); ++k) {
        if (eligible(k)) {
            ++count;
        } else if (k != skip) {
            ++gone;
        }
    }
    if (count == 0) return nullptr;
    int pick = Random::Range(0, count);
    // Nearly always nobody in the list is gone: the pick is found by its
    // place, without resolving a thousand handles a second time.
    if (gone == 0) {
        const auto at = static_cast<std::size_t>(pick);
        // Steps over the caller's own entry. With five entries and the caller at index 2, picks 0
        // and 1 stand for themselves, while 2 and 3 become 3 and 4.
        return CharacterList[at < skip ? at : at + 1].Get();
    }
    for (std::size_t k = 0; k < CharacterList.size(); ++k) {
        // The test order matters: pick is counted down only on eligible entries, so skipped ones
        // do not use up a place.
        if (eligible(k) && pick-- == 0) return CharacterList[k].Get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// The end

void BattleSceneManager::EndBattle() {
    // Two deaths in one frame, or a control pressed after the player's death,
    // reach here again; the battle's rewards are credited once.
    if (battleEnded_) {
        Log::Warning("BattleSceneManager: EndBattle after the battle has ended; nothing more is credited");
        return;
    }
    // Set before any window or profile is called, so a call that leads back here credits nothing.
    battleEnded_ = true;
    isRound = false;
    if (CombatUI* ui = CombatUI::instance()) ui->OpenWinWindow(true);

    const CharacterStats* player = playerStats.Get();
    // Without a player the kills count as 0: the windows still open and the rewards come to
    // nothing.
    const int kills = player ? player->killCount : 0;
    rating = 0;
    // Three kills give 60 experience and 120 coins. Both stay in the fields because BustRevard
    // reads them later.
    exp = kExpPerKill * kills;
    coins = kCoinsPerKill * kills;
    EndBattleWindow* window = EndBattleWindow::instance();
    if (window) window->EndRevardResult(coins, exp, rating);
    AddPendingExp(exp);
    if (PlayerProfile* profile = PlayerProfile::instance()) profile->CoinsUpdate(coins);
    if (window) {
        window->EndSkillList();
        window->EndCountKill(kills);
        window->EndBattleInfo(typeBattle, roundTime);
    }
    // The player's own records (the menu's rating window): once per battle, as the rewards.
    BattleRecords::Submit(typeBattle, roundTime, kills, player ? player->lvl : 1);
    if (RevivalOffer* ads = RevivalOffer::instance()) ads->RenewResurrection();
}

void BattleSceneManager::BustRevard() {
    if (!battleEnded_ || doubled_) {
        Log::Warning(std::string("BattleSceneManager: BustRevard ") +
                     (doubled_ ? "a second time" : "before the battle has ended") + "; nothing is credited");
        return;
    }
    doubled_ = true;
    // exp and coins still hold the single amounts at this point. After three kills this adds
    // another 60 experience, 120 in total; doubling the fields first would bring the total to 180.
    AddPendingExp(exp);
    if (PlayerProfile* profile = PlayerProfile::instance()) profile->CoinsUpdate(coins);
    exp *= 2;
    coins *= 2;
    if (EndBattleWindow* window = EndBattleWindow::instance()) window->EndRevardResult(coins, exp, rating);
}

}  // namespace qm
