// The menu without a mouse: the keyboard's Tab, arrows, Return and Escape and
// a game controller's d-pad, stick and face buttons, with the focus frame.
#include <gtest/gtest.h>

#include <set>

#include "MenuTestSupport.h"
#include "platform/ui/NavigationScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiNavigator.h"

namespace qm::test {
namespace {

// Input is injected as keys, buttons and axes, and the frames are stepped, so the navigator
// receives it as it would from a device. The results are read from the focused widget's name and
// the frame's rectangle.
class MenuNavigationTest : public MenuTest {
public:
    /// One key (or controller button) pressed for a frame and released.
    void Press(KeyCode key, int times = 1) {
        // Down and up each get their own frame. Without the frame after the release, a repeated
        // press could look like one key held down.
        for (int i = 0; i < times; ++i) {
            Input::InjectKey(key, true);
            Step();
            Input::InjectKey(key, false);
            Step();
        }
    }
    // No navigator and no focus both give "(nothing)", so tests can compare names without a null
    // check.
    static std::string FocusedName() {
        const UiNavigator* navigator = UiNavigator::Current();
        const Selectable* focused = navigator ? navigator->Focused() : nullptr;
        return focused ? focused->gameObject().name() : "(nothing)";
    }
    /// Tabs until `name` has the focus; false after a full round without it.
    bool TabTo(const std::string& name) {
        // The limit ends the search when the name is not there; the main menu's round takes eight
        // steps. Only the name is compared, so among widgets that share one the first reached
        // wins.
        for (int i = 0; i < 40 && FocusedName() != name; ++i) Press(KeyCode::Tab);
        return FocusedName() == name;
    }
    // The frame must stand clear of the widget on all four sides: an edge that merely touches
    // counts as a failure, and so does a frame that is not shown.
    static bool FrameAround(const std::string& name) {
        const UiNavigator* navigator = UiNavigator::Current();
        if (!navigator || !navigator->frameShown()) return false;
        const Rect frame = navigator->focusFrame.Get()->screenRect();
        const Rect widget = testing::UiDriver::Find(name)->GetComponent<RectTransform>()->screenRect();
        return frame.x < widget.x && frame.y < widget.y && frame.x + frame.width > widget.x + widget.width &&
               frame.y + frame.height > widget.y + widget.height;
    }
};

TEST_F(MenuNavigationTest, TheFirstKeyFocusesToBattleAndTabVisitsEveryButtonOnce) {
    Launch();
    EXPECT_FALSE(UiNavigator::Current()->frameShown()) << "no frame before a key";
    // The first key only brings up the focus. It does not move on as well, so even the down arrow
    // lands on the start button.
    Press(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "ToBattleButton");
    EXPECT_TRUE(FrameAround("ToBattleButton"));
    std::set<std::string> visited;
    // Eight steps yielding eight different names in the set mean that no button came up twice.
    for (int i = 0; i < 8; ++i) {
        Press(KeyCode::Tab);
        visited.insert(FocusedName());
    }
    EXPECT_EQ(visited,
              (std::set<std::string>{"HeaderBankButton", "EquipmentButton", "QuestsButton", "RatingButton",
                                     "BankButton", "OptionsButton", "QuitButton", "ToBattleButton"}));
    EXPECT_EQ(FocusedName(), "ToBattleButton") << "eight steps go round once";
    // Press handles a single key, so Shift is held around it by hand and released afterwards, or
    // it would still be down for later input.
    Input::InjectKey(KeyCode::LeftShift, true);
    Press(KeyCode::Tab);
    Input::InjectKey(KeyCode::LeftShift, false);
    EXPECT_NE(FocusedName(), "ToBattleButton");
}

TEST_F(MenuNavigationTest, ReturnOpensAWindowWhereTheFocusGoesAndEscapeComesBackToWhereItWas) {
    Launch();
    Press(KeyCode::Tab);
    ASSERT_TRUE(TabTo("EquipmentButton"));
    Press(KeyCode::Return);
    ASSERT_TRUE(Shown("EquipmentWindow"));
    EXPECT_EQ(FocusedName(), "TabHelmet");
    Press(KeyCode::RightArrow);
    EXPECT_EQ(FocusedName(), "TabArmor");
    Press(KeyCode::Return);
    EXPECT_TRUE(testing::UiDriver::Find("TabArmor")->GetComponent<Toggle>()->isOn());
    Press(KeyCode::DownArrow);
    // rfind with position 0 is a prefix test: whichever element of the list takes the focus will
    // do.
    EXPECT_EQ(FocusedName().rfind("ItemElement", 0), 0u) << FocusedName();
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown("EquipmentWindow"));
    EXPECT_TRUE(Shown("MainMenuWindow"));
    EXPECT_EQ(FocusedName(), "EquipmentButton");
}

TEST_F(MenuNavigationTest, AControllerDrivesTheBankWithItsPadAndFaceButtons) {
    // Enough for the first offer once: 300 - 250 leaves the 50 checked below.
    SeedSave([](nlohmann::ordered_json& json) { json["diamonds"] = 300; });
    Launch();
    Press(KeyCode::UpArrow);  // the d-pad arrives as the arrows
    ASSERT_TRUE(TabTo("BankButton"));
    Press(KeyCode::JoystickButton0);  // A
    ASSERT_TRUE(Shown("BankWindow"));
    EXPECT_EQ(FocusedName(), "ExchangeButton");
    // The offers' buttons share one name, so the focused name alone cannot tell them apart. The
    // frame around the full path shows that it is the first offer.
    EXPECT_TRUE(FrameAround("Offer0/ExchangeButton"));
    Press(KeyCode::JoystickButton0);
    EXPECT_EQ(Save()["diamonds"], 50);
    Press(KeyCode::JoystickButton1);  // B
    EXPECT_FALSE(Shown("BankWindow"));
    EXPECT_EQ(FocusedName(), "BankButton");
}

TEST_F(MenuNavigationTest, TheStickStepsOnceThenRepeatsWhileHeld) {
    Launch();
    Press(KeyCode::Tab);
    ASSERT_TRUE(TabTo("EquipmentButton"));
    // An injected axis keeps its value until it is set again, so this one call holds the stick
    // through the steps that follow.
    Input::InjectControllerAxis(ControllerAxis::LeftY, -1.0f);
    Step();
    EXPECT_EQ(FocusedName(), "QuestsButton");
    world->StepSeconds(0.3f);
    EXPECT_EQ(FocusedName(), "QuestsButton") << "held: a pause before it repeats";
    // No second step has come after 0.3 seconds, and exactly one after 0.45, so the first repeat
    // falls between the two and the next one later.
    world->StepSeconds(0.15f);
    EXPECT_EQ(FocusedName(), "RatingButton");
    Input::InjectControllerAxis(ControllerAxis::LeftY, 0.0f);
    // Half a second is longer than the pause before a repeat, so a stick still taken as held would
    // have moved the focus again.
    world->StepSeconds(0.5f);
    EXPECT_EQ(FocusedName(), "RatingButton");
}

TEST_F(MenuNavigationTest, ArrowsMoveAFocusedSliderAndAFieldTakesTypingUntilTabLeavesIt) {
    SeedSave([](nlohmann::ordered_json& json) { json["name"] = "Heron"; });
    Launch();
    Press(KeyCode::Tab);
    ASSERT_TRUE(TabTo("OptionsButton"));
    Press(KeyCode::Return);
    ASSERT_TRUE(Shown("Options"));
    EXPECT_EQ(FocusedName(), "MusicSlider");
    // Three steps of 0.1 take the slider from 1.0 to 0.7. The tolerance is there because 0.1 has
    // no exact binary form.
    Press(KeyCode::LeftArrow, 3);
    EXPECT_NEAR(testing::UiDriver::Find("MusicSlider")->GetComponent<Slider>()->value(), 0.7f, 1e-5f);
    EXPECT_NEAR(Save()["musicVolume"].get<float>(), 0.7f, 1e-5f);

    ASSERT_TRUE(TabTo("NameInput"));
    // One Backspace for each letter of "Heron" leaves the field empty before the new name is
    // typed.
    for (int i = 0; i < 5; ++i) ui->PressKey(UiKey::Backspace);
    ASSERT_TRUE(ui->Type("Сыч"));
    Press(KeyCode::LeftArrow);  // moves the caret, not the focus
    EXPECT_EQ(FocusedName(), "NameInput");
    Press(KeyCode::Tab);
    EXPECT_NE(FocusedName(), "NameInput");
    EXPECT_EQ(Save()["name"], "Сыч") << "leaving the field ends the edit";
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown("Options"));
}

TEST_F(MenuNavigationTest, EscapeOnTheMainMenuAsksToQuitAndAPointerPressHidesTheFrame) {
    Launch();
    Press(KeyCode::Escape);
    ASSERT_TRUE(Shown("QuitWindow"));
    // The focus starts on the refusing button, so a Return pressed out of habit does not quit.
    EXPECT_EQ(FocusedName(), "NoButton");
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown("QuitWindow"));
    EXPECT_TRUE(UiNavigator::Current()->frameShown());
    // The frame belongs to key and controller use. A pointer press puts it away even though the
    // keys had just shown it.
    ui->Tap({640.0f, 400.0f});
    EXPECT_FALSE(UiNavigator::Current()->frameShown());
}

}  // namespace
}  // namespace qm::test
