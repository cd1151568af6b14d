#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/PlayerPrefs.h"
#include "profile/PlayerProfile.h"
#include "support/HeadlessWorld.h"
#include "support/TestFiles.h"

namespace qm::test {

/// A headless world whose data directory is a fresh temporary folder, with a
/// way to quit and start the game again over the same folder.
class ProfileTest : public ::testing::Test {
public:  // open to the case tables' lambdas
    ProfileTest() {
        data = temp.Path() / "data";  // not created yet: the first write must make it
        file = data / PlayerProfile::kFileName;
        DataDirectory::SetOverride(data);
        PlayerPrefs::Unload();
        world.emplace();
    }
    ~ProfileTest() override {
        testing::SetAtomicWriteHook({});
        world.reset();
        DataDirectory::SetOverride({});
        PlayerPrefs::Unload();
    }

    /// The profile as the boot scene makes it.
    PlayerProfile* CreateProfile() { return world->Create("PlayerProfile")->AddComponent<PlayerProfile>(); }

    /// Ends the run and starts a new one: a new engine, preferences read afresh.
    PlayerProfile* Restart() {
        world.reset();
        PlayerPrefs::Unload();
        world.emplace();
        return CreateProfile();
    }

    std::string OnDisk() const { return ReadFile(file).value_or("(no file)"); }

    void PutSave(std::string_view contents) {
        std::filesystem::create_directories(data);
        ASSERT_TRUE(WriteFileAtomic(file, contents));
    }

    /// Names in the data directory other than the save and the preferences.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
            const std::string name = entry.path().filename().string();
            if (name != PlayerProfile::kFileName && name != PlayerPrefs::kFileName) names.push_back(name);
        }
        return names;
    }

    ScopedTempDir temp;
    std::filesystem::path data;
    std::filesystem::path file;
    std::optional<qm::testing::HeadlessWorld> world;
};

}  // namespace qm::test
