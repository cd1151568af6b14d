/*
 * Builds the menu scene and the small loading scene entirely in code, creating objects, attaching
 * components and linking them by hand. The menu is returned as a list of steps that share one
 * MenuSceneParts, through which a step passes on what later ones need. The order matters: managers
 * and sound come first, then the canvas with its StartingSceneUI and the world, then the header,
 * stats and main menu, then the remaining windows and the focus navigator. The builders mostly
 * create labels and store them in the screen's fields, leaving the values to the components, while
 * buttons are bound directly to the screen's methods.
 */
#include "scenes/MenuScene.h"

#include <string>

#include "framework/SceneLoad.h"
#include "localization/Localization.h"
#include "menu/CharacterSpread.h"
#include "menu/EquipmentWindow.h"
#include "menu/StartingSceneManager.h"
#include "menu/StartingSceneSoundManager.h"
#include "menu/StartingSceneUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiObjects.h"
#include "presentation/GameMixer.h"
#include "presentation/InterfaceStyle.h"
#include "presentation/SpriteManager.h"
#include "profile/CharacterEquipment.h"
#include "scenes/FighterTemplates.h"
#include "scenes/MenuSceneParts.h"

namespace qm {
namespace {

// The resolution the layouts are measured in. The three canvases of this file are created with it,
// so the offsets and sizes below are in these units and not in screen pixels.
constexpr Vector2 kReference{1280.0f, 720.0f};

// The camera looks along +z at the character standing at the origin, facing
// it. The equipment view moves it to the right (only its position moves), so
// the character stands between the stat panel and the equipment window.
constexpr Vector3 kCameraHome{0.0f, 1.45f, -4.6f};
// Differs from the home placement in x alone. Changing the height or distance as well would alter
// the framing, because the pitch stays the same in both views.
constexpr Vector3 kCameraEquipment{1.05f, 1.45f, -4.6f};
// Over the 4.6 units to the character this lowers the line of sight by about 0.48, from 1.45 to
// roughly 0.97, so the view centres near the middle of the figure and not on its head.
constexpr float kCameraPitch = 6.0f;  // degrees down

// Has to run before any button is made through parts.ui, because the widgets receive the sound
// manager here.
void BuildAudio(Scene& scene, MenuSceneParts& parts) {
    GameObject* audio = scene.CreateGameObject("MenuAudio");
    parts.sounds = audio->AddComponent<StartingSceneSoundManager>();
    parts.ui.sounds = parts.sounds;

    // Music and effects play through separate sources on separate mixer groups, which lets each
    // volume slider act on one without touching the other.
    auto* music = audio->CreateChild("Music")->AddComponent<AudioSource>();
    music->SetOutputAudioMixerGroup(GameMixer::Music());
    music->SetClip(WavFile::Load("Audio/music_menu"));
    music->SetLoop(true);
    auto* effects = audio->CreateChild("Effects")->AddComponent<AudioSource>();
    effects->SetOutputAudioMixerGroup(GameMixer::Effects());
    // This source has no clip of its own at this point and is meant to sound on demand, so it must
    // not start with the scene. The music source keeps its default.
    effects->SetPlayOnAwake(false);
    parts.sounds->MusicSource = music;
    parts.sounds->EffectsSource = effects;
    // The position in the list is the clip's index, 0 for the button press and 1 for a purchase,
    // so new clips belong at the end.
    parts.sounds->AudioClipMass = {WavFile::Load("Audio/button_press"), WavFile::Load("Audio/buy")};
}

// The camera, its two placements, the light, the platform and the preview character.
void BuildWorld(Scene& scene, MenuSceneParts& parts) {
    // Uses parts.screen and parts.equipment without a check, so both must exist by now. The screen
    // receives three transforms, the camera and the two places it can stand.
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(40.0f);
    camera->SetClipPlanes(0.3f, 60.0f);
    camera->SetShadowDistance(10.0f);  // the stone and the character: crisp shadows at this nearness
    camera->SetBackgroundColor(Color::FromBytes(34, 52, 58));
    cameraObject->transform().SetPosition(kCameraHome);
    cameraObject->transform().SetRotation(Quaternion::Euler(kCameraPitch, 0.0f, 0.0f));
    // The two placements are empty objects that carry just a position. They get no rotation
    // because the camera keeps its own when it moves between them.
    GameObject* home = scene.CreateGameObject("StartPosCamera");
    home->transform().SetPosition(kCameraHome);
    GameObject* equipmentView = scene.CreateGameObject("EquipmentPosCamera");
    equipmentView->transform().SetPosition(kCameraEquipment);
    parts.screen->camera = &cameraObject->transform();
    parts.screen->startPosCamera = &home->transform();
    parts.screen->equipmentPosCamera = &equipmentView->transform();

    GameObject* sun = scene.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles({40.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();
    RenderSettings::SetAmbientLight(Color::FromBytes(96, 108, 116));

    // A round stone on the marsh the character stands on.
    GameObject* platform = scene.CreateGameObject("Platform");
    // Taking the vertical scale as half the height, the stone's top lies at -0.06 + 0.06 = 0,
    // level with the character's feet. The wide disc's top is then at -0.2 + 0.08 = -0.12, exactly
    // the stone's underside, so the two meet without a gap. Changing a thickness means moving the
    // centre too.
    CreatePrimitive(*platform, PrimitiveType::Cylinder, Color::FromBytes(84, 92, 88), {0.0f, -0.06f, 0.0f},
                    {2.6f, 0.06f, 2.6f});
    CreatePrimitive(*platform, PrimitiveType::Cylinder, Color::FromBytes(52, 74, 60), {0.0f, -0.2f, 0.0f},
                    {14.0f, 0.08f, 14.0f});

    GameObject* preview = FighterTemplates::CreatePreviewCharacter(scene);
    preview->transform().SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));  // facing the camera
    // The equipment window was created a step earlier, without a character. This link lets it
    // reach the preview's equipment, and it relies on the template carrying that component.
    parts.equipment->characterEquipment = preview->GetComponent<CharacterEquipment>();
    // The component lives on an object of its own and works on the preview through Target, so the
    // character template needs nothing that belongs to the menu.
    auto* spread = scene.CreateGameObject("CharacterSpread")->AddComponent<CharacterSpread>();
    spread->Target = &preview->transform();
}

// Rank badge, name and experience bar on the left; coins and diamonds on the right.
void BuildHeader(MenuSceneParts& parts) {
    // Fills the screen's fields for level, name, experience and both currencies. The labels are
    // created without text, since the values come from the screen and not from this builder.
    MenuWidgets& ui = parts.ui;
    StartingSceneUI& screen = *parts.screen;
    RectTransform* header = CreateUiObject(*parts.root, "Header", {1280.0f, 84.0f});
    // The bar is pinned to both sides of the top edge so that it follows the canvas width. With
    // stretched anchors the size delta is added to the parent's width, so it is set to 0; the 1280
    // given at creation would make the bar far too wide.
    header->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    header->SetPivot({0.5f, 1.0f});
    header->SetSizeDelta({0.0f, 84.0f});
    MenuWidgets::AddImage(*header, "panel_dark", true);
    GameObject& bar = header->gameObject();

    RectTransform* badge = MenuWidgets::Place(bar, "RankBadge", {66.0f, 66.0f}, {0.0f, 0.5f}, {50.0f, 0.0f});
    MenuWidgets::AddImage(*badge, "spell_slot", false, true);
    screen.textAccountLevel = MenuWidgets::AddLabel(badge->gameObject(), "AccountLevel", {66.0f, 44.0f}, {},
                                                    30, TextAnchor::MiddleCenter, MenuWidgets::kAccent);

    // The name, and under it the rank's progress: "Rank [bar with 12 / 50]".
    RectTransform* who = MenuWidgets::Place(bar, "Account", {360.0f, 70.0f}, {0.0f, 0.5f}, {275.0f, 0.0f});
    screen.textName = MenuWidgets::AddLabel(who->gameObject(), "Name", {360.0f, 34.0f}, {0.0f, 14.0f}, 26,
                                            TextAnchor::MiddleLeft);
    MenuWidgets::AddText(who->gameObject(), "RankCaption", {80.0f, 22.0f}, {-140.0f, -18.0f}, 16, "UI",
                         "Rank", TextAnchor::MiddleLeft, MenuWidgets::kMuted);
    // The caption to the left ends 80 units into the account block and this bar covers 90 to 360,
    // so they share a line with a gap of 10. Both are 18 units below the block's middle.
    RectTransform* expBar =
        MenuWidgets::Place(who->gameObject(), "ExpBar", {270.0f, 22.0f}, {0.0f, 0.5f}, {225.0f, -18.0f});
    MenuWidgets::AddImage(*expBar, "bar_background");
    RectTransform* fillRect = CreateUiObject(expBar->gameObject(), "ExpFill", {270.0f, 22.0f});
    // An inset of 3 on each side leaves 264 by 16 for the fill, so the background shows as a
    // border around it.
    fillRect->StretchToParent(3.0f, 3.0f, 3.0f, 3.0f);
    Image* fill = MenuWidgets::AddImage(*fillRect, "bar_fill");
    // As a filled image the bar is cut off rather than squeezed, so its artwork keeps its shape.
    // Progress of 12 out of 50 corresponds to a fill amount of 0.24.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetColor(Color::FromBytes(52, 120, 190));
    fill->SetFillAmount(0.0f);
    // Despite the field's name this is an image, and progress is shown by its fill amount. It
    // starts empty.
    screen.expSlider = fill;
    screen.textExpAccountLevel =
        MenuWidgets::AddLabel(expBar->gameObject(), "Exp", {270.0f, 22.0f}, {}, 15, TextAnchor::MiddleCenter);

    RectTransform* coin = MenuWidgets::Place(bar, "CoinIcon", {38.0f, 38.0f}, {1.0f, 0.5f}, {-470.0f, 0.0f});
    MenuWidgets::AddImage(*coin, "coin", false, true);
    screen.coinsCount = MenuWidgets::AddLabel(bar, "Coins", {150.0f, 40.0f}, {0.0f, 0.0f}, 28,
                                              TextAnchor::MiddleLeft, MenuWidgets::kAccent);
    // AddLabel takes no anchor, so the label is moved to the right edge afterwards. Sharing the
    // icon's anchor keeps the two together at any canvas width: the icon ends 451 units from the
    // edge and the label begins at 440.
    RectTransform* coinsRect = screen.coinsCount.Get()->gameObject().GetComponent<RectTransform>();
    coinsRect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    coinsRect->SetAnchoredPosition({-365.0f, 0.0f});

    RectTransform* gem =
        MenuWidgets::Place(bar, "DiamondIcon", {38.0f, 38.0f}, {1.0f, 0.5f}, {-250.0f, 0.0f});
    MenuWidgets::AddImage(*gem, "diamond", false, true);
    screen.diamondsCount = MenuWidgets::AddLabel(bar, "Diamonds", {110.0f, 40.0f}, {0.0f, 0.0f}, 28,
                                                 TextAnchor::MiddleLeft, Color::FromBytes(160, 230, 255));
    // Re-anchored for the same reason as the coins, so that icon, number and bank button move as
    // one block.
    RectTransform* gemsRect = screen.diamondsCount.Get()->gameObject().GetComponent<RectTransform>();
    gemsRect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    gemsRect->SetAnchoredPosition({-165.0f, 0.0f});
    Button* bank = ui.AddButton(bar, "HeaderBankButton", {130.0f, 50.0f}, {1.0f, 0.5f}, {-80.0f, 0.0f},
                                "button", "Menu", "Bank", 22);
    bank->onClick.Bind(parts.screen, &StartingSceneUI::OpenBank, true);
}

// The nine aggregated stats, on the left under the header.
void BuildStatPanel(MenuSceneParts& parts) {
    // One table drives all the rows. The key serves as the localization key in "Stats" and as part
    // of the object names, and the pointer says which of the screen's fields receives the value
    // label.
    StartingSceneUI& screen = *parts.screen;
    RectTransform* panel =
        MenuWidgets::AddPanel(*parts.root, "StatPanel", {300.0f, 430.0f}, {0.0f, 0.5f}, {175.0f, -30.0f});
    GameObject& box = panel->gameObject();
    MenuWidgets::AddText(box, "Title", {260.0f, 40.0f}, {0.0f, 182.0f}, 28, "Menu", "StatsTitle");
    struct Row {
        const char* key;
        Ref<Text>* value;
    };
    // The order here is the order on screen. Since each key stands beside its own field, rows can
    // be moved freely without mixing up values.
    const Row rows[] = {{"MaxHp", &screen.textMaxHp},
                        {"Damage", &screen.textDamage},
                        {"MovementSpeed", &screen.textMovementSpeed},
                        {"AttackSpeed", &screen.textAttackSpeed},
                        {"CriticalChance", &screen.textCriticalChance},
                        {"Vampirism", &screen.textVampirism},
                        {"ChanceBleeding", &screen.textChanceBleeding},
                        {"ChanceDodge", &screen.textChanceDodge},
                        {"Regeneration", &screen.textRegeneration}};
    // Nine rows at a step of 38 run from 135 down to 135 - 8 * 38 = -169. The last one ends at
    // -187, inside the panel's lower edge at -215, which leaves little room for a further row.
    float y = 135.0f;
    for (const Row& row : rows) {
        MenuWidgets::AddText(box, std::string("Label") + row.key, {220.0f, 36.0f}, {-20.0f, y}, 18, "Stats",
                             row.key, TextAnchor::MiddleLeft, MenuWidgets::kMuted);
        *row.value = MenuWidgets::AddLabel(box, std::string("Value") + row.key, {80.0f, 36.0f}, {95.0f, y},
                                           22, TextAnchor::MiddleRight);
        y -= 38.0f;
    }
}

// The main menu's own window: the column of buttons and the way into battle.
void BuildMainMenu(MenuSceneParts& parts) {
    // The entries lead to two kinds of window. Equipment, quests and rating replace the main menu
    // through OpenWindow, while bank, options and quit open over it through methods that take true
    // to open and false to close.
    MenuWidgets& ui = parts.ui;
    StartingSceneUI* screen = parts.screen;
    RectTransform* window = CreateUiObject(*parts.root, "MainMenuWindow", kReference);
    window->StretchToParent();
    GameObject& menu = window->gameObject();
    screen->mainMenuWindow = &menu;

    struct Entry {
        const char* name;
        const char* key;
    };
    const Entry entries[] = {{"EquipmentButton", "Equipment"}, {"QuestsButton", "Quests"},
                             {"RatingButton", "Rating"},       {"BankButton", "Bank"},
                             {"OptionsButton", "Options"},     {"QuitButton", "Quit"}};
    // Six buttons at a step of 76 run from 190 to -190, so the column is centred on its anchor.
    // Another entry would need a new starting value to keep it so.
    float y = 190.0f;
    for (const Entry& entry : entries) {
        Button* button = ui.AddButton(menu, entry.name, {290.0f, 62.0f}, {1.0f, 0.5f}, {-175.0f, y},
                                      "panel_dark", "Menu", entry.key, 26);
        // Copied into a std::string so that the comparisons below look at the characters;
        // comparing the raw pointers would not be reliable. An entry that matches none of them
        // still gets a button, but one that does nothing.
        const std::string name = entry.name;
        if (name == "EquipmentButton")
            button->onClick.Bind(screen, &StartingSceneUI::OpenWindow, std::string("Equipment"));
        if (name == "QuestsButton")
            button->onClick.Bind(screen, &StartingSceneUI::OpenWindow, std::string("Quests"));
        if (name == "RatingButton")
            button->onClick.Bind(screen, &StartingSceneUI::OpenWindow, std::string("Rating"));
        if (name == "BankButton") button->onClick.Bind(screen, &StartingSceneUI::OpenBank, true);
        if (name == "OptionsButton") button->onClick.Bind(screen, &StartingSceneUI::OptionsActiv, true);
        if (name == "QuitButton") button->onClick.Bind(screen, &StartingSceneUI::OpenQuitWindow, true);
        y -= 76.0f;
    }
    Button* battle = ui.AddButton(menu, "ToBattleButton", {330.0f, 86.0f}, {0.5f, 0.0f}, {0.0f, 70.0f},
                                  "button_green", "Menu", "ToBattle", 36);
    // This doesn't start the battle yet. It opens the mode selection, and the play button there
    // calls ToBattle.
    battle->onClick.Bind(screen, &StartingSceneUI::OpenModeSelectionScreen, true);
    // The whole screen is the main menu's scope (the header's bank button with it);
    // Escape there asks whether to quit.
    NavigationScope* scope = MenuWidgets::AddScope(*parts.root, battle, nullptr);
    // This scope has no cancel button to press, so Escape is bound to the call directly. It is the
    // same call the quit button makes.
    scope->onCancel.Bind(screen, &StartingSceneUI::OpenQuitWindow, true);
}

// The focus frame over everything, and the navigator that moves it.
void BuildNavigation(Scene& scene) {
    // The frame has its own canvas, outside the menu's hierarchy, so hiding a window never hides
    // the frame with it. The last argument sets this canvas apart from the menu's, which is
    // created without it.
    Canvas* canvas = CreateOverlayCanvas(scene, "FocusCanvas", kReference, 0.5f, 100);
    RectTransform* frame = CreateUiObject(canvas->gameObject(), "FocusFrame", {100.0f, 100.0f});
    Image* ring = MenuWidgets::AddImage(*frame, "focus_frame");
    ring->SetColor(Color::FromBytes(255, 214, 90));
    frame->gameObject().SetActive(false);
    // The navigator sits on the canvas and not on the frame, because the frame starts inactive and
    // its components would be inactive with it.
    canvas->gameObject().AddComponent<UiNavigator>()->focusFrame = frame;
}

void BuildControlsHint(MenuSceneParts& parts) {
    // Created at the default position and then anchored to the lower left corner, since AddText
    // takes no anchor. At 560 wide and centred on x 300, it covers 20 to 580 from the left edge.
    Text* hint = MenuWidgets::AddText(*parts.root, "ControlsHint", {560.0f, 28.0f}, {}, 16, "Menu",
                                      "ControlsHint", TextAnchor::MiddleLeft, MenuWidgets::kMuted);
    hint->SetEffect(InterfaceStyle::kOverScene);  // it stands on the open scene
    RectTransform* rect = hint->gameObject().GetComponent<RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetAnchoredPosition({300.0f, 22.0f});
}

}  // namespace

// The steps run after this function has returned, so each one holds the shared pointer and keeps
// the parts alive until the list is gone. They must run in the order given, because the later ones
// use pointers set by the earlier ones without checking them.
std::vector<SceneBuildStep> MenuSceneSteps() {
    auto parts = std::make_shared<MenuSceneParts>();
    return {
        {2.0f,
         [parts](Scene& scene) {
             // The manager first: its start sequence runs before any other start.
             GameObject* managers = scene.CreateGameObject("Managers");
             managers->AddComponent<StartingSceneManager>();
             // Kept in the parts because the language toggles in the options window bind to it
             // several steps later.
             parts->localization = managers->AddComponent<Localization>();
             managers->AddComponent<SpriteManager>();
             // Kept on an object that is always shown, so it is found while its window is hidden.
             parts->equipment = managers->AddComponent<EquipmentWindow>();
             BuildAudio(scene, *parts);
             // The equipment window is created before the sound manager exists, so this link can
             // be made only after BuildAudio.
             parts->equipment->sounds = parts->sounds;
         }},
        {2.0f,
         [parts](Scene& scene) {
             // The canvas and the screen component come before BuildWorld, which writes the camera
             // and its placements into the screen. The canvas object is also the root under which
             // the later steps build the menu's windows.
             Canvas* canvas = CreateOverlayCanvas(scene, "MenuCanvas", kReference, 0.5f);
             parts->root = &canvas->gameObject();
             parts->screen = parts->root->AddComponent<StartingSceneUI>();
             BuildWorld(scene, *parts);
         }},
        {1.0f,
         [parts](Scene&) {
             // These builders store their labels in the screen created by the previous step. The
             // main menu's buttons are bound to windows that do not exist yet, which works because
             // the binding holds the screen and not the window.
             BuildHeader(*parts);
             BuildStatPanel(*parts);
             BuildMainMenu(*parts);
             BuildControlsHint(*parts);
         }},
        {2.0f, [parts](Scene&) { BuildEquipmentPanel(*parts); }},
        {2.0f,
         [parts](Scene& scene) {
             // The navigator is added once the windows and their scopes are in place.
             BuildMenuPanels(*parts);
             BuildLevelUpWindow(*parts);
             BuildNavigation(scene);
         }},
    };
}

// Shown while another scene loads, so it is built in one go and holds little more than a caption,
// a bar and a percentage. It shares no parts with the menu and has its own camera and
// localization.
void BuildLoaderScene(Scene& scene) {
    GameObject* managers = scene.CreateGameObject("Managers");
    // Needed even in this small scene, because the caption is looked up by key.
    managers->AddComponent<Localization>();
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->SetBackgroundColor(Color::FromBytes(14, 26, 22));

    Canvas* canvas = CreateOverlayCanvas(scene, "LoaderCanvas", kReference, 0.5f);
    GameObject& root = canvas->gameObject();
    MenuWidgets::AddText(root, "Loading", {600.0f, 60.0f}, {0.0f, 60.0f}, 40, "UI", "Loading");
    RectTransform* bar =
        MenuWidgets::Place(root, "ProgressBar", {640.0f, 34.0f}, {0.5f, 0.5f}, {0.0f, -10.0f});
    MenuWidgets::AddImage(*bar, "bar_background");
    RectTransform* fillRect = CreateUiObject(bar->gameObject(), "Fill", {640.0f, 34.0f});
    // An inset of 4 on each side leaves 632 by 26 of the 640 by 34 bar for the fill.
    fillRect->StretchToParent(4.0f, 4.0f, 4.0f, 4.0f);
    Image* fill = MenuWidgets::AddImage(*fillRect, "bar_fill");
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetColor(Color::FromBytes(255, 190, 80));
    fill->SetFillAmount(0.0f);
    Text* percent = MenuWidgets::AddLabel(root, "Percent", {200.0f, 40.0f}, {0.0f, -60.0f}, 26);

    // SceneLoad gets both displays right after it is added. The bar starts at 0 and the percentage
    // without text, and from there on both are the component's to update.
    auto* loader = managers->AddComponent<SceneLoad>();
    loader->progressBar = fill;
    loader->percentText = percent;
}

}  // namespace qm
