// The content generator: atlases the interface can index and clips the mixer can play.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/render/Bitmap.h"

#ifndef QM_MAKE_ASSETS
#error "QM_MAKE_ASSETS must name the generator"
#endif

namespace qm {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that pictures and sounds compare byte for byte. A file that cannot be opened
// gives an empty string and no error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The generator runs once for a suite (it draws every picture anew, about a
// second), into a folder whose catalogue holds one made-up piece.
class AssetsTest : public ::testing::Test {
protected:
    // The process number in the folder's name keeps test processes that run side by side apart.
    // The result of the run is stored and not checked here; SetUp() checks it for each test.
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("qm_assets_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Item" / "Helmet");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the generator reads it.
        std::ofstream(dir / "Item" / "Helmet" / "1.json")
            << R"({"itemId": 1, "spriteItem": "item_helmet_test_cap"})";
        made = Make(dir);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    // A fatal failure in SetUp() keeps the test body from running, so a failed generator gives one
    // clear message per test and not a trail of missing files.
    void SetUp() override { ASSERT_EQ(made, 0); }
    // Returns the generator's exit code, or -1 if it did not exit normally, such as when a signal
    // ended it. The quotes keep a path with spaces in one piece, and only standard output is
    // dropped, so error messages still appear.
    static int Make(const fs::path& content) {
        const std::string command =
            std::string("'") + QM_MAKE_ASSETS + "' '" + content.string() + "' >/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static inline fs::path dir;
    // Starts at a failing value, so the tests cannot pass unless the generator has run.
    static inline int made = -1;
};

// The list names the least an atlas must hold; further sprites in it are no failure.
struct AtlasCase {
    const char* atlas;
    std::vector<std::string> mustHave;
};

// Counts as a suite of its own for GoogleTest, so the shared set-up runs the generator once more
// for it.
class AtlasIndexTest : public AssetsTest, public ::testing::WithParamInterface<AtlasCase> {};

TEST_P(AtlasIndexTest, IndexMatchesItsPictureAndNamesWhatTheGameAsksFor) {
    const AtlasCase& c = GetParam();
    // The index itself names its picture, so the test follows that name just as a reader of the
    // atlas would.
    const auto index = nlohmann::json::parse(ReadFile(dir / "UI" / (std::string(c.atlas) + ".json")));
    const auto picture = ReadPng((dir / "UI" / index.at("image").get<std::string>()).string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, index.at("width").get<int>());
    EXPECT_EQ(picture->height, index.at("height").get<int>());
    std::set<std::string> names;
    std::vector<std::array<int, 4>> boxes;
    for (const auto& sprite : index.at("sprites")) {
        const std::string name = sprite.at("name");
        EXPECT_TRUE(names.insert(name).second) << "repeated " << name;
        const std::array<int, 4> box = {sprite.at("x"), sprite.at("y"), sprite.at("width"),
                                        sprite.at("height")};
        EXPECT_GE(box[0], 0);
        EXPECT_GE(box[1], 0);
        EXPECT_LE(box[0] + box[2], picture->width) << name;
        EXPECT_LE(box[1] + box[3], picture->height) << name;
        for (const auto& other : boxes) {
            // Two boxes overlap only if they do so on both axes. The comparisons are strict, so
            // neighbours may touch: a box at x 0 with width 10 and one at x 10 pass, because 10 <
            // 10 is false.
            const bool overlap = box[0] < other[0] + other[2] && other[0] < box[0] + box[2] &&
                                 box[1] < other[1] + other[3] && other[1] < box[1] + box[3];
            EXPECT_FALSE(overlap) << name;
        }
        boxes.push_back(box);
        // Something is drawn in every sprite.
        int ink = 0;
        // Counts the pixels that are more than half opaque; a single one is enough.
        for (int y = box[1]; y < box[1] + box[3]; ++y)
            for (int x = box[0]; x < box[0] + box[2]; ++x) ink += picture->GetPixel(x, y).a > 0.5f;
        EXPECT_GT(ink, 0) << name;
        // Borders are optional. Where they exist, opposite ones together may not exceed the
        // sprite's size, or its left and right or top and bottom edges would run into each other.
        if (sprite.contains("border")) {
            const auto& b = sprite.at("border");
            EXPECT_LE(b.at("left").get<int>() + b.at("right").get<int>(), box[2]) << name;
            EXPECT_LE(b.at("top").get<int>() + b.at("bottom").get<int>(), box[3]) << name;
        }
    }
    for (const std::string& name : c.mustHave) EXPECT_TRUE(names.count(name)) << c.atlas << " lacks " << name;
}

// The last icon in the list belongs to the made-up helmet from the set-up, so the atlas must be
// built from the catalogue and not from a fixed list. The atlas name becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Atlases, AtlasIndexTest,
                         ::testing::Values(AtlasCase{"GUI",
                                                     {"panel", "button", "joystick_ring", "joystick_knob",
                                                      "bar_background", "bar_fill", "rarity_normal",
                                                      "rarity_rare", "rarity_epic", "rarity_legendary",
                                                      "skull"}},
                                           AtlasCase{"Icons",
                                                     {"stunShot",
                                                      "jerk",
                                                      "shield",
                                                      "poisonAura",
                                                      "vampireBlow",
                                                      "berserk",
                                                      "iceBall",
                                                      "frostExplosion",
                                                      "iceStorm",
                                                      "bloodySphere",
                                                      "acceleration",
                                                      "deafeningWave",
                                                      "powerWave",
                                                      "fieryLunge",
                                                      "deathBlow",
                                                      "treatment",
                                                      "invulnerability",
                                                      "circularKick",
                                                      "chanceBleeding",
                                                      "criticalStrikeChance",
                                                      "damageIncrease",
                                                      "attackSpeedIncrease",
                                                      "increasedMoveSpeed",
                                                      "increaseMaxHp",
                                                      "increaseVampirismEffect",
                                                      "item_helmet_test_cap"}}),
                         [](const auto& param) { return std::string(param.param.atlas); });

TEST_F(AssetsTest, ClipsAreWellFormedPcmWithSound) {
    for (const char* clip :
         {"hit_1", "critical", "miss", "lvlUp", "button_press", "buy", "treatment", "circularKick"}) {
        const std::string wav = ReadFile(dir / "Audio" / (std::string(clip) + ".wav"));
        // The checks expect the plain 44-byte header: "RIFF" at 0, "WAVEfmt " at 8, "data" at 36,
        // its length at 40 and the samples from 44. An extra chunk before the data would shift all
        // of this.
        ASSERT_GT(wav.size(), 44u) << clip;
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(wav.substr(36, 4), "data");
        // Puts the length together from its lowest byte upwards. The step through unsigned char
        // matters: a byte above 127 would otherwise be extended with ones and spoil the higher
        // bytes.
        std::uint32_t dataBytes = 0;
        for (int i = 0; i < 4; ++i)
            dataBytes |=
                static_cast<std::uint32_t>(static_cast<unsigned char>(wav[40 + static_cast<std::size_t>(i)]))
                << (8 * i);
        EXPECT_EQ(dataBytes + 44, wav.size()) << clip;
        int peak = 0;
        // Each sample is two bytes, low byte first; asking for i + 1 keeps the last pair inside
        // the file. The bytes 0x10 and 0x27 give 0x2710, which is 10000.
        for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
            const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(wav[i]) |
                                                     (static_cast<unsigned char>(wav[i + 1]) << 8));
            // Widened to int before abs(), so the lowest sample, -32768, has a positive
            // counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        // Full scale is 32767, so the loudest sample has to reach a little under a third of it.
        EXPECT_GT(peak, 10000) << clip << " is (nearly) silent";
    }
}

TEST_F(AssetsTest, TheSameBytesOnEveryRun) {
    const fs::path again = dir / "again";
    fs::create_directories(again);
    // Only the item files are copied, so the second run has the same input and has to make every
    // other file itself.
    fs::copy(dir / "Item", again / "Item", fs::copy_options::recursive);
    ASSERT_EQ(Make(again), 0);
    for (const char* file :
         {"UI/GUI.png", "UI/GUI.json", "UI/Icons.png", "UI/Icons.json", "UI/Quillmarsh.png",
          "Audio/critical.wav", "Audio/hit_2.wav", "Audio/iceStorm.wav"}) {
        // Compared inside EXPECT_TRUE and not with EXPECT_EQ, so a difference does not print whole
        // binary files.
        EXPECT_TRUE(ReadFile(dir / file) == ReadFile(again / file)) << file;
    }
    fs::remove_all(again);
}

TEST_F(AssetsTest, TheDesktopIconIsASquareTileWithClearCorners) {
    const auto icon = ReadPng((dir / "UI" / "Quillmarsh.png").string());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 256);
    EXPECT_EQ(icon->height, 256);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{255, 0}, std::pair{0, 255}, std::pair{255, 255}})
        EXPECT_LT(icon->GetPixel(x, y).a, 0.01f) << x << ", " << y;
    int opaque = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) opaque += icon->GetPixel(x, y).a > 0.99f;
    // In numbers, more than 58982 of the 65536 pixels have to be opaque.
    EXPECT_GT(opaque, 256 * 256 * 9 / 10) << "the tile fills the square but for its rounded corners";
}

// The sound effects and the icon in the tree are what the generator makes
// today (the music is rendered apart, tools/music).
TEST_F(AssetsTest, TheTreeHoldsTheClipsAndIconTheGeneratorMakes) {
    const fs::path tree = QM_CONTENT_DIR;
    int clips = 0;
    for (const auto& entry : fs::directory_iterator(dir / "Audio")) {
        const fs::path name = entry.path().filename();
        EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(tree / "Audio" / name))
            << name << " in the tree is stale: run tools/make-assets.sh";
        ++clips;
    }
    // An empty output folder would pass the loop above without a single comparison; this check
    // rules that out.
    EXPECT_GT(clips, 0);
    // And nothing in the tree that the generator no longer makes.
    for (const auto& entry : fs::directory_iterator(tree / "Audio")) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 asks whether the name starts with "music_".
        if (name.rfind("music_", 0) == 0) continue;
        EXPECT_TRUE(fs::exists(dir / "Audio" / name)) << name << " is left over in the tree";
    }
    // The "Icons" atlas is missing from this list because this run used the made-up catalogue; the
    // next test compares it.
    for (const char* picture : {"UI/Quillmarsh.png", "UI/GUI.png", "UI/GUI.json"}) {
        EXPECT_TRUE(ReadFile(dir / picture) == ReadFile(tree / picture))
            << picture << " in the tree is stale: run tools/make-assets.sh";
    }
}

// The item icons depend on the catalogue: made from the tree's own item
// files, the "Icons" atlas is the one in the tree.
TEST_F(AssetsTest, TheTreeHoldsTheIconsTheGeneratorMakesForItsCatalogue) {
    const fs::path tree = QM_CONTENT_DIR;
    // Works on a copy of the catalogue, so the generator writes its output into the temporary
    // folder and leaves the tree as it is.
    const fs::path own = dir / "own";
    fs::create_directories(own);
    fs::copy(tree / "Item", own / "Item", fs::copy_options::recursive);
    ASSERT_EQ(Make(own), 0);
    for (const char* file : {"UI/Icons.png", "UI/Icons.json"}) {
        EXPECT_TRUE(ReadFile(own / file) == ReadFile(tree / file))
            << file << " in the tree is stale: run tools/make-assets.sh";
    }
    fs::remove_all(own);
}

// On Linux, ordinary folders cannot be created under /proc, even by root, so the failure does not
// depend on who runs the test.
TEST_F(AssetsTest, AnUnwritableFolderFails) { EXPECT_NE(Make("/proc/qm-no-such-folder"), 0); }

}  // namespace
}  // namespace qm
