// The model generator: a file for every piece the items name, the same bytes
// on every run, and a clear failure for a piece it has no design for.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef QM_MAKE_MODELS
#error "QM_MAKE_MODELS must name the generator"
#endif

namespace qm {
namespace {

namespace fs = std::filesystem;

// Runs the model generator as a separate process over a made-up content folder and checks the
// files it leaves. The fixture writes item descriptions under Item, and the generator puts its
// models under Models in the same folder. A second run on a copy of the items gives output to
// compare byte for byte, while a piece or folder it cannot handle must show as a non-zero exit
// code.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qm_models_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Item(dir, "Helmet", 20, "Helmet_WoolHood", "normal");
        Item(dir, "Weapons", 73, "Weapon_MarshKingsBlade", "legendary");
        // Shares its model with item 73, so the two must yield one file, and it must carry the
        // legendary look although this rare item has the higher id.
        Item(dir, "Weapons", 74, "Weapon_MarshKingsBlade", "rare");  // the rarest naming wins
    }
    void TearDown() override { fs::remove_all(dir); }

    // Values are written into the JSON unescaped, so callers must pass names without quotes or
    // backslashes.
    static void Item(const fs::path& content, const std::string& part, int id, const std::string& model,
                     const std::string& rarity) {
        fs::create_directories(content / "Item" / part);
        std::ofstream(content / "Item" / part / (std::to_string(id) + ".json"))
            << R"({"itemId": )" << id << R"(, "rarityType": ")" << rarity << R"(", "equipmentModel": ")"
            << model << R"("})";
    }
    static int Make(const fs::path& content) {
        const std::string command =
            std::string("'") + QM_MAKE_MODELS + "' '" + content.string() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir;
};

TEST_F(ModelsTest, TheBodyAndEveryNamedPieceTheSameBytesOnEveryRun) {
    ASSERT_EQ(Make(dir), 0);
    const fs::path again = dir / "again";
    fs::create_directories(again);
    // Only the items are copied, so the second run has to build its own Models folder instead of
    // finding the first one's files.
    fs::copy(dir / "Item", again / "Item", fs::copy_options::recursive);
    ASSERT_EQ(Make(again), 0);
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "Models")) {
        if (entry.is_directory()) continue;
        // Props stay out of the count but still go through the byte comparison below.
        if (entry.path().parent_path().filename() != "Props") ++files;
        const std::string bytes = ReadFile(entry.path());
        ASSERT_GT(bytes.size(), 20u) << entry.path();
        EXPECT_EQ(bytes.substr(0, 4), "glTF") << entry.path();
        // A file the second run did not write reads as an empty string, and that differs from
        // these bytes, already known to be longer than 20.
        EXPECT_EQ(bytes, ReadFile(again / fs::relative(entry.path(), dir))) << entry.path();
    }
    EXPECT_EQ(files, 3u) << "Fighter.glb and the two named pieces";
    EXPECT_TRUE(fs::exists(dir / "Models" / "Props" / "Brazier.glb")) << "the arena's props come along";
    EXPECT_TRUE(fs::exists(dir / "Models" / "Fighter.glb"));
    // A raw search works because a binary glTF file keeps its JSON part as plain text.
    EXPECT_NE(ReadFile(dir / "Models" / "Weapon_MarshKingsBlade.glb").find("legendary_Glow"),
              std::string::npos);
}

TEST_F(ModelsTest, APieceWithoutADesignFailsAndNamesIt) {
    Item(dir, "Armor", 9, "Armor_NoSuchThing", "epic");
    const std::string command =
        std::string("'") + QM_MAKE_MODELS + "' '" + dir.string() + "' 2>&1 >/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(output.find("Armor_NoSuchThing"), std::string::npos) << output;
}

// Folders cannot be created under /proc even by root, so this holds whatever user runs the tests.
TEST_F(ModelsTest, AnUnwritableFolderFails) { EXPECT_NE(Make("/proc/qm-no-such-folder"), 0); }

}  // namespace
}  // namespace qm
