// The save file, read as the game reads it at start.
//
// Properties: a text the reader accepts gives a save that writes and reads
// back unchanged, with nothing to repair; and at start, whatever the file
// held, the profile ends whole on disk, and a file that was rejected or
// repaired is kept aside byte for byte (nothing it rejects is changed or lost).

#include <string>

#include "FuzzSupport.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/PlayerPrefs.h"
#include "profile/PlayerProfile.h"
#include "profile/SaveFile.h"
#include "support/HeadlessWorld.h"

namespace qm::fuzz {
namespace {

// The save a reading gives, with the first-run value where a member was unusable.
PlayerProfile::Save FromReading(const SaveFile::Reading& r) {
    PlayerProfile::Save save;
    save.name = r.name.value_or("Player_1000");
    save.language = r.language.value_or("EN");
    save.coins = r.coins.value_or(PlayerProfile::kStartCoins);
    save.diamonds = r.diamonds.value_or(0);
    save.accountLevel = r.accountLevel.value_or(1);
    save.currentAccountLevelExp = r.currentAccountLevelExp.value_or(0);
    save.equipmentHelmet = r.equipmentHelmet.value_or(PlayerProfile::kStartHelmetId);
    save.equipmentArmor = r.equipmentArmor.value_or(PlayerProfile::kStartArmorId);
    save.equipmentPants = r.equipmentPants.value_or(PlayerProfile::kStartPantsId);
    save.equipmentWeapons = r.equipmentWeapons.value_or(PlayerProfile::kStartWeaponsId);
    save.upgradeItemLvl = r.upgradeItemLvl;
    save.musicVolume = r.musicVolume.value_or(1.0f);
    save.effectsVolume = r.effectsVolume.value_or(1.0f);
    return save;
}

std::vector<std::string> Aside(const std::filesystem::path& folder) {
    std::vector<std::string> aside;
    for (const std::string& name : Listing(folder)) {
        if (name.rfind(std::string(PlayerProfile::kFileName) + ".corrupt-", 0) == 0) aside.push_back(name);
    }
    return aside;
}

void StartWith(std::string_view text, const std::optional<SaveFile::Reading>& reading) {
    const std::filesystem::path data = Scratch::Fresh("save");
    const std::filesystem::path file = data / PlayerProfile::kFileName;
    QM_FUZZ_CHECK(WriteFileAtomic(file, text));
    DataDirectory::SetOverride(data);
    PlayerPrefs::Unload();
    {
        testing::HeadlessWorld world;
        PlayerProfile* profile = world.Create("PlayerProfile")->AddComponent<PlayerProfile>();
        const std::optional<std::string> onDisk = ReadFile(file);
        QM_FUZZ_CHECK(onDisk.has_value());
        const std::optional<SaveFile::Reading> written = SaveFile::Read(*onDisk, "on disk");
        QM_FUZZ_CHECK(written && written->repaired.empty());
        if (!reading || !reading->repaired.empty()) {
            QM_FUZZ_CHECK(FromReading(*written) == profile->sv);
            const std::vector<std::string> aside = Aside(data);
            QM_FUZZ_CHECK(aside.size() == 1);
            QM_FUZZ_CHECK(ReadFile(data / aside[0]) == std::string(text));
        } else {
            QM_FUZZ_CHECK(*onDisk == text);  // a whole save is read, never rewritten at start
            QM_FUZZ_CHECK(Aside(data).empty());
            QM_FUZZ_CHECK(profile->sv == FromReading(*reading));
        }
        for (const std::string& name : Listing(data)) QM_FUZZ_CHECK(name.find(".tmp-") == std::string::npos);
    }
    DataDirectory::SetOverride({});
    PlayerPrefs::Unload();
}

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const std::string_view text = fuzz::Text(data, size);
    const std::optional<SaveFile::Reading> reading = SaveFile::Read(text, "fuzz");
    if (reading) {
        const PlayerProfile::Save save = fuzz::FromReading(*reading);
        const std::string written = SaveFile::Write(save);
        const std::optional<SaveFile::Reading> again = SaveFile::Read(written, "written");
        QM_FUZZ_CHECK(again && again->repaired.empty());
        QM_FUZZ_CHECK(fuzz::FromReading(*again) == save);
        QM_FUZZ_CHECK(SaveFile::Write(fuzz::FromReading(*again)) == written);
    }
    fuzz::StartWith(text, reading);
    return 0;
}
