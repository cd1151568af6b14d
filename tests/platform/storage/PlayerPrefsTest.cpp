/*
 * Checks PlayerPrefs as a store that keeps its values in memory and rewrites its JSON file on each
 * change. Tests change values through the static calls, look at the raw file with OnDisk, and call
 * Unload to stand for a restart, after which the next access reads the file again. Other tests
 * plant a file with PutFile and see what the store makes of it, or make writes fail through the
 * hook or a blocked folder. The file's place comes from DataDirectory, so both must be reset
 * together between tests.
 */
#include "platform/storage/PlayerPrefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "StorageTestSupport.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"

namespace qm {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        UseDataDirectory(temp.Path() / "data");  // not created yet: the first write must make it
    }
    // The loaded values outlive the test object, so they are dropped along with the hook and the
    // override; otherwise the next test could start with them.
    void TearDown() override {
        testing::SetAtomicWriteHook({});
        DataDirectory::SetOverride({});
        PlayerPrefs::Unload();
    }

    // Unloads last, so that the next access reads from the new folder and not from values already
    // in memory.
    void UseDataDirectory(const std::filesystem::path& directory) {
        data = directory;
        file = directory / PlayerPrefs::kFileName;
        DataDirectory::SetOverride(directory);
        PlayerPrefs::Unload();
    }

    /// The file as a later run would read it.
    std::string OnDisk() const { return ReadFile(file).value_or("(no file)"); }

    // Writes behind the store's back, so the store must forget what it holds before it can see
    // these contents. The folder is made first because WriteFileAtomic fails when it is missing.
    void PutFile(std::string_view contents) {
        std::filesystem::create_directories(data);
        ASSERT_TRUE(WriteFileAtomic(file, contents));
        PlayerPrefs::Unload();
    }

    test::ScopedTempDir temp;
    std::filesystem::path data;
    std::filesystem::path file;
};

TEST_F(PlayerPrefsTest, AbsentKeysGiveDefaultsAndWriteNothing) {
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("volume", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("language"), "");
    EXPECT_EQ(PlayerPrefs::GetString("language", "en"), "en");
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    EXPECT_FALSE(std::filesystem::exists(data)) << "reading must not create the data directory";
}

// A text that looks like a number is not converted: "5" read as an integer gives the default.
// Setting the key again replaces both value and kind.
TEST_F(PlayerPrefsTest, IntegersAndTextsAreSeparateKinds) {
    PlayerPrefs::SetString("k", "5");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "5");

    PlayerPrefs::SetInt("k", 5);
    EXPECT_EQ(PlayerPrefs::GetString("k", "default"), "default");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
}

// Each change is on disk before the call returns: nothing waits for Save().
TEST_F(PlayerPrefsTest, EveryChangeIsWrittenAtOnce) {
    // The two ends of the int range must come through unchanged. The file is compared as exact
    // text, which also fixes the order of keys: as first set, with a deletion leaving the rest in
    // place.
    PlayerPrefs::SetInt("min", INT_MIN);
    EXPECT_EQ(OnDisk(), R"({"min":-2147483648})");
    PlayerPrefs::SetInt("max", INT_MAX);
    PlayerPrefs::SetString("name", "Волк \"7\"");
    EXPECT_EQ(OnDisk(), R"({"min":-2147483648,"max":2147483647,"name":"Волк \"7\""})");
    PlayerPrefs::DeleteKey("min");
    EXPECT_EQ(OnDisk(), R"({"max":2147483647,"name":"Волк \"7\""})");

    PlayerPrefs::Unload();  // a restart
    EXPECT_FALSE(PlayerPrefs::HasKey("min"));
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Волк \"7\"");

    PlayerPrefs::DeleteAll();
    EXPECT_EQ(OnDisk(), "{}");
    PlayerPrefs::Unload();
    EXPECT_FALSE(PlayerPrefs::HasKey("max"));
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideAndStoreStartsEmpty) {
    // The array and the quoted text are valid JSON, but the store needs an object at the top, so
    // they are treated like the truncated, empty and unreadable contents.
    const std::string cases[] = {"{\"volume\": 3", "[1, 2]", "", "\"text\"", "\xff\xfe{}"};
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(damaged);
        std::filesystem::remove_all(data);
        Log::Clear();
        PutFile(damaged);

        // This first access triggers the load, and with it the renaming of the damaged file.
        EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
        EXPECT_TRUE(Log::Contains(file.string()));
        const std::vector<std::string> names = test::FolderListing(data);
        // One entry means that no fresh Preferences.json is written yet; it appears with the first
        // change below.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_THAT(names[0], ::testing::StartsWith("Preferences.json.corrupt-"));
        EXPECT_EQ(ReadFile(data / names[0]), damaged) << "the damaged file is kept as it was";

        PlayerPrefs::SetInt("volume", 4);
        EXPECT_EQ(OnDisk(), R"({"volume":4})");
    }
}

// A value nested a hundred thousand levels deep parses, but writing the store
// back would recurse through every level and overflow the stack.
TEST_F(PlayerPrefsTest, ADeeplyNestedFileIsSetAsideLikeAnyDamagedOne) {
    // The brackets are balanced, so only the depth, not the syntax, can make the store reject this
    // file.
    constexpr int kDepth = 100000;
    const std::string deep = "{\"volume\":" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    PutFile(deep);

    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    EXPECT_TRUE(Log::Contains("nested deeper than"));
    const std::vector<std::string> names = test::FolderListing(data);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_THAT(names[0], ::testing::StartsWith("Preferences.json.corrupt-"));
    EXPECT_EQ(ReadFile(data / names[0]), deep);

    PlayerPrefs::SetInt("volume", 4);
    EXPECT_EQ(OnDisk(), R"({"volume":4})");
}

TEST_F(PlayerPrefsTest, ValuesOfOtherKindsReadAsDefaultsAndSurviveWrites) {
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits, and 2.5 would become 2 if
    // truncated; both must give the caller's default instead.
    PutFile(R"({"huge":4294967296,"fraction":2.5,"flag":true,"negative":-3})");
    EXPECT_EQ(PlayerPrefs::GetInt("huge", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("fraction", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("flag", "d"), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey("flag"));
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -3);

    // One change rewrites the whole file, so values that the getters cannot return must still be
    // carried over as they were.
    PlayerPrefs::SetInt("new", 1);
    EXPECT_EQ(OnDisk(), R"({"huge":4294967296,"fraction":2.5,"flag":true,"negative":-3,"new":1})");
}

TEST_F(PlayerPrefsTest, ChangingTheDataDirectoryReloads) {
    const std::filesystem::path first = temp.Path() / "first";
    const std::filesystem::path second = temp.Path() / "second";
    DataDirectory::SetOverride(first);
    // Written into the first folder at once, which is why the value 3 can be found there again
    // after the switch to the second folder and back.
    PlayerPrefs::SetInt("level", 3);

    DataDirectory::SetOverride(second);  // no Unload: the store must notice by itself
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetInt("level", 9);

    DataDirectory::SetOverride(first);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
}

TEST_F(PlayerPrefsTest, FailedWriteKeepsValueForThisRunAndOldFileOnDisk) {
    PlayerPrefs::SetInt("coins", 1);
    // From here on writes fail before the rename, so memory holds 2 while the file keeps 1.
    testing::SetAtomicWriteHook([](const std::filesystem::path&) { return false; });
    PlayerPrefs::SetInt("coins", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
    EXPECT_EQ(OnDisk(), R"({"coins":1})");
    EXPECT_TRUE(Log::Contains(file.string()));

    testing::SetAtomicWriteHook({});
    // Setting another key also brings the missed coins value to disk, because the file is written
    // from all values in memory.
    PlayerPrefs::SetString("next", "x");
    EXPECT_EQ(OnDisk(), R"({"coins":2,"next":"x"})") << "the next change writes everything";
}

TEST_F(PlayerPrefsTest, UnusableDataDirectoryIsLoggedAndValuesStillHold) {
    // A regular file stands where the data folder should be, so the folder cannot be created and
    // the change stays in memory only.
    ASSERT_TRUE(WriteFileAtomic(temp.Path() / "blocker", "a file, not a folder"));
    UseDataDirectory(temp.Path() / "blocker");
    PlayerPrefs::SetInt("coins", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    EXPECT_TRUE(Log::Contains("PlayerPrefs: the preferences are not saved"));
}

}  // namespace
}  // namespace qm
