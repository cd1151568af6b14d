// The data folders of the battles the game plays by itself.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/ScratchProfile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"
#include "profile/EquipmentCatalogue.h"
#include "profile/SaveFile.h"
#include "scenes/FighterTemplates.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. On
// a missing or unreadable save the failure is recorded and an empty reading goes back to the
// caller.
SaveFile::Reading SaveIn(const ScratchProfile& profile) {
    const std::optional<std::string> text = ReadFile(profile.folder() / PlayerProfile::kFileName);
    EXPECT_TRUE(text);
    std::optional<SaveFile::Reading> reading = SaveFile::Read(text.value_or(""), "scratch save");
    EXPECT_TRUE(reading);
    return reading.value_or(SaveFile::Reading{});
}

// The profile lives in an inner block so that its end can be observed. The two paths are declared
// outside it because they are compared after the profile is gone.
TEST(ScratchProfileTest, AFirstAccountWearsTheStartingOutfitInAFolderOfItsOwn) {
    const fs::path before = DataDirectory::Path();
    fs::path folder;
    {
        std::string error;
        std::optional<ScratchProfile> profile = ScratchProfile::ForAccountLevel(1, error);
        ASSERT_TRUE(profile) << error;
        folder = profile->folder();
        // The data directory is expected to point at the folder from here on. The other tests
        // never call this and reach their files through folder() instead.
        profile->Use();
        EXPECT_EQ(DataDirectory::Path(), folder);
        const SaveFile::Reading save = SaveIn(*profile);
        EXPECT_EQ(save.accountLevel, 1);
        EXPECT_EQ((OutfitIds{*save.equipmentHelmet, *save.equipmentArmor, *save.equipmentPants,
                             *save.equipmentWeapons}),
                  kStartingOutfit);
        // The upgrade levels are indexed by item id, not by body part.
        for (int id : kStartingOutfit) EXPECT_EQ(save.upgradeItemLvl[static_cast<std::size_t>(id)], 1);
    }
    EXPECT_FALSE(fs::exists(folder)) << "the folder goes with the profile";
    EXPECT_EQ(DataDirectory::Path(), before) << "and the game's own data folder is back";
}

TEST(ScratchProfileTest, AHigherAccountWearsTheStrongestPieceItHasUnlocked) {
    for (int level : {4, 10, 27}) {
        SCOPED_TRACE("account level " + std::to_string(level));
        std::string error;
        std::optional<ScratchProfile> profile = ScratchProfile::ForAccountLevel(level, error);
        ASSERT_TRUE(profile) << error;
        const SaveFile::Reading save = SaveIn(*profile);
        // Must stand in the same order as EquipmentType::kParts, since the loop pairs the two by
        // index.
        const int worn[] = {*save.equipmentHelmet, *save.equipmentArmor, *save.equipmentPants,
                            *save.equipmentWeapons};
        for (std::size_t p = 0; p < EquipmentType::kParts.size(); ++p) {
            // Pieces are compared by the level that unlocks them, so any piece sharing the best
            // lock would pass. With locks 1, 8 and 12 at account level 10, bestLock ends at 8 and
            // the worn piece must have lock 8. A worn id that is not in the catalogue leaves
            // wornLock at -1, which fails as soon as one piece is unlocked.
            int wornLock = -1;
            int bestLock = -1;
            for (const auto& piece : EquipmentCatalogue::LoadPart(EquipmentType::kParts[p])) {
                if (piece->itemId == worn[p]) wornLock = piece->lockId;
                if (piece->lockId <= level) bestLock = std::max(bestLock, piece->lockId);
            }
            EXPECT_EQ(wornLock, bestLock) << EquipmentType::kNames[p];
            EXPECT_EQ(save.upgradeItemLvl[static_cast<std::size_t>(worn[p])], 1);
        }
    }
}

TEST(ScratchProfileTest, AReplaysFilesAreWrittenAsGiven) {
    std::string error;
    std::optional<ScratchProfile> profile =
        ScratchProfile::WithFiles("{\"name\":\"x\"}", "{\"PlayerExp\":5}", error);
    ASSERT_TRUE(profile) << error;
    EXPECT_EQ(ReadFile(profile->folder() / "Quillmarsh.json"), "{\"name\":\"x\"}");
    EXPECT_EQ(ReadFile(profile->folder() / "Preferences.json"), "{\"PlayerExp\":5}");
    std::optional<ScratchProfile> empty = ScratchProfile::WithFiles("", "", error);
    ASSERT_TRUE(empty);
    // An empty text must leave no file at all, not an empty one.
    EXPECT_TRUE(fs::is_empty(empty->folder())) << "a first run starts from nothing";
}

}  // namespace
}  // namespace qm
