/*
 * Builds a sandbox arena in which fighters wander between spawn points under animated health bars
 * while random numbers pop up over them. BuildArenaPreview sets up camera and light, loads the
 * level, then creates the fighters, the number spawner, the title and the music. After that the
 * components run by themselves: Wanderer steers its own fighter, and NumberSpawner finds fighters
 * by the "Fighter" tag and gives each popup a FloatingNumber that later destroys it. Nothing here
 * deals damage; bars and numbers are unrelated.
 */
#include "scenes/ArenaPreviewScene.h"

#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/level/LevelLoader.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UiObjects.h"
#include "scenes/DuelScene.h"
#include "scenes/LevelDrawing.h"
#include "scenes/PrimitiveFighter.h"

namespace qm {
namespace {

constexpr const char* kArenaLevel = "Levels/Arena";
constexpr float kPanelTilt = 40.0f;  // degrees: faces the camera above the arena

// Sandbox behaviour: walks to one spawn point after another, lets its bar
// breathe so the fill is seen changing, and keeps its overhead panel at one
// tilt while the body turns under it.
class Wanderer : public Component {
public:
    Ref<Image> bar;
    Ref<Transform> panel;

protected:
    void Start() override {
        agent_ = GetComponent<NavMeshAgent>();
        // A random start within about one full turn (2π ≈ 6.28) keeps the bars from moving in
        // step.
        phase_ = Random::Range(0.0f, 6.28f);
        PickDestination();
    }
    void Update() override {
        // Within 0.6 units counts as arrived. The draw may pick the point just reached, in which
        // case the next frame simply draws again.
        if (agent_ && agent_->remainingDistance() < 0.6f) PickDestination();
        // The fill swings between 0.10 and 1.00, one cycle taking about 9 seconds (2π / 0.7).
        if (bar) bar->SetFillAmount(0.55f + 0.45f * std::sin(Time::time() * 0.7f + phase_));
    }
    // The panel is a child of the fighter and would turn with it, so its rotation is set afresh
    // each frame, after the Update step.
    void LateUpdate() override {
        if (panel) panel->SetRotation(Quaternion::Euler(kPanelTilt, 0.0f, 0.0f));
    }
    // Points the references at the copies of the bar and panel, so that a cloned fighter does not
    // drive those of its source.
    void OnClone(const CloneMap& map) override {
        map.Remap(bar);
        map.Remap(panel);
    }

private:
    void PickDestination() {
        std::vector<GameObject*> points = FindGameObjectsWithTag(LevelLoader::kSpawnPointTag);
        // An empty list has to be caught before the draw, which would otherwise index into
        // nothing. The integer Range leaves out its upper end, so the size can be passed as it is.
        if (!agent_ || points.empty()) return;
        GameObject* target =
            points[static_cast<std::size_t>(Random::Range(0, static_cast<int>(points.size())))];
        agent_->SetDestination(target->transform().position());
    }

    Ref<NavMeshAgent> agent_;
    float phase_ = 0.0f;
};

// A number that rises and fades over the fighter it was made for.
class FloatingNumber : public Component {
protected:
    void Start() override { text_ = GetComponent<TextMesh>(); }
    void Update() override {
        age_ += Time::deltaTime();
        // Climbs one unit per second.
        transform().SetLocalPosition(transform().localPosition() + Vector3{0.0f, Time::deltaTime(), 0.0f});
        if (text_) {
            Color c = text_->color();
            // Opaque up to 0.8 seconds, then fading over half a second: at age 1.05 the alpha is
            // 0.5, at 1.3 it is 0. The clamp holds the early values, which exceed 1, at full
            // opacity.
            c.a = Mathf::Clamp01(1.0f - (age_ - 0.8f) * 2.0f);
            text_->SetColor(c);
        }
        // Removed only once the fade has reached zero, so the number does not vanish while still
        // visible.
        if (age_ > 1.3f) Destroy(&gameObject());
    }

private:
    Ref<TextMesh> text_;
    float age_ = 0.0f;
};

// Now and then puts a floating number over one of the fighters.
class NumberSpawner : public Component {
protected:
    void Update() override {
        wait_ -= Time::deltaTime();
        if (wait_ > 0.0f) return;
        // Restarted before the checks below, so a scene without fighters or a camera is looked at
        // again after 0.6 seconds rather than every frame.
        wait_ = 0.6f;
        std::vector<GameObject*> fighters = FindGameObjectsWithTag("Fighter");
        Camera* camera = Camera::main();
        if (fighters.empty() || !camera) return;
        GameObject* over =
            fighters[static_cast<std::size_t>(Random::Range(0, static_cast<int>(fighters.size())))];
        // Created in the scene and not under the fighter, so the number stays where it appeared
        // while the fighter walks on.
        GameObject* popup = gameObject().scene()->CreateGameObject("Number");
        popup->transform().SetPosition(over->transform().position() + Vector3{0.0f, 2.9f, 0.0f});
        // The camera's rotation is copied once, at creation; the number does not follow later
        // camera turns.
        popup->transform().SetRotation(camera->transform().rotation());
        // One draw in four (0 out of 0..3) is a heal, shown green with a plus sign. The amount is
        // 3 to 39, as the upper end is left out.
        bool heal = Random::Range(0, 4) == 0;
        int amount = Random::Range(3, 40);
        auto* text = popup->AddComponent<TextMesh>((heal ? "+" : "") + std::to_string(amount));
        text->SetFontSize(16);
        text->SetAnchor(TextAnchor::MiddleCenter);
        text->SetColor(heal ? Color::FromBytes(90, 230, 110) : Color::FromBytes(255, 90, 70));
        popup->AddComponent<FloatingNumber>();
    }

private:
    float wait_ = 0.3f;
};

// A world-space panel over the fighter: bar background, fill and name.
Image* BuildOverheadPanel(GameObject& fighter, const std::string& name) {
    GameObject* panelObject = fighter.CreateChild("Overhead");
    panelObject->AddComponent<RectTransform>()->SetSizeDelta({120.0f, 40.0f});
    panelObject->AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    panelObject->transform().SetLocalPosition({0.0f, 2.6f, 0.0f});
    // Scales canvas units to world units: the 120 × 40 panel becomes 1.8 × 0.6 units in the world.
    panelObject->transform().SetLocalScale({0.015f, 0.015f, 0.015f});
    panelObject->transform().SetRotation(Quaternion::Euler(kPanelTilt, 0.0f, 0.0f));

    RectTransform* back = CreateUiObject(*panelObject, "Bar", {110.0f, 14.0f});
    back->SetAnchoredPosition({0.0f, -8.0f});
    back->gameObject()
        .AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "bar_background"))
        ->SetType(Image::Type::Sliced);
    // The fill is 4 units smaller than the bar each way, which leaves a rim of 2 units of
    // background around it.
    RectTransform* fillRect = CreateUiObject(back->gameObject(), "Fill", {106.0f, 10.0f});
    auto* fill = fillRect->gameObject().AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "bar_fill"));
    // The fill amount that Wanderer sets shows only on an image of type Filled; the horizontal
    // method makes it shrink along the bar's length.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetColor(Color::FromBytes(220, 60, 50));

    RectTransform* label = CreateUiObject(*panelObject, "Name", {160.0f, 24.0f});
    label->SetAnchoredPosition({0.0f, 12.0f});
    auto* text = label->gameObject().AddComponent<Text>(name);
    text->SetSupportRichText(false);  // names are typed by players
    text->SetFontSize(18);
    text->SetAlignment(TextAnchor::MiddleCenter);
    return fill;
}

void BuildScreenLabel(Scene& scene) {
    Canvas* canvas = CreateOverlayCanvas(scene, "Screen", {1280.0f, 720.0f}, 0.5f);
    RectTransform* panel = CreateUiObject(canvas->gameObject(), "Title", {620.0f, 64.0f});
    // Both anchors sit at the middle of the top edge, so the title keeps its distance from the top
    // at different screen sizes.
    panel->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    panel->SetAnchoredPosition({0.0f, -44.0f});
    panel->gameObject()
        .AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "panel"))
        ->SetType(Image::Type::Sliced);
    RectTransform* english = CreateUiObject(panel->gameObject(), "English", {600.0f, 30.0f});
    english->SetAnchoredPosition({0.0f, 13.0f});
    auto* en = english->gameObject().AddComponent<Text>("Arena preview");
    en->SetFontSize(24);
    en->SetAlignment(TextAnchor::MiddleCenter);
    RectTransform* russian = CreateUiObject(panel->gameObject(), "Russian", {600.0f, 30.0f});
    russian->SetAnchoredPosition({0.0f, -15.0f});
    // The colour tag needs rich text, which is therefore not switched off here as it is for the
    // fighters' names.
    auto* ru = russian->gameObject().AddComponent<Text>("<color=orange>Предпросмотр арены</color>");
    ru->SetFontSize(24);
    ru->SetAlignment(TextAnchor::MiddleCenter);
}

// Scripts alternate, so two fighters are enough to show both Cyrillic and Latin. The caller wraps
// with a literal 10, which must not exceed the number of names here.
const char* const kNames[] = {"Грач",     "Warden",   "Ольха", "Mossback", "Кречет",
                              "Reedling", "Тростник", "Heron", "Сыч",      "Bogrunner"};

}  // namespace

// Fills `scene` with `fighters` wandering fighters. Camera and light come before the level, so if
// the level fails to load the scene is still lit and has a view, but holds no fighters, title or
// music.
void BuildArenaPreview(Scene& scene, int fighters) {
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0.0f, 26.0f, -30.0f});
    // From a height of 26 a pitch of 42 degrees meets the ground about 29 units ahead, which is
    // close to the arena's origin.
    cameraObject->transform().SetEulerAngles({42.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(55.0f);
    camera->SetClipPlanes(0.3f, 200.0f);
    camera->SetBackgroundColor(Color::FromBytes(110, 150, 190));
    camera->SetClearFlags(Camera::ClearFlags::Sky);

    BuildArenaLight(scene);

    std::optional<LoadedLevel> level = LevelLoader::Load(scene, kArenaLevel);
    if (!level) return;  // the loader has said what is wrong with the file
    DrawLevel(*level->root);

    const Color armours[] = {Color::FromBytes(70, 110, 200), Color::FromBytes(190, 60, 50),
                             Color::FromBytes(60, 160, 90), Color::FromBytes(200, 160, 40),
                             Color::FromBytes(140, 80, 170)};
    for (int i = 0; i < fighters; ++i) {
        GameObject* fighter = scene.CreateGameObject("Fighter " + std::to_string(i + 1));
        fighter->SetTag("Fighter");
        // Spawn points are handed out in turn. The modulo, and the division below, need a level
        // with at least one of them.
        const auto& spawn = level->spawnPoints[static_cast<std::size_t>(i) % level->spawnPoints.size()];
        // Spread fighters that share a spawn point so the crowd starts apart.
        float ring = static_cast<float>(i / static_cast<int>(level->spawnPoints.size()));
        // The ring is a whole-number quotient, so the first round stands exactly on the points.
        // With 8 points, fighter index 17 takes point 1 on ring 2, 1.8 units out, and the angle of
        // 2.4 radians per fighter spreads those who share a point.
        float angle = static_cast<float>(i) * 2.4f;
        fighter->transform().SetPosition(
            spawn->position() + Vector3{std::cos(angle) * ring * 0.9f, 0.0f, std::sin(angle) * ring * 0.9f});
        BuildPrimitiveFighter(*fighter, armours[i % 5]);
        auto* agent = fighter->AddComponent<NavMeshAgent>();
        // Speeds cycle through 2.5, 3.0 and 3.5, so the fighters do not move as one block.
        agent->SetSpeed(2.5f + static_cast<float>(i % 3) * 0.5f);
        Image* bar = BuildOverheadPanel(*fighter, kNames[i % 10]);
        auto* wanderer = fighter->AddComponent<Wanderer>();
        wanderer->bar = bar;
        // Looks the panel up by the name BuildOverheadPanel gives it; the two strings must stay
        // the same.
        wanderer->panel = fighter->transform().Find("Overhead");
    }
    scene.CreateGameObject("Numbers")->AddComponent<NumberSpawner>();
    BuildScreenLabel(scene);

    auto* music = scene.CreateGameObject("Music")->AddComponent<AudioSource>();
    music->SetClip(WavFile::Load("Audio/music_battle"));
    music->SetLoop(true);
    music->SetVolume(0.6f);
    music->SetPlayOnAwake(true);
}

// Makes both previews loadable by name; they differ only in the crowd size, and each is built when
// its scene is loaded. With 100 fighters every name appears ten times.
void RegisterArenaPreviewScenes() {
    SceneManager::Register(kArenaPreviewScene, [](Scene& scene) { BuildArenaPreview(scene, 10); });
    SceneManager::Register(kArenaPreviewCrowdScene, [](Scene& scene) { BuildArenaPreview(scene, 100); });
}

}  // namespace qm
