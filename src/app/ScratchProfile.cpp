/*
 * Gives a run a throwaway data folder, so that the player's own save and preferences stay
 * untouched. A profile is made from given texts or from an outfit chosen for an account level, and
 * both ways end in WithFiles, which creates and fills the folder. Use() then points the
 * process-wide data directory at it. The object owns the folder: moving passes that on, and
 * destruction undoes the redirection and deletes the folder.
 */
#include "app/ScratchProfile.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/PlayerPrefs.h"
#include "profile/EquipmentCatalogue.h"
#include "profile/EquipmentType.h"
#include "profile/PlayerProfile.h"
#include "profile/SaveFile.h"

namespace qm {
namespace fs = std::filesystem;

namespace {

// The strongest piece of `part` an account of `level` may buy: the highest
// lock level not above it, the later id on a tie; the first piece when the
// level unlocks none.
int BestUnlocked(EquipmentType::EquipmentPart part, int level) {
    const EquipmentList pieces = EquipmentCatalogue::LoadPart(part);
    if (pieces.empty()) return -1;
    const EquipmentItem* best = nullptr;
    // With lock levels 1, 3, 3 and 7 and an account level of 5, `best` goes from the 1 to the
    // first 3, then to the second 3 because of the >=, and the 7 is skipped. The pointer borrows
    // from `pieces`, so just the id leaves the function; -1 stands for an empty list and is
    // refused by the caller.
    for (const auto& piece : pieces) {
        if (piece->lockId > level) continue;
        if (!best || piece->lockId >= best->lockId) best = piece.get();
    }
    return best ? best->itemId : pieces.front()->itemId;
}

}  // namespace

// A non-empty TMPDIR wins, then the memory-backed /dev/shm where it exists, then the system's
// temporary folder.
fs::path ScratchProfile::Base() {
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) return tmp;
    std::error_code error;
    if (fs::is_directory("/dev/shm", error)) return "/dev/shm";
    return fs::temp_directory_path(error);
}

std::optional<ScratchProfile> ScratchProfile::Make(std::string& error) {
    std::string pattern = (Base() / "quillmarsh-scratch-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy;
    // `pattern` stays intact for the error message.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error = "cannot make a scratch data folder like '" + pattern + "'";
        return std::nullopt;
    }
    ScratchProfile made;
    made.folder_ = name.data();
    return made;
}

std::optional<ScratchProfile> ScratchProfile::WithFiles(const std::string& saveText,
                                                        const std::string& prefsText, std::string& error) {
    std::optional<ScratchProfile> made = Make(error);
    if (!made) return std::nullopt;
    made->saveText_ = saveText;
    const std::array<std::pair<const char*, const std::string*>, 2> files{
        {{PlayerProfile::kFileName, &saveText}, {PlayerPrefs::kFileName, &prefsText}}};
    for (const auto& [file, text] : files) {
        // An empty text stands for "no such file", so the game starts as if it had never been
        // saved.
        if (text->empty()) continue;
        if (!WriteFileAtomic(made->folder_ / file, *text)) {
            error = "cannot write '" + (made->folder_ / file).string() + "'";
            // Returning here destroys `made`, which removes the folder and whatever was already
            // written to it.
            return std::nullopt;
        }
    }
    return made;
}

std::optional<ScratchProfile> ScratchProfile::ForAccountLevel(int accountLevel, std::string& error) {
    // Built whole rather than member by member: g++ 12 takes short strings
    // assigned into a fresh record for uninitialised reads.
    PlayerProfile::Save save{std::string("Autopilot"), std::string("EN")};
    save.accountLevel = std::clamp(accountLevel, 1, SaveFile::kMaxAccountLevel);
    // The order helmet, armour, trousers, weapon must match the assignments by index below.
    const int ids[] = {BestUnlocked(EquipmentType::EquipmentPart::helmet, save.accountLevel),
                       BestUnlocked(EquipmentType::EquipmentPart::armor, save.accountLevel),
                       BestUnlocked(EquipmentType::EquipmentPart::pants, save.accountLevel),
                       BestUnlocked(EquipmentType::EquipmentPart::weapons, save.accountLevel)};
    for (int id : ids) {
        // The ids index `upgradeItemLvl` further down, so one outside 0 to kItemCount - 1 has to
        // stop here; this also catches the -1 of an empty part.
        if (id < 0 || id >= PlayerProfile::kItemCount) {
            error = "the item catalogue lacks a part; no outfit for the scratch profile";
            return std::nullopt;
        }
    }
    save.equipmentHelmet = ids[0];
    save.equipmentArmor = ids[1];
    save.equipmentPants = ids[2];
    save.equipmentWeapons = ids[3];
    for (int id = 0; id < PlayerProfile::kItemCount; ++id)
        save.upgradeItemLvl[static_cast<std::size_t>(id)] = SaveFile::FirstRunItemLvl(id);
    // Must follow the loop that gives the items their first-run levels, or that loop would
    // overwrite the outfit's level 1.
    for (int id : ids) save.upgradeItemLvl[static_cast<std::size_t>(id)] = 1;
    return WithFiles(SaveFile::Write(save), "", error);
}

ScratchProfile::ScratchProfile(ScratchProfile&& other) noexcept
    : folder_(std::move(other.folder_)), saveText_(std::move(other.saveText_)), inUse_(other.inUse_) {
    // A moved-from path has no guaranteed value, so it is cleared by hand: an empty folder and a
    // false `inUse_` make the other object's destructor do nothing.
    other.folder_.clear();
    other.inUse_ = false;
}

ScratchProfile::~ScratchProfile() {
    // The redirection is undone before the folder goes, so the data directory does not point at a
    // deleted place. Errors while deleting are swallowed, as a destructor must not throw.
    if (inUse_) {
        PlayerPrefs::Unload();
        DataDirectory::SetOverride({});
    }
    if (folder_.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

// Preferences are unloaded after the switch so that those of the former folder are not carried
// over. No earlier override is remembered: the destructor sets an empty one.
void ScratchProfile::Use() {
    DataDirectory::SetOverride(folder_);
    PlayerPrefs::Unload();
    inUse_ = true;
}

}  // namespace qm
