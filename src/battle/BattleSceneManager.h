#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/FighterGrid.h"
#include "combat/FighterRegistry.h"
#include "framework/Singleton.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Ref.h"

namespace qm {

class AudioSource;
class CharacterEquipment;
class CharacterStats;
class NicknameGenerator;
class StartEquipmentItem;
class Transform;

/// Runs one battle of the battle scene: sets it up from the profile (the
/// player's numbers, the mixer's volumes, the outfit in the endless mode),
/// places the player and the first bots, keeps the registry of living
/// fighters that bots pick their targets from, counts the battle's time and
/// at the end turns the player's kills into experience and coins.
///
/// Every reference is scene data and may be left empty: a missing piece is
/// logged and what it would do is skipped, never a crash.
class BattleSceneManager : public Singleton<BattleSceneManager, FighterRegistry> {
public:
    enum TypeBattle : std::int32_t { deadlyBattle = 0, battleRoyale = 1 };
    static constexpr std::array<std::string_view, 2> kTypeBattleNames = {"deadlyBattle", "battleRoyale"};

    /// Experience and coins the player earns per kill.
    static constexpr int kExpPerKill = 20;
    static constexpr int kCoinsPerKill = 40;
    /// The preference key under which battle experience waits for the menu.
    static constexpr const char* kPendingExpKey = "PlayerExp";

    Ref<CharacterStats> playerStats;                 ///< the player's fighter
    Ref<CharacterEquipment> dollOutfit;              ///< the second model that shows the player's outfit
    float roundTime = 0.0f;                          ///< elapsed battle time, seconds
    bool isRound = false;                            ///< the battle is running; bots act only while set
    TypeBattle typeBattle = deadlyBattle;            ///< scene data, never changed by the game
    std::vector<Ref<CharacterStats>> CharacterList;  ///< living fighters, the player included
    Ref<StartEquipmentItem> startEquipmentItem;      ///< the battle's item catalogue
    Ref<Transform> transformSpawn;                   ///< parent of the bots
    std::vector<Ref<Transform>> enemySpawnPos;       ///< spawn points
    std::int32_t maxEnemy = 1;                       ///< fighters placed at the start, the player included
    Ref<NicknameGenerator> nicknameGenerator;
    Ref<AudioSource> audioSourceMusic;  ///< the battle's music; nothing here plays it
    AudioMixerGroup audioMixer;         ///< its mixer receives "EffectsVolume" and "MusicVolume"
    std::int32_t exp = 0;               ///< experience reward of the battle
    std::int32_t coins = 0;             ///< coin reward of the battle
    std::int32_t rating = 0;            ///< rating reward; always 0

    ~BattleSceneManager() override;

    /// Appends the fighter; a fighter added twice is listed twice.
    void AddCharacterToList(CharacterStats* _character) override;
    /// Removes the fighter's first entry, if it has one.
    void RemoveCharacterToList(CharacterStats* _character) override;
    /// A random living fighter other than `thisCharacter`, or nullptr when
    /// there is none. An entry whose fighter was destroyed without dying is
    /// passed over.
    CharacterStats* ReturnRandomCharacterStats(CharacterStats* thisCharacter) const;

    /// Dresses the player's fighter and then the doll from the profile's outfit.
    void StartBattleRoyale();
    /// Spawns one outfitted, named bot at spawn point `numPos`, or at a random
    /// one for −1 (an index out of range is logged and drawn at random).
    void EnemySpawn(int numPos) override;
    /// Ends the battle: stops it, shows the end window and credits the
    /// player's kills (20 experience and 40 coins each) to "PlayerExp" and the
    /// profile. Only the first call of a battle credits anything.
    void EndBattle() override;
    /// Credits the battle's rewards a second time (the doubled reward) and
    /// shows the doubled totals; once per battle, after it has ended.
    void BustRevard();

    /// The endless mode replaces every bot that dies.
    bool ReplacesFallenBots() const override { return typeBattle == deadlyBattle; }
    /// Whether EndBattle has run in this battle.
    bool battleEnded() const { return battleEnded_; }
    /// Where the registry's fighters stand, for the bots' searches: taken
    /// afresh at the first call of each frame and after each physics sync.
    FighterGrid& fighterGrid();

    /// The mixer volumes the stored settings give, decibels: effects −80 at 0
    /// to 0 at 1, music −80 at 0 to −7.5 at 1 (settings clamped to [0, 1]).
    static float EffectsDecibels(float effectsVolume);
    static float MusicDecibels(float musicVolume);

protected:
    /// The battle's set-up, in its fixed order.
    void Start() override;
    void Update() override;
    void OnClone(const CloneMap& map) override;

private:
    void UpdeteTimer();
    void LoadPlayerProfile();
    void SetMixerVolumes();
    void PlaceFighters();

    FighterGrid fighterGrid_;
    std::int64_t gridFrame_ = -1;  // the frame the grid's positions were taken in
    std::uint64_t gridSyncs_ = 0;  // the physics syncs counted then
    bool battleEnded_ = false;
    bool doubled_ = false;
    std::array<bool, 4> bandReported_{};  // per part: an empty outfit band was logged
};

}  // namespace qm
