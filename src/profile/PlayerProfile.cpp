/*
 * Holds the player's profile across scene changes and mirrors it to a save file. The state exists
 * twice: in public working fields and in `sv`, the image that WriteSave puts on disk. Awake fixes
 * the path, LoadOrCreate fills `sv` from the file or with first-run values, and StartLoad copies
 * it into the working fields, in that order. Later changes go into `sv` and are written at once.
 * Item levels live only in `sv`, while the fighter's stats are summed from the worn pieces by
 * UpdatePlayerParam and are not saved.
 */
#include "profile/PlayerProfile.h"

#include <climits>
#include <system_error>

#include "platform/core/Find.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/system/System.h"
#include "profile/AccountDisplay.h"
#include "profile/EquipmentItem.h"
#include "profile/SaveFile.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Battle experience waiting to be credited is kept in PlayerPrefs under this key, apart from the
// save file.
constexpr const char* kPendingExpKey = "PlayerExp";

// Balances and levels are added to without bound checks by design (callers
// check first); holding them at the int range keeps a runaway caller from
// wrapping a rich player into debt.
int SaturatingAdd(int a, int b) {
    // The builtin reports overflow without performing an undefined signed addition. Only operands
    // of the same sign can overflow, so the sign of `b` tells which limit was crossed: 2147483000
    // + 1000 gives INT_MAX.
    int sum;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

// Guards the indexing of the level table; ids reach it from outside this class, for example from
// item definitions.
bool IsItemId(int itemId) { return itemId >= 0 && itemId < PlayerProfile::kItemCount; }

// Moves whatever stands at `file` out of the way so that the save can be
// written there, keeping it for a human to look at.
void MoveAside(const fs::path& file, std::string_view why) {
    // `why` has to be a clause without a full stop, since both messages below continue it. A
    // failed rename is only logged, and LoadOrCreate goes on to make a new profile either way.
    const fs::path aside = SetAsideName(file);
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        Log::Error("PlayerProfile: " + std::string(why) + " and cannot be moved aside as '" + aside.string() +
                   "': " + error.message());
    } else {
        Log::Error("PlayerProfile: " + std::string(why) + "; it was kept as '" + aside.string() +
                   "' and a new profile was made");
    }
}

// A repaired save still holds what was unusable in it; a copy keeps that for a
// human, while the original stays in place until the repaired one replaces it.
// The copy is written as atomically as a save, so a full disk leaves no empty
// or partial copy behind; false (logged) when there is no copy.
bool CopyAside(const fs::path& file, std::string_view contents) {
    // Writes the text that was already read and parsed instead of reading the file again, so the
    // copy holds exactly what the repair was based on.
    const fs::path aside = SetAsideName(file);
    if (!WriteFileAtomic(aside, contents)) {
        Log::Error("PlayerProfile: cannot keep a copy of '" + file.string() + "' as '" + aside.string() +
                   "'; the save stays as it was found and this run plays with the repaired values");
        return false;
    }
    Log::Warning("PlayerProfile: the save as it was found is kept as '" + aside.string() + "'");
    return true;
}

std::string FirstRunLanguage() { return System::PrefersRussian(System::DeviceLanguage()) ? "RU" : "EN"; }

// Gives names such as Player_4821. It also serves a save whose own name was missing or unusable.
std::string FirstRunName() { return "Player_" + std::to_string(Random::Range(1000, 9000)); }

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

}  // namespace

// The profile that is already there wins, so a scene that brings its own does not replace the
// running one or reload the file.
void PlayerProfile::Awake() {
    for (PlayerProfile* other : FindObjectsOfType<PlayerProfile>()) {
        if (other == this) continue;
        Log::Warning("PlayerProfile: a profile already lives on '" + other->gameObject().name() +
                     "'; the new one on '" + gameObject().name() + "' removes itself");
        // Removes this component along with its object, so no member may be touched afterwards;
        // the return must follow directly.
        DestroyImmediate(&gameObject());
        return;
    }
    DontDestroyOnLoad(&gameObject());
    const fs::path directory = DataDirectory::Path();
    // An empty path is the mark for "cannot be saved" that LoadOrCreate and WriteSave test.
    // Joining the file name to an empty directory would instead give a relative path and put the
    // save in the working directory.
    path = directory.empty() ? fs::path{} : directory / kFileName;
    // LoadOrCreate fills only `sv`; until StartLoad has run, the working fields do not show the
    // loaded profile.
    LoadOrCreate();
    StartLoad();
}

void PlayerProfile::LoadOrCreate() {
    if (path.empty()) {
        Log::Error("PlayerProfile: no data directory; this run starts a new profile that cannot be saved");
        FirstCreateSave();
        return;
    }
    // Writes killed before their rename leave their temporaries behind.
    RemoveStaleTemporaries(path);
    std::error_code error;
    // Looks at the entry itself without following a link, so a link to a missing target counts as
    // present and is moved aside, not mistaken for a first run. A status query that fails for
    // another reason does not give not_found either and goes on to the checks below.
    const fs::file_status found = fs::symlink_status(path, error);
    if (found.type() == fs::file_type::not_found) {
        FirstCreateSave();
        return;
    }

    std::string why;
    // Each failed step sets `why` and falls out of the chain to MoveAside; only the last branch
    // returns. Variables declared in the conditions stay in scope in the later branches, which is
    // how the final one can still use `text` and `reading`.
    if (!FileExists(path)) {
        why = "'" + path.string() + "' is not a file";
    } else if (std::optional<std::string> text = ReadFile(path); !text) {
        why = "the save '" + path.string() + "' cannot be read";
    } else if (std::optional<SaveFile::Reading> reading = SaveFile::Read(*text, path.string()); !reading) {
        why = "the save '" + path.string() + "' is damaged";
    } else {
        // Each member falls back on its own, so one bad value does not cost the player the rest.
        // The conditional draws a random name only when it is needed, whereas value_or would
        // evaluate its argument every time.
        sv.name = reading->name ? *reading->name : FirstRunName();
        sv.language = reading->language ? *reading->language : FirstRunLanguage();
        sv.coins = reading->coins.value_or(kStartCoins);
        sv.diamonds = reading->diamonds.value_or(0);
        sv.accountLevel = reading->accountLevel.value_or(1);
        sv.currentAccountLevelExp = reading->currentAccountLevelExp.value_or(0);
        sv.equipmentHelmet = reading->equipmentHelmet.value_or(kStartHelmetId);
        sv.equipmentArmor = reading->equipmentArmor.value_or(kStartArmorId);
        sv.equipmentPants = reading->equipmentPants.value_or(kStartPantsId);
        sv.equipmentWeapons = reading->equipmentWeapons.value_or(kStartWeaponsId);
        sv.upgradeItemLvl = reading->upgradeItemLvl;
        sv.musicVolume = reading->musicVolume.value_or(1.0f);
        sv.effectsVolume = reading->effectsVolume.value_or(1.0f);
        if (!reading->repaired.empty()) {
            Log::Error("PlayerProfile: '" + path.string() + "' lacked or held unusable members (" +
                       Join(reading->repaired) +
                       "); they take their first-run values, everything else is kept");
            // Without a copy the original is all that holds what was unusable: it is not replaced now.
            if (CopyAside(path, *text)) WriteSave();
        }
        return;
    }
    // Must come before FirstCreateSave, whose write goes to the same path and would otherwise
    // replace the damaged save.
    MoveAside(path, why);
    // The pending battle experience was never in the damaged file: it stays
    // for the menu to credit to the new profile.
    FirstCreateSave(false);
}

// Sets `sv` alone and writes it; the working fields follow when Awake calls StartLoad.
void PlayerProfile::FirstCreateSave(bool resetPendingExp) {
    sv.language = FirstRunLanguage();
    sv.name = FirstRunName();
    sv.coins = kStartCoins;
    sv.diamonds = 0;
    sv.accountLevel = 1;
    sv.currentAccountLevelExp = 0;
    sv.equipmentHelmet = kStartHelmetId;
    sv.equipmentArmor = kStartArmorId;
    sv.equipmentPants = kStartPantsId;
    sv.equipmentWeapons = kStartWeaponsId;
    // Level 0 means not owned. The table is cleared first and then the four starting pieces are
    // raised to level 1, so that the outfit equipped above is also owned.
    sv.upgradeItemLvl.fill(0);
    for (int id : {kStartHelmetId, kStartArmorId, kStartPantsId, kStartWeaponsId}) {
        sv.upgradeItemLvl[static_cast<std::size_t>(id)] = 1;
    }
    sv.musicVolume = 1.0f;
    sv.effectsVolume = 1.0f;
    if (resetPendingExp) PlayerPrefs::SetInt(kPendingExpKey, 0);
    WriteSave();
}

// Item levels are not copied because ItemLvl reads them from `sv`. The experience threshold is not
// stored but derived, so it is computed last, once accountLevel is set.
void PlayerProfile::StartLoad() {
    name = sv.name;
    language = sv.language;
    coins = sv.coins;
    diamonds = sv.diamonds;
    accountLevel = sv.accountLevel;
    currentAccountLevelExp = sv.currentAccountLevelExp;
    equipmentHelmet = sv.equipmentHelmet;
    equipmentArmor = sv.equipmentArmor;
    equipmentPants = sv.equipmentPants;
    equipmentWeapons = sv.equipmentWeapons;
    musicVolume = sv.musicVolume;
    effectsVolume = sv.effectsVolume;
    UpdateMaxAccountLevelExp();
}

// Writes the whole of `sv`, not just the changed member, so a change whose write failed reaches
// the disk with the next write that succeeds.
bool PlayerProfile::WriteSave() {
    if (path.empty()) {
        Log::Error("PlayerProfile: the profile is not saved: no data directory");
        return false;
    }
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // If the directory could not be made, the write is not attempted. An existing directory is no
    // error, so this costs nothing special on later saves.
    if (error || !WriteFileAtomic(path, SaveFile::Write(sv))) {
        if (error)
            Log::Error("PlayerProfile: cannot create '" + path.parent_path().string() +
                       "': " + error.message());
        // A damaged save has been moved aside by now: there may be nothing to keep.
        Log::Error("PlayerProfile: the profile was not saved; '" + path.string() +
                   (FileExists(path) ? "' keeps its previous contents" : "' is not on disk") +
                   " and the next change writes everything again");
        return false;
    }
    return true;
}

// An id outside the table gives the same 0 as a piece not owned, and EquipmentItem answers level 0
// with its level-1 stats.
int PlayerProfile::ItemLvl(int itemId) const {
    if (!IsItemId(itemId)) {
        Log::Error("PlayerProfile: item id " + std::to_string(itemId) + " is outside 0.." +
                   std::to_string(kItemCount - 1) + "; it reads as not owned");
        return 0;
    }
    return sv.upgradeItemLvl[static_cast<std::size_t>(itemId)];
}

// `value` is a signed change, not a new balance: with 500 coins, -150 leaves 350. There is no
// floor at zero here, so a caller that spends has to compare with the balance first.
void PlayerProfile::CoinsUpdate(int value) {
    coins = SaturatingAdd(coins, value);
    sv.coins = coins;
    WriteSave();
}

void PlayerProfile::DiamondsUpdate(int value) {
    diamonds = SaturatingAdd(diamonds, value);
    sv.diamonds = diamonds;
    WriteSave();
}

void PlayerProfile::UpdateItemLvl(int itemId) {
    if (!IsItemId(itemId)) {
        Log::Error("PlayerProfile: UpdateItemLvl(" + std::to_string(itemId) + ") ignored: item ids are 0.." +
                   std::to_string(kItemCount - 1));
        return;
    }
    // A reference into `sv`, so the increment is already in what WriteSave stores. The step from 0
    // to 1 is what makes a piece owned.
    int& level = sv.upgradeItemLvl[static_cast<std::size_t>(itemId)];
    level = SaturatingAdd(level, 1);
    WriteSave();
}

// The caller puts the new id into equipmentHelmet first. Only this slot is copied to `sv`, so an
// unsaved change in another slot's working field stays out of the file.
void PlayerProfile::SaveEquipmentHelmet() {
    sv.equipmentHelmet = equipmentHelmet;
    WriteSave();
}

void PlayerProfile::SaveEquipmentArmor() {
    sv.equipmentArmor = equipmentArmor;
    WriteSave();
}

void PlayerProfile::SaveEquipmentPants() {
    sv.equipmentPants = equipmentPants;
    WriteSave();
}

void PlayerProfile::SaveEquipmentWeapons() {
    sv.equipmentWeapons = equipmentWeapons;
    WriteSave();
}

// Like the equipment savers, expects the working field to hold the new value already.
void PlayerProfile::SaveName() {
    sv.name = name;
    WriteSave();
}

// Takes the value as an argument and sets both copies; it is stored as given, without a range
// check.
void PlayerProfile::SaveMusicVolume(float value) {
    musicVolume = value;
    sv.musicVolume = value;
    WriteSave();
}

void PlayerProfile::SaveEffectsVolume(float value) {
    effectsVolume = value;
    sv.effectsVolume = value;
    WriteSave();
}

void PlayerProfile::ChangeLanguage(const std::string& _language) {
    language = _language;
    sv.language = _language;
    WriteSave();
}

// Writes `sv` as it stands and does not gather the working fields: a field changed without its own
// save method is not included.
void PlayerProfile::SaveGame() { WriteSave(); }

void PlayerProfile::UpdateMaxAccountLevelExp() {
    // Multiplied in 64 bits because the product can pass int's range: level 3 needs 150, while
    // level 42949673 would give 2147483650 and is held at INT_MAX.
    const long long threshold = static_cast<long long>(accountLevel) * 50;
    maxAccountLevelExp = threshold > INT_MAX   ? INT_MAX
                         : threshold < INT_MIN ? INT_MIN
                                               : static_cast<int>(threshold);
}

// Reaching the threshold exactly already raises the level. At level 1 the threshold is 50: with 30
// stored, a gain of 25 makes 55, which leaves 5 at level 2 and a new threshold of 100.
void PlayerProfile::AddCurrentAccountLevelExp(int exp) {
    currentAccountLevelExp = SaturatingAdd(currentAccountLevelExp, exp);
    if (currentAccountLevelExp < maxAccountLevelExp) {
        sv.currentAccountLevelExp = currentAccountLevelExp;
    } else {
        // Subtracts the threshold of the level just completed, so it has to precede
        // UpdateMaxAccountLevelExp. That call in turn precedes the display calls, so whatever they
        // read from the profile already belongs to the new level.
        currentAccountLevelExp -= maxAccountLevelExp;
        sv.currentAccountLevelExp = currentAccountLevelExp;
        accountLevel = SaturatingAdd(accountLevel, 1);
        sv.accountLevel = accountLevel;
        UpdateMaxAccountLevelExp();
        RefreshAccountLevelDisplay();
        OpenLevelUpWindow(accountLevel);
    }
    RefreshAccountExpDisplay();
    // One write at the end covers both branches and stores level and experience together.
    WriteSave();
}

// Rebuilds the stats from zero, so it can be called again after each change of outfit or item
// level without adding up twice. The four current item references have to be set beforehand.
void PlayerProfile::UpdatePlayerParam() {
    const std::shared_ptr<const EquipmentItem>* worn[] = {&currentHelmet, &currentArmor, &currentPants,
                                                          &currentWeapons};
    maxHp = damage = movementSpeed = attackSpeed = criticalChance = vampirism = chanceBleeding = chanceDodge =
        regeneration = 0.0f;
    std::string missing;
    // In the same order as `worn`, since one index serves both arrays.
    const char* slots[] = {"helmet", "armour", "trousers", "weapon"};
    for (std::size_t i = 0; i < std::size(worn); ++i) {
        const EquipmentItem* item = worn[i]->get();
        if (!item) {
            missing += (missing.empty() ? "" : ", ") + std::string(slots[i]);
            continue;
        }
        // Passes the level in, so this profile's table is used and not whichever profile
        // instance() returns. With startMaxHp 40, maxHpPerLvl 5 and level 3, the piece adds 40 + 5
        // × 2 = 50.
        maxHp += item->ReturnMaxHp(ItemLvl(item->itemId));
        damage += item->ReturnDamage(ItemLvl(item->itemId));
        movementSpeed += item->movementSpeed;
        attackSpeed += item->attackSpeed;
        criticalChance += item->criticalChance;
        vampirism += item->vampirism;
        chanceBleeding += item->chanceBleeding;
        chanceDodge += item->chanceDodge;
        regeneration += item->regeneration;
    }
    // Empty slots are gathered into one message; they add nothing, and the pieces that are present
    // still count.
    if (!missing.empty()) {
        Log::Error(
            "PlayerProfile: UpdatePlayerParam before the outfit was dressed from a catalogue; no piece for " +
            missing + " counts");
    }
}

// With no AccountDisplay around, this and the two calls below do nothing, so experience can be
// credited and saved without the menu.
void PlayerProfile::RefreshAccountLevelDisplay() {
    if (AccountDisplay* menu = AccountDisplay::instance()) menu->UpdateAccountLevel();
}

void PlayerProfile::RefreshAccountExpDisplay() {
    if (AccountDisplay* menu = AccountDisplay::instance()) menu->UpdateExpAccountLevel();
}

void PlayerProfile::OpenLevelUpWindow(int lvl) {
    if (AccountDisplay* menu = AccountDisplay::instance()) menu->PlayerLvlUp(lvl);
}

AccountDisplay::~AccountDisplay() = default;

}  // namespace qm
