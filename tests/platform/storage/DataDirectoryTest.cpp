/*
 * Checks where DataDirectory places the game's data and whether it can create that folder. An
 * override set by the caller comes before the environment, which comes before the password
 * database. The override outlives a test, so the fixture clears it on both sides, while ScopedEnv
 * holds the environment variables for the length of a scope.
 */
#include "platform/storage/DataDirectory.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>

#include "StorageTestSupport.h"
#include "platform/core/Log.h"

namespace qm {
namespace {

using test::ScopedEnv;

class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        DataDirectory::SetOverride({});
    }
    void TearDown() override { DataDirectory::SetOverride({}); }
};

struct EnvCase {
    // nullopt leaves the variable unset, which is a different case from setting it to an empty
    // string; both fall through to the next source.
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;  ///< "<pw>" stands for the password database's home folder
};

TEST_F(DataDirectoryTest, FollowsXdgThenHomeThenPasswordDatabase) {
    // Copied into a string at once, because getpwuid returns storage that a later call may
    // overwrite.
    const std::string passwordHome = getpwuid(getuid())->pw_dir;
    const EnvCase cases[] = {
        {"/x/data", "/h", "/x/data/quillmarsh"},
        {"", "/h", "/h/.local/share/quillmarsh"},
        {std::nullopt, "/h", "/h/.local/share/quillmarsh"},
        {"relative/data", "/h", "/h/.local/share/quillmarsh"},  // relative XDG paths are invalid
        {std::nullopt, std::nullopt, "<pw>/.local/share/quillmarsh"},
        {std::nullopt, "", "<pw>/.local/share/quillmarsh"},
    };
    for (const EnvCase& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        std::string expected = c.expected;
        // Swaps the four-character marker for the real home: "<pw>/.local/share/quillmarsh" keeps
        // everything from the slash on.
        if (expected.rfind("<pw>", 0) == 0) expected = passwordHome + expected.substr(4);
        EXPECT_EQ(DataDirectory::Path(), std::filesystem::path(expected))
            << "XDG_DATA_HOME=" << c.xdgDataHome.value_or("(unset)")
            << " HOME=" << c.home.value_or("(unset)");
    }
}

TEST_F(DataDirectoryTest, OverrideWinsIsMadeAbsoluteAndEmptyClearsIt) {
    ScopedEnv xdg("XDG_DATA_HOME", "/x/data");
    // An override is the data folder itself, so no "quillmarsh" is appended to it.
    DataDirectory::SetOverride("/saves/here");
    EXPECT_EQ(DataDirectory::Path(), std::filesystem::path("/saves/here"));

    DataDirectory::SetOverride("relative/saves");
    EXPECT_EQ(DataDirectory::Path(), std::filesystem::current_path() / "relative/saves");

    DataDirectory::SetOverride({});
    EXPECT_EQ(DataDirectory::Path(), std::filesystem::path("/x/data/quillmarsh"));
}

TEST_F(DataDirectoryTest, EnsureCreatesNestedFoldersAndReportsABlockedPath) {
    test::ScopedTempDir temp;
    DataDirectory::SetOverride(temp.Path() / "a" / "b");
    EXPECT_TRUE(DataDirectory::Ensure());
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "a" / "b"));
    EXPECT_TRUE(DataDirectory::Ensure()) << "an existing folder is fine";

    // A regular file blocks the path in two ways: as the folder itself, and as the parent of one.
    // Both failures name a path that contains this one, hence the count of 2 below.
    std::ofstream(temp.Path() / "file") << "x";
    DataDirectory::SetOverride(temp.Path() / "file");
    EXPECT_FALSE(DataDirectory::Ensure());
    DataDirectory::SetOverride(temp.Path() / "file" / "below");
    EXPECT_FALSE(DataDirectory::Ensure());
    EXPECT_EQ(Log::Count((temp.Path() / "file").string()), 2);
}

}  // namespace
}  // namespace qm
