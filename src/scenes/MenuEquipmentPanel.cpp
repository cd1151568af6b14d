// The equipment window of the menu scene.
#include <string>

#include "menu/EquipmentWindow.h"
#include "menu/ItemElement.h"
#include "menu/StartingSceneUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiObjects.h"
#include "presentation/InterfaceStyle.h"
#include "scenes/MenuSceneParts.h"

namespace qm {
namespace {

// All positions below are worked out by hand for this size, so a change here means moving the
// list, the tabs and the info column too.
constexpr Vector2 kPanelSize{660.0f, 610.0f};
// The pool holds four rows of four: more than the largest part's pieces (14).
constexpr int kColumns = 4;
constexpr int kPoolSize = 16;
// Elements are 100 units wide, so a cell of 104 leaves a gap of 4 between neighbours.
constexpr float kCell = 104.0f;
// The height is written as four rows, which is kPoolSize / kColumns = 16 / 4. A larger pool needs
// this raised too, or its extra rows would lie below the content.
constexpr Vector2 kListSize{kColumns * kCell, 4 * kCell};

// One element: its rarity frame (the toggle), the icon, and the level, price
// and rank blocks, of which one shows.
ItemElement* BuildElement(GameObject& content, int index, ToggleGroup& group) {
    // Elements fill the grid row by row. Index 6 gives row 1 and column 2, so its centre is at x =
    // 104 * 2.5 = 260 and y = -104 * 1.5 = -156; y is negative because cells are measured down
    // from the content's top left corner.
    const int row = index / kColumns;
    const int column = index % kColumns;
    RectTransform* cell = MenuWidgets::Place(
        content, "ItemElement" + std::to_string(index + 1), {100.0f, 100.0f}, {0.0f, 1.0f},
        {kCell * (static_cast<float>(column) + 0.5f), -kCell * (static_cast<float>(row) + 0.5f)});
    GameObject& object = cell->gameObject();
    auto* element = object.AddComponent<ItemElement>();
    // The rarity frame is the element's ground (its well tinted by the
    // rarity), the piece's picture stands on it.
    RectTransform* frameRect = CreateUiObject(object, "Rarity", {100.0f, 100.0f});
    frameRect->StretchToParent();
    Image* frame = MenuWidgets::AddImage(*frameRect, "rarity_normal", true);
    element->imageRarity = frame;
    RectTransform* iconRect = CreateUiObject(object, "Icon", {74.0f, 74.0f});
    iconRect->SetAnchoredPosition({0.0f, 9.0f});
    auto* icon = iconRect->gameObject().AddComponent<Image>();
    // The picture lets presses through to the frame beneath, which is the toggle's target graphic.
    icon->SetRaycastTarget(false);
    element->itemImage = icon;

    // The selection mark: a bright rim inside the frame while the element is on.
    RectTransform* markRect = CreateUiObject(object, "Selected", {100.0f, 100.0f});
    markRect->StretchToParent(-3.0f, -3.0f, -3.0f, -3.0f);
    Image* mark = MenuWidgets::AddImage(*markRect, "focus_frame");
    mark->SetColor(Color::FromBytes(255, 255, 255, 200));

    // The level block and the price block below take the same strip, centred 17 units above the
    // element's bottom edge, so they would overlap if both were shown.
    RectTransform* level =
        MenuWidgets::Place(object, "LevelBlock", {92.0f, 24.0f}, {0.5f, 0.0f}, {0.0f, 17.0f});
    // The caption spans -42 to 2 and the number 2 to 46. With one aligned right and the other
    // left, the two meet at 2 and read as one phrase.
    MenuWidgets::AddText(level->gameObject(), "Caption", {44.0f, 24.0f}, {-20.0f, 0.0f}, 16, "Equipment",
                         "ItemLevel", TextAnchor::MiddleRight, MenuWidgets::kMuted);
    element->itemLvl = MenuWidgets::AddLabel(level->gameObject(), "Level", {44.0f, 24.0f}, {24.0f, 0.0f}, 18,
                                             TextAnchor::MiddleLeft, MenuWidgets::kAccent);
    // The element gets the whole block as well as its label, so that hiding the block takes the
    // caption with it. The price and rank blocks are handed over in the same way.
    element->lvlObg = &level->gameObject();

    RectTransform* price =
        MenuWidgets::Place(object, "PriceBlock", {92.0f, 24.0f}, {0.5f, 0.0f}, {0.0f, 17.0f});
    // The coin stands 14 units in from the block's left edge, covering -42 to -22 from the centre.
    // The price label starts at -22, right where the coin ends.
    RectTransform* coin =
        MenuWidgets::Place(price->gameObject(), "Coin", {20.0f, 20.0f}, {0.0f, 0.5f}, {14.0f, 0.0f});
    MenuWidgets::AddImage(*coin, "coin", false, true);
    element->coisPrice = MenuWidgets::AddLabel(price->gameObject(), "Price", {68.0f, 24.0f}, {12.0f, 0.0f},
                                               17, TextAnchor::MiddleLeft, MenuWidgets::kAccent);
    element->coinsLock = &price->gameObject();

    RectTransform* rank = CreateUiObject(object, "RankBlock", {100.0f, 100.0f});
    rank->StretchToParent(5.0f, 5.0f, 5.0f, 5.0f);
    // Dimmed, so the piece still shows what the rank will open.
    Image* dim = MenuWidgets::AddImage(*rank, "white");
    dim->SetColor(Color::FromBytes(6, 10, 8, 130));
    // The lock in the corner and the rank under the piece, so the piece still shows.
    RectTransform* lock =
        MenuWidgets::Place(rank->gameObject(), "Lock", {28.0f, 28.0f}, {1.0f, 1.0f}, {-16.0f, -16.0f});
    MenuWidgets::AddImage(*lock, "lock", false, true);
    element->rankNum = MenuWidgets::AddLabel(rank->gameObject(), "Rank", {90.0f, 40.0f}, {0.0f, -22.0f}, 15,
                                             TextAnchor::MiddleCenter);
    element->rankNum.Get()->SetEffect(InterfaceStyle::kOverScene);
    element->rankLock = &rank->gameObject();

    // The toggle comes last because it ties together parts made above: the frame reacts to the
    // pointer, the mark shows while the toggle is on, and the shared group keeps the selection to
    // one element.
    auto* toggle = object.AddComponent<Toggle>();
    toggle->SetTargetGraphic(frame);
    toggle->SetGraphic(mark);
    toggle->SetGroup(&group);
    toggle->onValueChanged.Bind(element, &ItemElement::OnToggleChanged);
    element->toggle = toggle;
    return element;
}

// Builds the clipped, scrolling list and fills the window's pool of elements. The elements are
// children of the content, not of the viewport, so they move together when the list scrolls.
void BuildList(GameObject& panel, EquipmentWindow& window) {
    // Place takes the centre, hence the half sizes: x = 20 + 208 = 228 and y = -140 - 208 = -348.
    // The list therefore starts 140 units below the panel's top, under the tabs, and ends at 556
    // of 610.
    RectTransform* viewport = MenuWidgets::Place(panel, "ItemList", kListSize, {0.0f, 1.0f},
                                                 {20.0f + kListSize.x / 2, -140.0f - kListSize.y / 2});
    viewport->gameObject().AddComponent<RectMask2D>();
    // The viewport takes presses between the elements, so a drag there scrolls the list.
    Image* backdrop = MenuWidgets::AddImage(*viewport, "white", true);
    backdrop->SetColor(Color::FromBytes(0, 0, 0, 60));
    RectTransform* content = CreateUiObject(viewport->gameObject(), "Content", kListSize);
    // The content is anchored along the viewport's top edge with its pivot there too, so a change
    // of height extends it downwards and the first row stays in place.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    // With the anchors stretched sideways, the width here is added to the viewport's. Zero makes
    // them equal; leaving the 416 from creation would make the content 832 wide.
    content->SetSizeDelta({0.0f, kListSize.y});
    auto* scroll = viewport->gameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetAxes(false, true);
    scroll->SetScrollSensitivity(30.0f);
    window.transformPosItemList = content;

    auto* group = content->gameObject().AddComponent<ToggleGroup>();
    // Pool order is reading order: entry i of itemElementMassObj is the element at grid index i,
    // named with i + 1.
    for (int i = 0; i < kPoolSize; ++i)
        window.itemElementMassObj.emplace_back(BuildElement(content->gameObject(), i, *group));
}

// Builds the four part tabs in one group and stores each toggle in the window's matching field.
// BuildEquipmentPanel reads ToggleHelmet afterwards, so this has to run before its AddScope call.
void BuildTabs(GameObject& panel, MenuSceneParts& parts) {
    EquipmentWindow& window = *parts.equipment;
    auto* group = panel.AddComponent<ToggleGroup>();
    // The key serves both as the object's name and as the text key in "Equipment", while part is
    // the argument OpenEquipmentList receives. The field points at the window's own reference, so
    // the loop can fill it.
    struct Tab {
        const char* key;
        const char* part;
        Ref<Toggle>* field;
    };
    const Tab tabs[] = {{"TabHelmet", "helmet", &window.ToggleHelmet},
                        {"TabArmor", "armor", &window.ToggleArmor},
                        {"TabPants", "pants", &window.TogglePants},
                        {"TabWeapons", "weapons", &window.ToggleWeapons}};
    // Centres fall at -234, -78, 78 and 234, which is symmetric about the panel's middle. The step
    // of 156 leaves 8 units between tabs 148 wide; a fifth tab would need a new start and step.
    float x = -234.0f;
    for (const Tab& tab : tabs) {
        Toggle* toggle =
            parts.ui.AddTabToggle(panel, tab.key, {148.0f, 48.0f}, {x, 220.0f}, "Equipment", tab.key);
        // The helmet tab starts on. It is set without notifying, and before the handler is bound,
        // so building the tabs does not call OpenEquipmentList.
        toggle->SetIsOnWithoutNotify(tab.field == &window.ToggleHelmet);
        toggle->SetGroup(group);
        toggle->onValueChanged.Bind(&window, &EquipmentWindow::OpenEquipmentList, std::string(tab.part));
        *tab.field = toggle;
        x += 156.0f;
    }
}

// The selected piece's name and stat rows, and the action buttons, right of the list.
void BuildInfo(GameObject& panel, MenuSceneParts& parts) {
    EquipmentWindow& window = *parts.equipment;
    // The column's centre is 112 units in from the right edge, at 660 - 112 = 548, so it spans 450
    // to 646. The list ends at 436, which leaves 14 units on either side of the column.
    RectTransform* info =
        MenuWidgets::Place(panel, "ItemInfo", {196.0f, 470.0f}, {1.0f, 1.0f}, {-112.0f, -375.0f});
    GameObject& box = info->gameObject();
    window.itemName = MenuWidgets::AddLabel(box, "ItemName", {196.0f, 56.0f}, {0.0f, 206.0f}, 21,
                                            TextAnchor::MiddleCenter, MenuWidgets::kAccent);
    // The key names the row's object and picks its label from "Stats". The two pointers are the
    // window's fields for the whole row and for its number.
    struct Row {
        const char* key;
        Ref<GameObject>* object;
        Ref<Text>* value;
    };
    // The order of this table is the order of the rows from top to bottom.
    const Row rows[] = {{"MaxHp", &window.maxHpObj, &window.maxHpText},
                        {"Damage", &window.damageObj, &window.damageText},
                        {"AttackSpeed", &window.attackSpeedObj, &window.attackSpeedText},
                        {"MovementSpeed", &window.movementSpeedObj, &window.movementSpeedText},
                        {"CriticalChance", &window.criticalChanceObj, &window.criticalChanceText},
                        {"Vampirism", &window.vampirismObj, &window.vampirismText},
                        {"ChanceBleeding", &window.chanceBleedingObj, &window.chanceBleedingText},
                        {"ChanceDodge", &window.chanceDodgeObj, &window.chanceDodgeText},
                        {"Regeneration", &window.regenerationObj, &window.regenerationText}};
    // The rows stack from the top: a piece shows only the stats it gives.
    RectTransform* list = MenuWidgets::Place(box, "Stats", {196.0f, 250.0f}, {0.5f, 1.0f}, {0.0f, -190.0f});
    // Nine rows of 26 with eight gaps of 2 come to 250, exactly the list's height, so one more
    // stat needs more room.
    auto* layout = list->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(2.0f);
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    for (const Row& row : rows) {
        RectTransform* line =
            CreateUiObject(list->gameObject(), std::string(row.key) + "Obj", {196.0f, 26.0f});
        // The label covers -98 to 32 and the value 32 to 98, together the full 196 units of the
        // row.
        MenuWidgets::AddText(line->gameObject(), "Label", {130.0f, 26.0f}, {-33.0f, 0.0f}, 16, "Stats",
                             row.key, TextAnchor::MiddleLeft, MenuWidgets::kMuted);
        *row.value = MenuWidgets::AddLabel(line->gameObject(), "Value", {66.0f, 26.0f}, {65.0f, 0.0f}, 17,
                                           TextAnchor::MiddleRight);
        *row.object = &line->gameObject();
    }

    Button* worn = parts.ui.AddButton(box, "DropArmorButton", {190.0f, 40.0f}, {0.5f, 0.0f}, {0.0f, 150.0f},
                                      "panel_dark", "Equipment", "DropArmor", 17);
    worn->onClick.Bind(&window, &EquipmentWindow::DropArmorOnDressed);
    // Buy shares its place with the equip button made below, so only one of them should be shown
    // at a time.
    Button* buy = parts.ui.AddButton(box, "BuyButton", {190.0f, 56.0f}, {0.5f, 0.0f}, {0.0f, 40.0f},
                                     "button_green", "Equipment", "Buy", 24);
    buy->onClick.Bind(&window, &EquipmentWindow::BuyItem);
    window.buyButton = &buy->gameObject();

    Button* upgrade = parts.ui.AddButton(box, "UpgradeButton", {190.0f, 56.0f}, {0.5f, 0.0f}, {0.0f, 98.0f},
                                         "button", "Equipment", "Upgrade", 20);
    // The caption moves up by 11 units to make room for the cost line, whose centre is 13 below
    // the button's middle.
    if (Transform* label = upgrade->transform().Find("Label"))
        label->gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 11.0f});
    RectTransform* cost =
        MenuWidgets::Place(upgrade->gameObject(), "Cost", {120.0f, 22.0f}, {0.5f, 0.5f}, {0.0f, -13.0f});
    // The coin covers the first 20 units of the cost line, -60 to -40 from its centre, and the
    // price starts at -36.
    RectTransform* coin =
        MenuWidgets::Place(cost->gameObject(), "Coin", {20.0f, 20.0f}, {0.0f, 0.5f}, {10.0f, 0.0f});
    MenuWidgets::AddImage(*coin, "coin", false, true);
    window.priceUpgradeText =
        MenuWidgets::AddLabel(cost->gameObject(), "PriceUpgrade", {96.0f, 22.0f}, {12.0f, 0.0f}, 18,
                              TextAnchor::MiddleLeft, MenuWidgets::kOnGold);
    upgrade->onClick.Bind(&window, &EquipmentWindow::UpdateItem);
    window.upgradeButton = &upgrade->gameObject();

    Button* equip = parts.ui.AddButton(box, "EquipButton", {190.0f, 56.0f}, {0.5f, 0.0f}, {0.0f, 40.0f},
                                       "button_green", "Equipment", "Equip", 24);
    equip->onClick.Bind(&window, &EquipmentWindow::EquipItem);
    window.equipButton = &equip->gameObject();
    // The window keeps this label besides the button, so its text can be changed without another
    // search for the child.
    if (Transform* label = equip->transform().Find("Label"))
        window.equipButtonText = label->gameObject().GetComponent<Text>();
    // These three start hidden, as no piece has been chosen yet; DropArmorButton is left showing.
    for (Button* hidden : {buy, upgrade, equip}) hidden->gameObject().SetActive(false);
}

}  // namespace

// Builds the whole window and leaves it hidden. The screen, the root and the EquipmentWindow in
// parts must already be set, since they are used here without a check.
void BuildEquipmentPanel(MenuSceneParts& parts) {
    StartingSceneUI* screen = parts.screen;
    RectTransform* window = CreateUiObject(*parts.root, "EquipmentWindow", {1280.0f, 720.0f});
    window->StretchToParent();
    screen->equipmentWindow = &window->gameObject();
    // The centre is 345 units in from the window's right edge and half the panel's width is 330,
    // which leaves a margin of 15.
    RectTransform* panel = MenuWidgets::AddPanel(window->gameObject(), "EquipmentPanel", kPanelSize,
                                                 {1.0f, 0.5f}, {-345.0f, -38.0f});
    GameObject& box = panel->gameObject();
    MenuWidgets::AddText(box, "Title", {300.0f, 44.0f}, {-150.0f, 272.0f}, 30, "Equipment", "Title",
                         TextAnchor::MiddleLeft);
    Button* back = parts.ui.AddButton(box, "BackButton", {150.0f, 46.0f}, {1.0f, 1.0f}, {-90.0f, -34.0f},
                                      "panel_dark", "UI", "Back", 22);
    // Back carries three handlers: the one DropArmorButton also uses, the change to the "MainMenu"
    // window, and the camera move with true.
    back->onClick.Bind(parts.equipment, &EquipmentWindow::DropArmorOnDressed);
    back->onClick.Bind(screen, &StartingSceneUI::OpenWindow, std::string("MainMenu"));
    back->onClick.Bind(screen, &StartingSceneUI::StartMoveCamera, true);

    BuildTabs(box, parts);
    BuildList(box, *parts.equipment);
    BuildInfo(box, parts);
    // The scope is given the helmet tab and the back button, so both must exist by now.
    MenuWidgets::AddScope(window->gameObject(), parts.equipment->ToggleHelmet.Get(), back);
    // Hidden only once everything is in place; the screen holds the object in equipmentWindow and
    // can show it from there.
    window->gameObject().SetActive(false);
}

}  // namespace qm
