// The window's icon: the picture it is given is what the desktop is told to
// show (read back from the X server where there is one), and a picture that
// cannot be read leaves the window without an icon, opened all the same.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "X11Icon.h"
#include "platform/core/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/window/Window.h"
#include "support/TestFiles.h"

namespace qm {
namespace {

class WindowIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
        started_ = true;
    }
    void TearDown() override {
        window.reset();
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Open(const std::string& icon) {
        WindowSettings settings;
        settings.width = 160;
        settings.height = 120;
        settings.visible = false;
        settings.vsync = false;
        settings.iconPath = icon;
        std::string error;
        window = Window::Open(settings, error);
        ASSERT_TRUE(window) << error;
    }
    std::vector<unsigned long> IconProperty() const { return testing::X11WindowIcon(window->handle()); }

    std::unique_ptr<Window> window;
    test::ScopedTempDir temp;

private:
    bool started_ = false;
};

TEST_F(WindowIconTest, TheDesktopIsGivenThePicture) {
    // Four quadrants of different colours, so a picture turned or mirrored would not pass.
    Bitmap picture(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.SetPixel(x, y,
                             x < 16 ? (y < 16 ? Color::red() : Color::green())
                                    : (y < 16 ? Color::blue() : Color::white()));
    const std::string path = (temp.Path() / "icon.png").string();
    ASSERT_TRUE(WritePng(picture, path));
    Open(path);
    EXPECT_TRUE(window->hasIcon());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "not on X11: the icon cannot be read back";
    const std::vector<unsigned long> icon = IconProperty();
    ASSERT_GE(icon.size(), 2u + 32u * 32u);
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    auto argb = [&](int x, int y) { return icon[2 + static_cast<std::size_t>(y * 32 + x)] & 0xFFFFFFFFu; };
    EXPECT_EQ(argb(4, 4), 0xFFFF0000u) << "upper left red";
    EXPECT_EQ(argb(4, 28), 0xFF00FF00u) << "lower left green";
    EXPECT_EQ(argb(28, 4), 0xFF0000FFu) << "upper right blue";
    EXPECT_EQ(argb(28, 28), 0xFFFFFFFFu) << "lower right white";
}

TEST_F(WindowIconTest, APictureThatCannotBeReadLeavesTheWindowWithoutAnIcon) {
    Open((temp.Path() / "missing.png").string());
    EXPECT_FALSE(window->hasIcon());
    EXPECT_TRUE(Log::Contains("no icon"));
    EXPECT_TRUE(IconProperty().empty());
}

}  // namespace
}  // namespace qm
