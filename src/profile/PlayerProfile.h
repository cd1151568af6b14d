#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/Singleton.h"

namespace qm {

class EquipmentItem;

/// Everything the player keeps between runs, and the fighting numbers their
/// outfit gives. One profile lives for the whole run: the boot scene creates
/// it, it marks itself to survive every scene load, and a second one (the
/// boot scene loaded again) removes itself at once.
///
/// The persisted values exist twice: as the live fields below and in the
/// record `sv`, which is written whole to "Quillmarsh.json" in the data
/// directory after every change. Writes are atomic (a crash or a full disk
/// leaves the previous file whole); a failed write is logged, the game goes
/// on with the live values, and the next change writes everything again.
///
/// Reading is forgiving: a file that cannot be read or parsed is kept aside
/// as "Quillmarsh.json.corrupt-<UTC time>" and a first-run profile is made; a
/// file that parses but lacks members, or holds unusable ones, keeps every
/// usable member and takes the first-run value for the rest.
class PlayerProfile : public Singleton<PlayerProfile> {
public:
    static constexpr const char* kFileName = "Quillmarsh.json";
    /// Entries of the item level table; item ids are 0..99.
    static constexpr int kItemCount = 100;
    using LevelTable = std::array<int, kItemCount>;

    /// The pieces a new player owns and wears.
    static constexpr int kStartHelmetId = 20;
    static constexpr int kStartArmorId = 0;
    static constexpr int kStartPantsId = 40;
    static constexpr int kStartWeaponsId = 60;
    static constexpr int kStartCoins = 1000;
    /// The longest nickname in characters (Unicode code points): what the
    /// rename field lets the player type, and all of a saved name that is read.
    static constexpr int kNameCharacterLimit = 20;

    /// The save file's record: its fields, in this order, are the file's
    /// members. A new record holds a table of 100 zeros and nothing else.
    struct Save {
        std::string name;
        std::string language;
        int coins = 0;
        int diamonds = 0;
        int accountLevel = 0;
        int currentAccountLevelExp = 0;
        int equipmentHelmet = 0;
        int equipmentArmor = 0;
        int equipmentPants = 0;
        int equipmentWeapons = 0;
        LevelTable upgradeItemLvl{};  ///< entry i: level of item i; 0 not owned, 1 bought, +1 per upgrade
        float musicVolume = 0.0f;
        float effectsVolume = 0.0f;

        bool operator==(const Save&) const = default;
    };

    Save sv;
    std::filesystem::path path;  ///< the save file; empty when no data directory can be found
    std::string language;        ///< "RU" or "EN"
    std::string name;            ///< nickname; set it, then SaveName() to keep it
    // The outfit's fighting numbers (UpdatePlayerParam); not saved.
    float maxHp = 0.0f;
    float damage = 0.0f;
    float movementSpeed = 0.0f;
    float attackSpeed = 0.0f;
    float criticalChance = 0.0f;  ///< percent
    float vampirism = 0.0f;       ///< percent
    float chanceBleeding = 0.0f;  ///< percent
    float chanceDodge = 0.0f;     ///< percent
    float regeneration = 0.0f;
    int coins = 0;
    int diamonds = 0;
    int accountLevel = 0;
    int currentAccountLevelExp = 0;  ///< gathered toward the next level
    int maxAccountLevelExp = 0;      ///< always accountLevel × 50
    int equipmentHelmet = 0;         ///< item ids of the worn pieces; set, then SaveEquipment...() to keep
    int equipmentArmor = 0;
    int equipmentPants = 0;
    int equipmentWeapons = 0;
    /// The worn pieces' definitions, set when a catalogue dresses a character
    /// from the profile (StartEquipmentItem); empty until then.
    std::shared_ptr<const EquipmentItem> currentHelmet;
    std::shared_ptr<const EquipmentItem> currentArmor;
    std::shared_ptr<const EquipmentItem> currentPants;
    std::shared_ptr<const EquipmentItem> currentWeapons;
    float musicVolume = 0.0f;    ///< 0..1
    float effectsVolume = 0.0f;  ///< 0..1

    /// The item level table. There is one table, the record's, so an upgrade
    /// is in the live values and the next write at once; it changes only
    /// through UpdateItemLvl.
    const LevelTable& upgradeItemLvl() const { return sv.upgradeItemLvl; }
    /// The level of item `itemId`; an id outside 0..99 is logged and reads 0.
    int ItemLvl(int itemId) const;

    // Each of these changes the live value and the record, then writes the file.
    void CoinsUpdate(int value);
    void DiamondsUpdate(int value);
    /// Buys (0 → 1) or upgrades the item; an id outside 0..99 is logged and ignored.
    void UpdateItemLvl(int itemId);
    void SaveEquipmentHelmet();
    void SaveEquipmentArmor();
    void SaveEquipmentPants();
    void SaveEquipmentWeapons();
    void SaveName();
    void SaveMusicVolume(float value);
    void SaveEffectsVolume(float value);
    void ChangeLanguage(const std::string& _language);
    /// Writes the record as it stands.
    void SaveGame();

    /// maxAccountLevelExp := accountLevel × 50. Writes nothing.
    void UpdateMaxAccountLevelExp();
    /// Adds account experience and applies at most one level-up: the surplus
    /// stays toward the next level, which the next call (the level-up window
    /// closing calls this with 0) applies. Writes the file.
    void AddCurrentAccountLevelExp(int exp);
    /// Sums the four worn pieces' numbers, helmet, armour, trousers, weapon,
    /// hit points and damage at the pieces' levels. A piece not resolved yet
    /// is logged and counts for nothing. Writes nothing.
    void UpdatePlayerParam();

protected:
    void Awake() override;

private:
    void LoadOrCreate();
    /// A first-run record, written; `resetPendingExp` clears "PlayerExp" as a
    /// new install does.
    void FirstCreateSave(bool resetPendingExp = true);
    void StartLoad();
    /// Writes `sv` atomically; false (logged) when the file keeps its previous contents.
    bool WriteSave();

    // The menu's displays, through AccountDisplay (the menu screen).
    void RefreshAccountLevelDisplay();
    void RefreshAccountExpDisplay();
    void OpenLevelUpWindow(int lvl);
};

}  // namespace qm
