// The menu's screens: renaming, the language toggles, the volume sliders,
// turning the preview, the records, quitting and the privacy policy.
#include <gtest/gtest.h>

#include <cmath>

#include "MenuTestSupport.h"
#include "menu/CharacterSpread.h"
#include "menu/StartingSceneUI.h"
#include "platform/audio/AudioSystem.h"
#include "platform/system/System.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "presentation/GameMixer.h"
#include "profile/BattleRecords.h"

namespace qm::test {
namespace {

class MenuScreenTest : public MenuTest {
public:
    /// Empties the rename field and types `name` into it, then Return.
    void Rename(std::string_view name) {
        // Opens the options only when they are closed, so a test can rename several times in a
        // row.
        if (!Shown("Options")) {
            ASSERT_TRUE(ui->Click("OptionsButton"));
        }
        ASSERT_TRUE(ui->Click("NameInput"));
        // The field holds no more than the limit, so this many presses empty it whatever it
        // contained; presses on an already empty field change nothing.
        for (int i = 0; i < PlayerProfile::kNameCharacterLimit; ++i) ui->PressKey(UiKey::Backspace);
        // For an empty name nothing is typed, and Return confirms the emptied field.
        if (!name.empty()) {
            ASSERT_TRUE(ui->Type(name));
        }
        ui->PressKey(UiKey::Return);
    }
};

TEST_F(MenuScreenTest, ARenameIsSavedAndShownAnEmptyOrBlankOneKeepsTheOldName) {
    SeedSave([](nlohmann::ordered_json& json) { json["name"] = "Heron"; });
    Launch();
    Rename("Грач");
    EXPECT_EQ(Save()["name"], "Грач");
    EXPECT_EQ(TextOf("Name"), "Грач");
    // The whole file is kept, so a refused name that rewrote something else in the save would show
    // up too.
    const std::string kept = OnDisk();
    for (std::string_view refused : {std::string_view(""), std::string_view("   ")}) {
        SCOPED_TRACE("\"" + std::string(refused) + "\"");
        Rename(refused);
        EXPECT_EQ(OnDisk(), kept);
        EXPECT_EQ(TextOf("Name"), "Грач");
        EXPECT_EQ(TextOf("NameInput/Text"), "Грач") << "the field shows the kept name again";
    }
    // The field takes no more than the limit; what it took is a fine name.
    Rename("abcdefghijklmnopqrstuvwxyz");
    // Of the 26 letters typed the field keeps the first twenty, "a" to "t".
    EXPECT_EQ(Save()["name"], "abcdefghijklmnopqrst");
}

TEST_F(MenuScreenTest, ANameIsOneToTwentyCharactersNotAllBlank) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // Length is counted in characters, not bytes: the row of Щ takes two bytes a letter in UTF-8,
    // well over twenty in all, and is accepted, while 21 Latin letters are not. Blanks around a
    // name are allowed but a tab inside it is refused, and so is the byte FF, which cannot occur
    // in UTF-8.
    const Case cases[] = {{"A", true},
                          {"Грач", true},
                          {"  Сыч  ", true},
                          {"abcdefghijklmnopqrst", true},
                          {"Щщщщщщщщщщщщщщщщщщщщ", true},
                          {"", false},
                          {" \t ", false},
                          {"\xC2\xA0\xE3\x80\x80", false},  // a no-break space and an ideographic space
                          {"abcdefghijklmnopqrstu", false},
                          {"bad\xFF", false},
                          {"tab\tin", false}};
    for (const Case& c : cases) EXPECT_EQ(StartingSceneUI::IsAcceptableName(c.name), c.accepted) << c.name;
}

TEST_F(MenuScreenTest, TheLanguageTogglesShowTheProfilesLanguageAndSwitchIt) {
    for (const char* language : {"RU", "EN"}) {
        SCOPED_TRACE(language);
        SeedSave([&](nlohmann::ordered_json& json) { json["language"] = language; });
        Launch();
        ASSERT_TRUE(ui->Click("OptionsButton"));
        const bool russian = std::string(language) == "RU";
        EXPECT_EQ(testing::UiDriver::Find("ToggleLanguageRU")->GetComponent<Toggle>()->isOn(), russian);
        EXPECT_EQ(testing::UiDriver::Find("ToggleLanguageEN")->GetComponent<Toggle>()->isOn(), !russian);
        EXPECT_EQ(TextOf("ToBattleButton/Label"), russian ? "В бой!" : "To battle!");

        // Clicks the toggle that is off. With both starting languages in the loop, the switch is
        // covered in both directions.
        ASSERT_TRUE(ui->Click(russian ? "ToggleLanguageEN" : "ToggleLanguageRU"));
        // The switch reloads the menu, so widgets found earlier may be gone. The checks below look
        // theirs up again.
        Step(2);
        EXPECT_EQ(Save()["language"], russian ? "EN" : "RU");
        EXPECT_EQ(TextOf("ToBattleButton/Label"), russian ? "To battle!" : "В бой!");
        EXPECT_FALSE(Shown("Options")) << "the menu came back as it starts";
        // The next round seeds another language and launches again, so the driver, the world and
        // the loaded preferences have to go first.
        ui.reset();
        world.reset();
        PlayerPrefs::Unload();
    }
}

TEST_F(MenuScreenTest, TheMusicSliderMovesTheMixerAndIsKept) {
    Launch();
    ASSERT_TRUE(ui->Click("OptionsButton"));
    // This pointer belongs to the present scene and is not used after Restart, where the slider is
    // looked up anew.
    const Slider* slider = testing::UiDriver::Find("MusicSlider")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "a first run's setting";
    // The area the handle slides in is measured, so a quarter of its width corresponds to a value
    // of 0.25.
    const Rect track =
        testing::UiDriver::Find("MusicSlider/Handle Slide Area")->GetComponent<RectTransform>()->screenRect();
    ui->Tap({track.xMin() + 0.25f * track.width, track.y + 0.5f * track.height});
    // The tap may land slightly off the quarter, so the checks after this compare with the
    // slider's actual value and not with 0.25.
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(Save()["musicVolume"].get<float>(), slider->value());
    float decibels = 0.0f;
    ASSERT_TRUE(GameMixer::Mixer()->GetFloat(GameMixer::kMusicVolume, decibels));
    // The setting maps to decibels in a straight line: 0 gives -80, 1 gives -7.5, and 0.25 gives
    // about -61.9.
    EXPECT_FLOAT_EQ(decibels, -80.0f + 72.5f * slider->value());

    Restart();
    ASSERT_TRUE(ui->Click("OptionsButton"));
    EXPECT_FLOAT_EQ(testing::UiDriver::Find("MusicSlider")->GetComponent<Slider>()->value(),
                    Save()["musicVolume"].get<float>());
    ASSERT_TRUE(GameMixer::Mixer()->GetFloat(GameMixer::kMusicVolume, decibels));
    // The slider may be off by 0.01, which is 0.725 decibels on this scale, so 0.8 just covers it.
    EXPECT_NEAR(decibels, -80.0f + 72.5f * 0.25f, 0.8f)
        << "the stored setting reaches the mixer at the start";
}

TEST_F(MenuScreenTest, AHorizontalDragOnTheSceneTurnsThePreviewOneStartingOnAButtonDoesNot) {
    Launch();
    const Transform& preview = testing::UiDriver::Find("PreviewCharacter")->transform();
    const float start = preview.eulerAngles().y;
    // Moves the pointer to the start before pressing, then travels in four equal parts with a
    // frame for each, so the turn has to add up over several frames as in a real drag.
    auto drag = [&](Vector2 from, Vector2 by) {
        Input::InjectMouseMotion(from, {});
        Step();
        Input::InjectMouseButton(0, true, from);
        Step();
        for (int i = 1; i <= 4; ++i) {
            Input::InjectMouseMotion(from + by * (static_cast<float>(i) / 4.0f), by / 4.0f);
            Step();
        }
        Input::InjectMouseButton(0, false, from + by);
        Step();
    };
    drag({640.0f, 400.0f}, {0.0f, 120.0f});
    EXPECT_FLOAT_EQ(preview.eulerAngles().y, start) << "a mostly vertical drag does not turn it";
    // 300 pixels would be a large turn if it counted, so an unchanged angle shows that the button
    // kept the drag.
    drag(testing::UiDriver::CenterOf("EquipmentButton"), {-300.0f, 0.0f});
    EXPECT_FLOAT_EQ(preview.eulerAngles().y, start) << "a drag from a button never turns it";
    drag({640.0f, 400.0f}, {80.0f, 0.0f});
    // 80 pixels right are 8 units of "Mouse X": 40 degrees counter-clockwise from above.
    EXPECT_NEAR(std::remainder(preview.eulerAngles().y - start, 360.0f), -40.0f, 0.01f);
    EXPECT_FALSE(FindObjectOfType<CharacterSpread>()->isRotate) << "the release ends the turn";

    // A finger turns it the same way.
    const float before = preview.eulerAngles().y;
    // Four moves of 20 pixels make the same 80 as the mouse drag, so the same 40 degrees are
    // expected.
    Input::InjectTouch(0, TouchPhase::Began, {640.0f, 400.0f});
    Step();
    for (int i = 1; i <= 4; ++i) {
        Input::InjectTouch(0, TouchPhase::Moved, {640.0f + 20.0f * static_cast<float>(i), 400.0f});
        Step();
    }
    Input::InjectTouch(0, TouchPhase::Ended, {720.0f, 400.0f});
    Step();
    // The remainder brings the difference into -180 to 180, so a turn from 10 to 330 degrees
    // counts as -40 and not as 320.
    EXPECT_NEAR(std::remainder(preview.eulerAngles().y - before, 360.0f), -40.0f, 0.01f);
}

TEST_F(MenuScreenTest, TheRatingWindowShowsThePlayersOwnRecordsPerMode) {
    Launch();
    // Two battles in one mode, neither best at everything: the longer time and the higher level
    // come from the first, the most kills from the second. Each record must therefore be kept
    // separately.
    BattleRecords::Submit(0, 125.9f, 7, 4);
    BattleRecords::Submit(0, 60.0f, 9, 3);
    ASSERT_TRUE(ui->Click("RatingButton"));
    // Both modes' columns use the same child names, so the path has to start with the column.
    const std::string deadly = "ColumnModeDeadlyBattle/Records/";
    EXPECT_EQ(TextOf(deadly + "ValueRatingBattles"), "2");
    // 125.9 seconds are 2 minutes and 5 whole seconds. The fraction is dropped, as rounding would
    // show 2:06.
    EXPECT_EQ(TextOf(deadly + "ValueRatingLongestBattle"), "2:05");
    EXPECT_EQ(TextOf(deadly + "ValueRatingMostKills"), "9");
    EXPECT_EQ(TextOf(deadly + "ValueRatingHighestLevel"), "4");
    EXPECT_FALSE(Shown("ColumnModeDeadlyBattle/NoBattles"));
    EXPECT_TRUE(Shown("ColumnModeBattleRoyale/NoBattles"));
    EXPECT_FALSE(Shown("ColumnModeBattleRoyale/Records"));
    EXPECT_TRUE(std::filesystem::exists(data / BattleRecords::kFileName)) << "beside the save";
    ASSERT_TRUE(ui->Click("RatingWindow/Panel/BackButton"));
    EXPECT_TRUE(Shown("MainMenuWindow"));
}

TEST_F(MenuScreenTest, QuitAsksFirstAndThePrivacyPolicyGoesToTheLauncherAsAnAddress) {
    Launch();
    bool quit = false;
    // The handlers take the place of really quitting and of opening a browser, and only note that
    // they were called.
    System::SetQuitHandler([&] { quit = true; });
    std::vector<std::string> opened;
    System::SetUrlLauncher([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    ASSERT_TRUE(ui->Click("OptionsButton"));
    ASSERT_TRUE(ui->Click("PrivacyPolicyButton"));
    ASSERT_EQ(opened.size(), 1u);
    // The launcher is given a file address and not a bare path; rfind with position 0 checks how
    // it begins.
    EXPECT_EQ(opened[0].rfind("file:///", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("/content/Docs/PrivacyPolicy_EN.html"), std::string::npos) << opened[0];
    ASSERT_TRUE(ui->Click("CloseOptionsButton"));

    ASSERT_TRUE(ui->Click("QuitButton"));
    ASSERT_TRUE(ui->Click("NoButton"));
    EXPECT_FALSE(quit);
    EXPECT_FALSE(Shown("QuitWindow"));
    ASSERT_TRUE(ui->Click("QuitButton"));
    ASSERT_TRUE(ui->Click("YesButton"));
    EXPECT_TRUE(quit);
    // Both handlers refer to this test's local variables, so they are removed before those go out
    // of scope. A later call would otherwise write to variables that no longer exist.
    System::SetQuitHandler({});
    System::SetUrlLauncher({});
}

}  // namespace
}  // namespace qm::test
