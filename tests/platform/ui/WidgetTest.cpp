/*
 * Drives buttons, toggles, sliders, input fields, drag handlers and scroll views through simulated
 * pointer and key input, then checks their state and the notifications they sent. A fixture builds
 * one widget on an overlay canvas and records what its listeners receive, and the tests compare
 * those records after each gesture. Several tests destroy, hide or clone objects in the middle of
 * this, since events can then reach something that is gone. Fixture members are initialised in the
 * order they are declared, and later ones use earlier ones, so that order must be kept.
 */
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/core/Find.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace qm::testing {
namespace {

// Target for bound button calls, with one method for each shape in use: no argument, a number and
// a string.
class Counter : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    void Add(int amount) { hits += amount; }
    void Open(const std::string& window) { opened = window; }
    std::string opened;
};

// The button covers x 540 to 740 and y 320 to 400 on screen.
struct ButtonTest : UiTest {
    Canvas* canvas = MakeCanvas("Screen");
    GameObject* object = Box(canvas->gameObject(), "Buy", {0, 0}, {200, 80});
    Button* button = object->AddComponent<Button>();
    int clicks = 0;

    ButtonTest() {
        button->SetTargetGraphic(object->GetComponent<Image>());
        // The label is as large as the button and drawn over it, so a click on the middle meets
        // the text first and has to be passed up to the parent.
        CreateUiObject(*object, "Label", {200, 80})->gameObject().AddComponent<Text>("Buy");
        button->onClick.AddListener([this] { ++clicks; });
    }
};

TEST_F(ButtonTest, ClickThroughItsLabelInvokesOnClickOnce) {
    ASSERT_TRUE(ui.Click("Buy"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedWhileHeldAndNoClickWhenReleasedElsewhere) {
    ui.Press({640, 360});
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    // The target graphic's drawn colour follows the button's state, here the pressed one.
    EXPECT_EQ(object->GetComponent<Image>()->drawColor(), button->colors().pressed);
    // Outside the button, so the release does not complete a click and the state falls back to
    // Normal.
    ui.MoveTo({1000, 600});
    ui.Release({1000, 600});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);
}

TEST_F(ButtonTest, NotInteractableItselfOrThroughItsWindowDoesNothing) {
    button->SetInteractable(false);
    EXPECT_TRUE(ui.Click("Buy"));  // still hit: it covers what lies beneath
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
    EXPECT_FLOAT_EQ(object->GetComponent<Image>()->drawColor().a, button->colors().disabled.a);
    // Made interactable again, so that the group added next is the one thing left to stop the
    // second click.
    button->SetInteractable(true);
    canvas->gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_TRUE(ui.Click("Buy"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, HiddenButtonCannotBeClicked) {
    object->SetActive(false);
    // Clicking by object reports failure when the object is hidden; the tap below tries the same
    // place by position, with no object named.
    EXPECT_FALSE(ui.Click(*object));
    ui.Tap({640, 360});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ClickHandlerThatDestroysItsScreenIsSafe) {
    // Runs between the fixture's counting listener and the one added next. The remaining listeners
    // must still be called although the button that owns the event has been destroyed, which gives
    // 1 + 1 = 2 clicks.
    button->onClick.AddListener([this] { Object::DestroyImmediate(&canvas->gameObject()); });
    button->onClick.AddListener([this] { ++clicks; });  // runs after the screen is gone
    ASSERT_TRUE(ui.Click("Buy"));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(FindGameObject("Screen"), nullptr);
    ui.Tap({640, 360});  // the pointer still remembers the destroyed button
    ui.MoveTo({700, 380});
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(ui.events().IsPointerOverGameObject());
}

TEST_F(ButtonTest, DeferredDestroyOfTheScreenInTheClickAlsoHolds) {
    // Unlike DestroyImmediate, Destroy leaves the screen in place until later, so a step is needed
    // before checking that it is gone.
    button->onClick.AddListener([this] { Object::Destroy(&canvas->gameObject()); });
    ASSERT_TRUE(ui.Click("Buy"));
    ui.Step();
    EXPECT_EQ(FindGameObject("Screen"), nullptr);
    EXPECT_EQ(clicks, 1);
}

// Destroys its own object when pressed: the release then has nobody to go to.
class SelfDestructOnPress : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    int ups = 0;
    // The component goes with its object, so nothing that touches a member may follow this call.
    void OnPointerDown(PointerEventData&) override { Object::DestroyImmediate(&gameObject()); }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

TEST_F(UiTest, PressHandlerThatDestroysItsObjectIsSafe) {
    Canvas* canvas = MakeCanvas();
    Box(canvas->gameObject(), "Trap", {0, 0}, {100, 100})->AddComponent<SelfDestructOnPress>();
    // The press destroys the target, so the moves and the release that follow must cope with a
    // pointer whose pressed object no longer exists.
    ui.Drag({640, 360}, {700, 360});
    EXPECT_EQ(FindGameObject("Trap"), nullptr);
}

// A bound call is stored as a target and a method, so cloning can point it at the clone's own
// Counter. A listener added as a lambda cannot be redirected that way and is not carried over to
// the clone.
TEST_F(UiTest, CloneKeepsBindingsRetargetedButNotRunTimeListeners) {
    Canvas* canvas = MakeCanvas();
    GameObject* row = world.scene->CreateTemplate("Row");
    row->AddComponent<RectTransform>()->SetSizeDelta({200, 50});
    row->AddComponent<Image>();
    auto* counter = row->AddComponent<Counter>();
    auto* button = row->AddComponent<Button>();
    button->onClick.Bind(counter, &Counter::Hit);
    button->onClick.Bind(counter, &Counter::Add, 10);
    button->onClick.Bind(counter, &Counter::Open, "Equipment");
    int lambdaCalls = 0;
    button->onClick.AddListener([&] { ++lambdaCalls; });

    // The template is not part of the shown scene; parenting the clone to the canvas is what makes
    // it clickable.
    GameObject* clone = Object::Instantiate(row, &canvas->transform());
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(ui.Click(*clone));
    // Hit adds 1 and Add brings its stored 10, making 11 on the clone, while the template's own
    // counter stays at 0.
    EXPECT_EQ(clone->GetComponent<Counter>()->hits, 11);
    EXPECT_EQ(clone->GetComponent<Counter>()->opened, "Equipment");
    EXPECT_EQ(counter->hits, 0);
    EXPECT_EQ(lambdaCalls, 0);
}

// Three tabs, TabA to TabC, centred at x -300, 0 and 300. They are 200 wide, so gaps of 100 keep a
// click on one from touching another.
struct ToggleGroupTest : UiTest {
    Canvas* canvas = MakeCanvas();
    ToggleGroup* group = canvas->gameObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> changes;

    ToggleGroupTest() {
        for (int i = 0; i < 3; ++i) {
            std::string name = std::string("Tab") + static_cast<char>('A' + i);
            GameObject* tab =
                Box(canvas->gameObject(), name, {-300.0f + 300.0f * static_cast<float>(i), 0}, {200, 80});
            auto* mark = Box(*tab, "Mark", {0, 0}, {20, 20})->GetComponent<Image>();
            // The mark sits in the middle of its tab, where a click lands; with raycasts off the
            // press reaches the tab itself.
            mark->SetRaycastTarget(false);
            Toggle* toggle = tab->AddComponent<Toggle>();
            toggle->SetGraphic(mark);
            toggle->SetGroup(group);
            // The name is captured by copy because the loop's variable is gone by the time the
            // listener runs.
            toggle->onValueChanged.AddListener(
                [this, name](bool on) { changes.push_back(name + (on ? ":on" : ":off")); });
            tabs.push_back(toggle);
        }
        // Set without notifying, so the record of changes is still empty when a test begins.
        tabs[0]->SetIsOnWithoutNotify(true);
    }
    // Hands over the recorded changes and empties the record, so a check sees just what happened
    // since the previous one.
    std::vector<std::string> Take() { return std::exchange(changes, {}); }
};

TEST_F(ToggleGroupTest, OneOnAtATimeWithEveryChangeNotified) {
    ASSERT_TRUE(ui.Click("TabB"));
    // The toggle that gives way is notified before the one that was clicked.
    EXPECT_EQ(Take(), (std::vector<std::string>{"TabA:off", "TabB:on"}));
    EXPECT_FALSE(tabs[0]->graphic()->enabled());
    EXPECT_TRUE(tabs[1]->graphic()->enabled());

    ASSERT_TRUE(ui.Click("TabB"));  // the last one on stays on: no change, no notification
    EXPECT_TRUE(tabs[1]->isOn());
    EXPECT_TRUE(Take().empty());

    tabs[2]->SetIsOn(true);  // from code, as the menu switches its helmet tab on
    EXPECT_EQ(Take(), (std::vector<std::string>{"TabB:off", "TabC:on"}));

    // With switching off allowed, clicking the toggle that is on turns it off and may leave the
    // group with none.
    group->SetAllowSwitchOff(true);
    ASSERT_TRUE(ui.Click("TabC"));
    EXPECT_EQ(Take(), (std::vector<std::string>{"TabC:off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, GroupStartsWithItsFirstToggleOnWhenNoneIs) {
    group->SetAllowSwitchOff(true);  // let the first one go off...
    tabs[0]->SetIsOnWithoutNotify(false);
    group->SetAllowSwitchOff(false);  // ...then the group's Start must put one back on
    // Start has to be still pending at this point, so nothing in this test steps the world
    // earlier. Turning the toggle back on does notify, unlike the silent change above.
    ui.Step();
    EXPECT_TRUE(tabs[0]->isOn());
    EXPECT_EQ(Take(), (std::vector<std::string>{"TabA:on"}));
}

struct SliderTest : UiTest {
    Canvas* canvas = MakeCanvas();
    GameObject* object = Box(canvas->gameObject(), "Volume", {0, 0}, {200, 20});  // x 540..740 on screen
    Slider* slider = object->AddComponent<Slider>();
    RectTransform* fill = CreateUiObject(*object, "Fill");
    std::vector<float> values;

    SliderTest() {
        // The fill begins by covering the whole track; the slider then shows its value by moving
        // the fill's right anchor.
        fill->StretchToParent();
        slider->SetFillRect(fill);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheTrack) {
    ui.Press({590, 360});
    // The track starts at x 540 and is 200 wide: (590 - 540) / 200 = 0.25, and 594 gives 0.27.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
    ui.MoveTo({594, 360});  // a small move: the slider follows without a drag threshold
    EXPECT_NEAR(slider->value(), 0.27f, 1e-5f);
    ui.MoveTo({900, 400});  // past the end
    ui.Release({900, 400});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // One notification for the press and one for each of the two moves; the release at the same
    // place adds none.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
    // The silent setter still moves the fill, but the count of notifications stays at 3.
    slider->SetValueWithoutNotify(0.4f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.4f);
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(SliderTest, WholeNumbersRangeAndBadValues) {
    slider->SetWholeNumbers(true);
    slider->SetMaxValue(10.0f);
    // Drops anything the range set-up may have recorded, so the list compared below starts with
    // the tap.
    values.clear();
    ui.Tap({606, 360});  // 33 % of the track
    // (606 - 540) / 200 = 0.33 of a range of 10 is 3.3, which rounds to 3.
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->SetValue(5.6f);
    EXPECT_FLOAT_EQ(slider->value(), 6.0f);
    slider->SetValue(42.0f);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // NaN is ignored and the last value kept, so it must not show up among the notifications
    // either.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    slider->SetValue(10.0f);  // unchanged: no notification
    EXPECT_EQ(values, (std::vector<float>{3.0f, 6.0f, 10.0f}));
    slider->SetMaxValue(4.0f);  // the value follows the range down
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider->SetInteractable(false);
    // The drag reports success because the track is still hit; the slider just does not react.
    ASSERT_TRUE(ui.Drag({560, 360}, {720, 360}));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(values.empty());
}

struct InputFieldTest : UiTest {
    Canvas* canvas = MakeCanvas();
    GameObject* object = Box(canvas->gameObject(), "NameInput", {0, 0}, {300, 50});
    InputField* field = object->AddComponent<InputField>();
    Text* label = CreateUiObject(*object, "Label", {300, 50})->gameObject().AddComponent<Text>();
    std::vector<std::string> ended;
    int changes = 0;

    InputFieldTest() {
        // With raycasts off on the label, a press over the text lands on the field's own image.
        label->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->onEndEdit.AddListener([this](const std::string& text) { ended.push_back(text); });
        field->onValueChanged.AddListener([this](const std::string&) { ++changes; });
    }
};

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->SetCharacterLimit(5);
    ASSERT_TRUE(ui.Click("NameInput"));
    EXPECT_TRUE(field->isFocused());
    ASSERT_TRUE(ui.Type("Грач"));
    // Four characters are in and the limit is 5, so the first letter fits and the rest is dropped.
    // The 5 Cyrillic letters take 2 bytes each, hence the size of 10.
    ASSERT_TRUE(ui.Type("ёжик"));  // only one more character fits
    EXPECT_EQ(field->text(), "Грачё");
    EXPECT_EQ(field->text().size(), 10u);
    ui.PressKey(UiKey::Backspace);  // one character, two bytes
    EXPECT_EQ(field->text(), "Грач");
    // Four bytes in UTF-8 but one character, so it takes the single place that the backspace
    // freed.
    ASSERT_TRUE(ui.Type("🦆"));
    EXPECT_EQ(field->text(), "Грач🦆");
    ui.PressKey(UiKey::Left);
    ui.PressKey(UiKey::Left);
    // The caret counts characters: from 5, two steps left give 3, just before the fourth letter,
    // which Delete then removes.
    EXPECT_EQ(field->caretPosition(), 3u);
    ui.PressKey(UiKey::Delete);
    EXPECT_EQ(field->text(), "Гра🦆");
    // Return ends the edit and reports the final text once.
    ui.PressKey(UiKey::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Гра🦆"}));
    EXPECT_EQ(label->text(), "Гра🦆");
    ASSERT_TRUE(ui.Type("x"));  // still selected but no longer editing
    EXPECT_EQ(field->text(), "Гра🦆");
}

TEST_F(InputFieldTest, EscapeRestoresAndPressingElsewhereEndsTheEdit) {
    field->SetTextWithoutNotify("Bob");
    ASSERT_TRUE(ui.Click("NameInput"));
    ASSERT_TRUE(ui.Type("by"));
    // Escape puts back the text from before the edit and still ends it, which is why "Bob" is the
    // first entry reported below.
    ui.PressKey(UiKey::Escape);
    EXPECT_EQ(field->text(), "Bob");
    ASSERT_TRUE(ui.Click("NameInput"));
    ASSERT_TRUE(ui.Type("!"));
    // The field covers x 490 to 790 and y 335 to 385, so this press hits nothing; it ends the edit
    // with the typed text kept and clears the selection.
    ui.Tap({50, 50});  // empty screen
    EXPECT_EQ(ended, (std::vector<std::string>{"Bob", "Bob!"}));
    EXPECT_EQ(ui.events().currentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, TypedInputIsCleanedAndShownLiterally) {
    ASSERT_TRUE(ui.Click("NameInput"));
    ASSERT_TRUE(ui.Type("a\xff\xc0\x01\tb\xe2\x82"));  // bad bytes, controls, a cut-off sequence
    EXPECT_EQ(field->text(), "ab");
    ASSERT_TRUE(ui.Type("<color=red>x</color>"));
    // With rich text left on, typed tags would be taken as markup and vanish from view.
    EXPECT_FALSE(label->supportRichText());
    EXPECT_EQ(label->visibleText(), "ab<color=red>x</color>");
}

TEST_F(InputFieldTest, TextSetFromCodeIsCutAtACharacterBoundary) {
    field->SetCharacterLimit(3);
    field->SetText("🦆🦆🦆🦆");
    EXPECT_EQ(field->text(), "🦆🦆🦆");
    // Lowering the limit trims text already held. Together with SetText that makes the two changes
    // counted at the end; setting the first limit on an empty field made none.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->text(), "🦆🦆");
    EXPECT_EQ(changes, 2);
}

TEST_F(InputFieldTest, HidingTheFieldMidEditHandsTheTextOverDestroyingItDoesNot) {
    ASSERT_TRUE(ui.Click("NameInput"));
    ASSERT_TRUE(ui.Type("Ann"));
    // Hiding the field ends the edit and reports its text, so a window closed while typing does
    // not lose it.
    canvas->gameObject().SetActive(false);
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));
    canvas->gameObject().SetActive(true);
    ASSERT_TRUE(ui.Click("NameInput"));
    ASSERT_TRUE(ui.Type("e"));
    // The field is being edited again with new input, but destruction reports nothing, so the list
    // keeps its single entry.
    Object::DestroyImmediate(&canvas->gameObject());
    EXPECT_EQ(ended.size(), 1u);
}

// The joystick's shape: down, drag and up on one object, turned into an
// input of at most length 1 from the local point.
class Pad : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    std::vector<std::string> events;
    Vector2 input;
    void OnPointerDown(PointerEventData& e) override { Track("down", e); }
    void OnDrag(PointerEventData& e) override { Track("drag", e); }
    // A release also returns the input to zero, so the stick does not stay pushed.
    void OnPointerUp(PointerEventData&) override {
        events.push_back("up");
        input = {};
    }

private:
    // The event is recorded before the conversion, so it is counted even when the point cannot be
    // mapped, in which case the last input stays.
    void Track(const char* what, PointerEventData& e) {
        events.push_back(what);
        const RectTransform* rect = GetComponent<RectTransform>();
        Vector2 local;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position, e.pressEventCamera(),
                                                                      local)) {
            return;
        }
        // Half the pad's size maps to 1: on a pad 200 wide, a local x of 50 gives 0.5 and the rim
        // at 100 gives 1.
        input = {2.0f * local.x / rect->rect().width, 2.0f * local.y / rect->rect().height};
        // Shortened just when beyond the rim, so the direction is kept and smaller pushes stay
        // proportional.
        if (input.Magnitude() > 1.0f) input = input.Normalized();
    }
};

TEST_F(UiTest, DragHandlersGetDownDragUpWithPositions) {
    Canvas* canvas = MakeCanvas();
    RectTransform* pad = CreateUiObject(canvas->gameObject(), "Joystick", {200, 200});
    // Anchored to the parent's corner at the screen's origin, so the pad's centre is at pixel
    // (150, 150) and it covers 50 to 250 both ways.
    pad->SetAnchors({0, 0}, {0, 0});
    pad->SetAnchoredPosition({150, 150});
    pad->gameObject().AddComponent<Image>();
    Pad* probe = pad->gameObject().AddComponent<Pad>();

    ui.Press({150, 150});
    ui.MoveTo({155, 150});  // under the drag threshold
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down"}));
    ui.MoveTo({400, 150});  // past the rim, off the pad: the drag stays with it
    // Local x is 400 - 150 = 250, which maps to 2.5 and is cut to length 1.
    EXPECT_NEAR(probe->input.x, 1.0f, 1e-5f);
    EXPECT_NEAR(probe->input.y, 0.0f, 1e-5f);
    // The delta runs from the previous position and not from the press: 400 - 155 = 245.
    EXPECT_NEAR(ui.events().pointer(EventSystem::kMousePointerId)->delta.x, 245.0f, 1e-3f);
    ui.MoveTo({400, 400});
    // The local point (250, 250) maps to (2.5, 2.5); normalised, both parts become the square root
    // of 0.5, about 0.707.
    EXPECT_NEAR(probe->input.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(probe->input.y, std::sqrt(0.5f), 1e-5f);
    ui.Release({400, 400});
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
    EXPECT_EQ(probe->input, Vector2{});
}

struct ScrollTest : UiTest {
    Canvas* canvas = MakeCanvas();
    GameObject* view = Box(canvas->gameObject(), "List", {0, 0}, {200, 200});  // y 260..460 on screen
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    RectTransform* content = CreateUiObject(*view, "Content", {0, 0});
    std::vector<int> clicked;

    ScrollTest() {
        view->AddComponent<RectMask2D>();
        // Anchors along the view's top edge and a pivot at the content's own top make position 0
        // the top of the list; a growing y moves the content up and brings later entries into
        // view.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1.0f});
        auto* layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
        // Just the height follows the entries, 10 * 50 = 500; the width comes from the anchors.
        layout->SetFitToContent(false, true);
        for (int i = 0; i < 10; ++i) {
            GameObject* entry = Box(content->gameObject(), "Entry" + std::to_string(i), {0, 0}, {200, 50});
            // The index is captured by copy, so a click records which entry received it.
            entry->AddComponent<Button>()->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll->SetContent(content);
        scroll->SetAxes(false, true);
    }
};

TEST_F(ScrollTest, DragScrollsWithoutClickingAndClampsAtTheEnd) {
    ASSERT_TRUE(ui.Click("Entry3"));
    EXPECT_EQ(clicked, (std::vector<int>{3}));
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);  // at the top

    // The press at y 300 lies on Entry3, which covers 260 to 310 while the list is at the top.
    // Moving 100 pixels up shifts the content by 100.
    ASSERT_TRUE(ui.Drag({640, 300}, {640, 400}));
    EXPECT_NEAR(content->anchoredPosition().y, 100.0f, 1e-3f);
    EXPECT_EQ(clicked, (std::vector<int>{3}));  // the press on Entry3 became a scroll
    EXPECT_FALSE(ui.Click("Entry0"));           // scrolled out of the viewport: clipped away

    ASSERT_TRUE(ui.Drag({640, 280}, {640, 1000}));
    // The drag covers 720 pixels but stops at the furthest offset, 500 - 200 = 300, where the
    // normalised position is 0.
    EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 1e-3f);  // 500 of content in 200 of view
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 1e-5f);

    scroll->SetScrollSensitivity(50.0f);
    ui.Scroll({640, 360}, {0, 1});  // wheel up shows what is above
    // One wheel notch times the sensitivity of 50 takes the offset from 300 to 250.
    EXPECT_NEAR(content->anchoredPosition().y, 250.0f, 1e-3f);
    // Entry8 covers 400 to 450 of the content, which is 150 to 200 of the view at offset 250.
    ASSERT_TRUE(ui.Click("Entry8"));  // the lowest entry fully in view at this offset
    EXPECT_EQ(clicked, (std::vector<int>{3, 8}));
}

TEST_F(ScrollTest, ShortContentStaysAtTheTop) {
    // Two entries remain, 100 of content in 200 of view, because the layout leaves hidden ones
    // out; there is no range left to scroll.
    for (int i = 2; i < 10; ++i) FindGameObject("Entry" + std::to_string(i))->SetActive(false);
    ASSERT_TRUE(ui.Drag({640, 300}, {640, 450}));
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
    // Asking for the bottom would otherwise give an offset of 100 - 200 = -100 and pull the short
    // list down from the top.
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace qm::testing
