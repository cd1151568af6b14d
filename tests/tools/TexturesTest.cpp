// The arena's pictures: the same bytes on every run, the ones in the tree,
// and each one tiles without a seam.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/render/Bitmap.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, which is why the size is checked before
// the bytes are compared.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Has the tool write its pictures below `content`, in a folder named Textures, and returns its
// exit code, or -1 if the shell did not exit normally. Both output streams are dropped, so a
// failure shows only in that code.
int Make(const fs::path& content) {
    const std::string command =
        std::string("'") + QM_MAKE_TEXTURES + "' '" + content.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sums the gaps in red, green and blue; alpha is not counted.
float Difference(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class TexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder;
        // what an earlier process with the same id left there is cleared first.
        dir = fs::temp_directory_path() / ("qm_textures_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // Two separate runs, so the test can compare them. A failure here skips the test's body,
        // but TearDown still removes the folder.
        ASSERT_EQ(Make(dir / "first"), 0);
        ASSERT_EQ(Make(dir / "second"), 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Must list each picture in the tree's folder, as the number of files there is checked against it.
constexpr const char* kPictures[] = {"ArenaFloor.png", "ArenaWall.png", "MarshGround.png"};

TEST_F(TexturesTest, TheSameBytesOnEveryRunAndInTheTree) {
    for (const char* name : kPictures) {
        const std::string made = ReadFile(dir / "first" / "Textures" / name);
        // Stops here if the tool did not write the picture, since two missing files would
        // otherwise compare as equal.
        ASSERT_GT(made.size(), 1000u) << name;
        EXPECT_TRUE(made == ReadFile(dir / "second" / "Textures" / name)) << name << " differs between runs";
        EXPECT_TRUE(made == ReadFile(fs::path(QM_CONTENT_DIR) / "Textures" / name))
            << name << " in the tree is stale: run tools/make-assets.sh";
    }
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QM_CONTENT_DIR) / "Textures")) {
        ++files;
        // Looks from the tree to the fresh run, which finds a picture the tool no longer makes.
        EXPECT_TRUE(fs::exists(dir / "first" / "Textures" / entry.path().filename()))
            << entry.path() << " is left over in the tree";
    }
    // Catches a picture that is both made and kept but not listed above, and so was never
    // compared.
    EXPECT_EQ(files, std::size(kPictures));
}

// Across the picture's wrap the colour changes no more than from one pixel
// to the next inside it: laid side by side, the copies meet unseen. The
// wall's picture is one wall high, damp at its foot: it repeats across only.
TEST_F(TexturesTest, EachPictureTilesWithoutASeam) {
    const struct {
        const char* name;
        bool tilesUp;
    } cases[] = {{"ArenaFloor.png", true}, {"ArenaWall.png", false}, {"MarshGround.png", true}};
    for (const auto& [name, tilesUp] : cases) {
        SCOPED_TRACE(name);
        const auto picture = ReadPng((dir / "first" / "Textures" / name).string());
        ASSERT_TRUE(picture);
        // One size serves for rows and columns below, so the picture has to be square.
        ASSERT_EQ(picture->width, picture->height);
        const int n = picture->width;
        float inside = 0.0f, acrossX = 0.0f, acrossY = 0.0f;
        for (int i = 0; i < n; ++i) {
            // Samples the change between neighbours along the two middle lines: one pair across
            // the middle column and one across the middle row for each i.
            inside += Difference(picture->GetPixel(n / 2, i), picture->GetPixel(n / 2 + 1, i)) +
                      Difference(picture->GetPixel(i, n / 2), picture->GetPixel(i, n / 2 + 1));
            acrossX += Difference(picture->GetPixel(n - 1, i), picture->GetPixel(0, i));
            acrossY += Difference(picture->GetPixel(i, n - 1), picture->GetPixel(i, 0));
        }
        // The sum holds 2n pairs while each edge sum holds n, so halving it puts them on the same
        // scale.
        inside *= 0.5f;
        // Without any change inside, the limits below would be zero and say nothing about a seam.
        EXPECT_GT(inside, 0.0f) << "a flat picture";
        // With an inside sum of 100 the edges may differ by just under 160, which leaves room for
        // the chance variation between one line of pixels and another.
        EXPECT_LT(acrossX, inside * 1.6f) << "a seam where the left edge meets the right";
        if (tilesUp) {
            EXPECT_LT(acrossY, inside * 1.6f) << "a seam where the top meets the bottom";
        }
    }
}

}  // namespace
}  // namespace qm
