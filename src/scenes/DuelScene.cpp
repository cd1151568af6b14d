/*
 * Assembles a one-on-one fight in three build steps and then keeps it going. The steps pass their
 * results on through one shared record: first the level, then the sounds and managers, then the
 * player and the screen built from them, so they must run in order. Once the scene runs, a referee
 * component checks every frame for an opponent, clones one when there is none, and revives a
 * fallen player after a delay. Keyboard and on-screen strikes end in the same attack call on the
 * player's stats. Whether a PlayerProfile exists decides both if Escape leaves for the menu and if
 * the hint mentions it.
 */
#include "scenes/DuelScene.h"

#include <algorithm>
#include <string>

#include "combat/CharacterStats.h"
#include "combat/MobileController.h"
#include "framework/GameAssets.h"
#include "framework/SceneFlow.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/level/LevelLoader.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"
#include "presentation/FighterPresentation.h"
#include "profile/PlayerProfile.h"
#include "profile/StartEquipmentItem.h"
#include "scenes/FighterTemplates.h"
#include "scenes/FollowCamera.h"
#include "scenes/LevelDrawing.h"
#include "scenes/SparringPartner.h"

namespace qm {
namespace {

constexpr const char* kArenaLevel = "Levels/Arena";
// In front of the centre block, facing north, with a clear run to the
// spawn points either side of it.
constexpr Vector3 kPlayerStart{0.0f, 0.0f, -6.0f};
// Above and behind, looking down about as steeply as the battle camera, close
// enough that both fighters and their panels fill the middle of the screen.
constexpr Vector3 kCameraOffset{0.0f, 6.8f, -5.2f};
// Sparring fighters wear the catalogue's first pieces, picked anew each time.
constexpr int kOutfitBand = 3;

const char* const kNicknames[] = {"Грач",   "Warden",   "Ольха", "Mossback",
                                  "Кречет", "Reedling", "Сыч",   "Heron"};

// The keyboard's attack: J or Space, as the on-screen button. Esc (or a
// controller's B) leaves for the menu when the duel stands in for the battle.
class DuelKeyboard : public Component {
public:
    Ref<CharacterStats> player;

protected:
    // GetKeyDown reports only the frame of the press, so holding a key strikes once. Leaving
    // returns early, so a strike pressed in the same frame is dropped.
    void Update() override {
        // The boot scene creates the profile and it stays for the whole run, so finding one means
        // there is a menu to return to. Without it Escape does nothing here.
        if ((Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1)) &&
            FindObjectOfType<PlayerProfile>()) {
            SceneFlow::LoadThroughLoader(SceneFlow::kStartingScene);
            return;
        }
        if (!Input::GetKeyDown(KeyCode::J) && !Input::GetKeyDown(KeyCode::Space)) return;
        if (CharacterStats* stats = player.Get()) stats->StartAttackAnimation();
    }
    void OnClone(const CloneMap& map) override { map.Remap(player); }
};

// Picks an item id from the front of the list, or gives -1 when the list is empty. The band is
// capped by the list's size: two items give min(3, 2) = 2, so only indices 0 and 1 can come up.
int RandomPiece(const EquipmentList& list) {
    if (list.empty()) return -1;
    const int band = std::min(kOutfitBand, static_cast<int>(list.size()));
    return list[static_cast<std::size_t>(Random::Range(0, band))]->itemId;
}

Text* AddText(GameObject& parent, const char* name, Vector2 size, std::string text, int fontSize) {
    RectTransform* rect = CreateUiObject(parent, name, size);
    auto* label = rect->gameObject().AddComponent<Text>(std::move(text));
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // A label lying over a control must not take the press meant for it.
    label->SetRaycastTarget(false);
    return label;
}

void BuildOverlay(Scene& scene, CharacterStats& player) {
    Canvas* canvas = CreateOverlayCanvas(scene, "Overlay", {1280.0f, 720.0f}, 0.5f);
    GameObject& root = canvas->gameObject();

    JoystickLayout joystick;
    joystick.backgroundSprite = SpriteAtlas::FindSprite("GUI", "joystick_ring");
    joystick.knobSprite = SpriteAtlas::FindSprite("GUI", "joystick_knob");
    joystick.anchoredPosition = {190.0f, 190.0f};
    joystick.backgroundSize = 240.0f;
    joystick.knobSize = 100.0f;
    CreateJoystick(root, joystick);

    RectTransform* attack = CreateUiObject(root, "AttackButton", {190.0f, 190.0f});
    // Anchored to the bottom right corner, so the negative x below moves the button inwards from
    // the screen's edge.
    attack->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    attack->SetAnchoredPosition({-180.0f, 180.0f});
    auto* image = attack->gameObject().AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "attack_button"));
    auto* button = attack->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(image);
    button->onClick.Bind(&player, &CharacterStats::StartAttackAnimation);

    RectTransform* title =
        CreateUiObject(root, "Title", {FindObjectOfType<PlayerProfile>() ? 920.0f : 760.0f, 40.0f});
    title->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    title->SetAnchoredPosition({0.0f, -34.0f});
    auto* panel = title->gameObject().AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "panel_dark"));
    // Slicing keeps the sprite's borders at their own size while the middle stretches to this
    // wide, flat panel.
    panel->SetType(Image::Type::Sliced);
    panel->SetRaycastTarget(false);
    // Reached from the menu, the duel stands in for the battle and Esc leads back.
    const bool fromMenu = FindObjectOfType<PlayerProfile>() != nullptr;
    // The label is 20 units narrower than the panel in both cases (900 in 920, 740 in 760), which
    // leaves 10 units free at each side.
    AddText(title->gameObject(), "Hint", {fromMenu ? 900.0f : 740.0f, 36.0f},
            std::string("Duel  ·  move: WASD, arrows or the stick  ·  strike: J, Space or the button") +
                (fromMenu ? "  ·  Esc: menu" : ""),
            20);
}

}  // namespace

void BuildArenaCamera(Scene& scene, Transform& player) {
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(50.0f);
    camera->SetClipPlanes(0.3f, 120.0f);
    camera->SetBackgroundColor(Color::FromBytes(110, 150, 190));
    auto* follow = cameraObject->AddComponent<FollowCamera>();
    follow->target = &player;
    follow->offset = kCameraOffset;
    // Comes after target and offset are set, since the camera's place follows from both. The
    // player should already stand at its start position, as the third build step arranges.
    follow->Snap();
    BuildArenaLight(scene);
}

// A scene that builds its own camera, as the effects sandbox does, calls this alone to get the
// same light.
void BuildArenaLight(Scene& scene) {
    GameObject* sun = scene.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
    // Late-afternoon sun over the marsh, and a cool sky in the shade for contrast.
    auto* light = sun->AddComponent<Light>();
    light->SetColor(Color::FromBytes(255, 234, 196));
    light->SetIntensity(1.05f);
    RenderSettings::SetAmbientLight(Color::FromBytes(102, 110, 132));
}

// ---------------------------------------------------------------------------
// DuelReferee

CharacterStats* DuelReferee::partner() const { return partner_.Get(); }

void DuelReferee::Start() {
    // The check keeps a partner spawned before Start from being joined by a second one.
    if (!partner_) SpawnPartner();
}

void DuelReferee::OnClone(const CloneMap& map) {
    map.Remap(player);
    map.Remap(partner_);
}

void DuelReferee::Update() {
    // The body of the last one went 3 s after its death (the bots' rule).
    if (!partner_) SpawnPartner();

    CharacterStats* fighter = player.Get();
    // A living or missing player resets the clock, so only one unbroken stretch of lying dead
    // counts. With a delay of 3 s and frames of 0.5 s, the sixth such frame revives the player.
    if (!fighter || !fighter->isDead) {
        playerDownFor_ = 0.0f;
        return;
    }
    playerDownFor_ += Time::deltaTime();
    if (playerDownFor_ >= reviveDelay) {
        playerDownFor_ = 0.0f;
        fighter->Resurrection();
    }
}

// Gives nullptr when there are no points or all are too near; without a player, distances are
// measured from the origin. With a minimum of 5 and points 3, 6 and 9 units away, the first is
// skipped and the one at 6 wins. A point at exactly the minimum is accepted.
Transform* DuelReferee::ChooseSpawnPoint() const {
    const CharacterStats* fighter = player.Get();
    const Vector3 from = fighter ? fighter->transform().position() : Vector3::zero();
    Transform* best = nullptr;
    float bestDistance = 0.0f;
    for (const Ref<Transform>& ref : spawnPoints) {
        Transform* point = ref.Get();
        if (!point) continue;
        const float distance = Vector3::Distance(point->position(), from);
        // Nearest, but not so near that it lands on top of the player.
        if (distance < minSpawnDistance) continue;
        if (!best || distance < bestDistance) best = point, bestDistance = distance;
    }
    return best;
}

// The new clone takes over partner_, and an earlier partner is not removed here, so Start and
// Update call this only when there is none.
CharacterStats* DuelReferee::SpawnPartner() {
    GameAssets* assets = GameAssets::instance();
    GameObject* original = assets ? assets->enemy.Get() : nullptr;
    if (!original) {
        if (assets) Log::Error("DuelReferee: GameAssets has no enemy template; nobody to spar with");
        return nullptr;
    }
    Transform* point = ChooseSpawnPoint();
    // Without a usable point the partner appears six units north of the origin, 12 units ahead of
    // the player's start.
    const Vector3 at = point ? point->position() : Vector3{0.0f, 0.0f, 6.0f};
    const CharacterStats* fighter = player.Get();
    Vector3 toPlayer = (fighter ? fighter->transform().position() : Vector3::zero()) - at;
    // Height is dropped so that the clone turns towards the player without tilting up or down.
    toPlayer.y = 0.0f;
    GameObject* clone = Instantiate(original, at, Quaternion::LookRotation(toPlayer));
    clone->SetName("Sparring Partner " + std::to_string(spawned_ + 1));

    auto* stats = clone->GetComponent<CharacterStats>();
    // The count rises only at the end, so the first partner is number 1 with nickname 0. The ninth
    // has spawned_ at 8, and 8 % 8 = 0 starts the names over.
    stats->name = kNicknames[spawned_ % static_cast<int>(std::size(kNicknames))];
    if (auto* catalogue = FindObjectOfType<StartEquipmentItem>()) {
        FighterTemplates::Dress(*clone, *catalogue,
                                {RandomPiece(catalogue->helmetList), RandomPiece(catalogue->armorList),
                                 RandomPiece(catalogue->pantsList), RandomPiece(catalogue->weaponsList)});
    } else {
        stats->ChangeCharacterName();
    }
    auto* behaviour = clone->AddComponent<SparringPartner>();
    behaviour->opponent = player;
    partner_ = stats;
    ++spawned_;
    return stats;
}

// ---------------------------------------------------------------------------
// The scene

std::vector<SceneBuildStep> DuelSceneSteps() {
    struct Build {
        std::optional<LoadedLevel> level;
        FighterSounds sounds;
        FighterTemplates::Managers managers;
    };
    // Each step's lambda holds a copy of this pointer, so the record outlives this function and
    // lasts until the last step is destroyed, even if a loader runs the steps frames apart.
    auto build = std::make_shared<Build>();
    return {
        // The navigation mesh is most of the work.
        {3.0f,
         [build](Scene& scene) {
             build->level = LevelLoader::Load(scene, kArenaLevel);
             if (build->level)
                 DrawLevel(*build->level->root);  // without it the loader has said what is wrong
         }},
        {2.0f,
         [build](Scene& scene) {
             // Kept in the record because the bot template here and the player in the next step
             // share the same sounds.
             build->sounds = FighterSounds::Load();
             GameObject* botTemplate = FighterTemplates::CreateBotTemplate(scene, build->sounds);
             build->managers = FighterTemplates::AddSceneManagers(scene, botTemplate);
         }},
        {1.0f,
         [build](Scene& scene) {
             GameObject* player = FighterTemplates::CreatePlayer(scene, build->sounds);
             player->transform().SetPosition(kPlayerStart);
             // Needs the catalogue that the second step stored in the record.
             FighterTemplates::DressPlayer(*player, *build->managers.catalogue);
             auto* stats = player->GetComponent<CharacterStats>();

             BuildArenaCamera(scene, player->transform());
             BuildOverlay(scene, *stats);

             GameObject* duel = scene.CreateGameObject("Duel");
             auto* referee = duel->AddComponent<DuelReferee>();
             referee->player = stats;
             // If the level failed to load the list stays empty, and SpawnPartner falls back to
             // its fixed position.
             if (build->level) referee->spawnPoints = build->level->spawnPoints;
             duel->AddComponent<DuelKeyboard>()->player = stats;
         }},
    };
}

void BuildDuelScene(Scene& scene) {
    // Runs the steps back to back, for callers that show no loading progress.
    for (SceneBuildStep& step : DuelSceneSteps()) step.run(scene);
}

}  // namespace qm
