// Keyboard navigation over a screen: where keys go, the order Tab follows,
// and windows as scopes that keep the focus in and give it back.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/NavigationScope.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNavigator.h"

namespace qm::testing {
namespace {

// Gives each test a canvas with a navigator and a record of button clicks. Member initialisers run
// in declaration order, so the canvas must stay declared above the navigator that is added to it.
struct NavigationTest : UiTest {
    Canvas* canvas = MakeCanvas();
    UiNavigator* navigator = canvas->gameObject().AddComponent<UiNavigator>();
    std::vector<std::string> clicks;

    Button* MakeButton(GameObject& parent, const std::string& name, Vector2 at) {
        GameObject* object = Box(parent, name, at, {120, 50});
        auto* button = object->AddComponent<Button>();
        // The name is captured by value because the listener outlives the parameter. It runs
        // before any listener a test adds later, so the click is recorded first.
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    // Having no focus is given a readable name, so a failed comparison says so and a null pointer
    // is never followed.
    std::string Focused() const {
        const Selectable* focused = navigator->Focused();
        return focused ? focused->gameObject().name() : "(nothing)";
    }
};

TEST_F(NavigationTest, TabGoesRowByRowFromTheTopArrowsToTheNearestThatWayReturnClicks) {
    // The buttons are created out of reading order on purpose, so the expected order can only come
    // from their positions.
    GameObject& root = canvas->gameObject();
    MakeButton(root, "BottomLeft", {-200, -100});
    MakeButton(root, "TopRight", {200, 100});
    MakeButton(root, "TopLeft", {-200, 100});
    MakeButton(root, "BottomRight", {200, -100});
    ui.PressKey(UiKey::Tab);
    EXPECT_EQ(Focused(), "TopLeft") << "the first key only puts the focus on the first widget";
    std::vector<std::string> order;
    // The fourth Tab wraps from the last widget to the first, and BackTab below wraps the other
    // way.
    for (int i = 0; i < 4; ++i) {
        ui.PressKey(UiKey::Tab);
        order.push_back(Focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"TopRight", "BottomLeft", "BottomRight", "TopLeft"}));
    ui.PressKey(UiKey::BackTab);
    EXPECT_EQ(Focused(), "BottomRight");
    ui.PressKey(UiKey::Up);
    EXPECT_EQ(Focused(), "TopRight");
    ui.PressKey(UiKey::Left);
    EXPECT_EQ(Focused(), "TopLeft");
    ui.PressKey(UiKey::Left);
    EXPECT_EQ(Focused(), "TopLeft") << "nothing further that way";
    ui.PressKey(UiKey::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"TopLeft"}));
}

TEST_F(NavigationTest, AFieldBeingEditedKeepsItsEditingKeysAndLetsTheOthersMoveTheFocus) {
    GameObject& root = canvas->gameObject();
    GameObject* object = Box(root, "Field", {0, 100}, {300, 50});
    auto* field = object->AddComponent<InputField>();
    field->SetTextComponent(CreateUiObject(*object, "Label", {300, 50})->gameObject().AddComponent<Text>());
    MakeButton(root, "Below", {0, -100});
    ui.PressKey(UiKey::Tab);
    ASSERT_EQ(Focused(), "Field");
    EXPECT_TRUE(field->isFocused()) << "a field the focus reaches starts its edit";
    ASSERT_TRUE(ui.Type("ab"));
    ui.PressKey(UiKey::Left);
    // Typing two characters leaves the caret at 2, so Left moves it to 1 inside the text and the
    // focus stays.
    EXPECT_EQ(field->caretPosition(), 1u);
    EXPECT_EQ(Focused(), "Field");
    ui.PressKey(UiKey::Down);
    EXPECT_EQ(Focused(), "Below");
    EXPECT_FALSE(field->isFocused()) << "leaving ends the edit";
    ui.PressKey(UiKey::Return);
    // A single entry shows that Return went to the focused button alone.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below"}));
}

TEST_F(NavigationTest, AWindowOnTopKeepsTheFocusEscapeClosesItAndTheFocusComesBack) {
    GameObject& root = canvas->gameObject();
    root.AddComponent<NavigationScope>();
    Button* open = MakeButton(root, "Open", {-300, 0});
    MakeButton(root, "Other", {-300, -100});
    GameObject* window = Box(root, "Window", {200, 0}, {400, 300});
    Button* inside = MakeButton(*window, "Inside", {0, 50});
    Button* close = MakeButton(*window, "Close", {0, -50});
    // Closing is done by the button's own listener. Escape has to press cancelButton, which is why
    // "Close" appears in the recorded clicks.
    close->onClick.AddListener([window] { window->SetActive(false); });
    auto* scope = window->AddComponent<NavigationScope>();
    scope->firstSelected = inside;
    scope->cancelButton = close;
    // The window is hidden only after its scope is set up, so the first Tab finds the widgets of
    // the root scope alone.
    window->SetActive(false);
    open->onClick.AddListener([window] { window->SetActive(true); });

    ui.PressKey(UiKey::Tab);
    ASSERT_EQ(Focused(), "Open");
    ui.PressKey(UiKey::Return);
    ui.Step();  // the window shown: the keys carry on in it
    EXPECT_EQ(Focused(), "Inside");
    // Three Tabs are more than the window's two buttons, so the focus has to wrap inside it and
    // may not reach Open or Other underneath.
    for (int i = 0; i < 3; ++i) {
        ui.PressKey(UiKey::Tab);
        EXPECT_TRUE(Focused() == "Inside" || Focused() == "Close") << Focused();
    }
    ui.PressKey(UiKey::Escape);
    // The navigator gets a step to notice that the window is gone before the focus is read.
    ui.Step();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(Focused(), "Open") << "the window below gets back the widget it had";
    EXPECT_EQ(clicks, (std::vector<std::string>{"Open", "Close"}));
}

}  // namespace
}  // namespace qm::testing
