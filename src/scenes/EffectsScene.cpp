#include "scenes/EffectsScene.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "combat/CharacterStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"
#include "presentation/FighterPresentation.h"
#include "scenes/DuelScene.h"
#include "scenes/EffectsShow.h"
#include "scenes/FighterTemplates.h"
#include "scenes/FollowCamera.h"
#include "spells/ISpell.h"
#include "spells/SpellFactory.h"

namespace qm {
namespace {

constexpr float kRowZ = 0.0f;
constexpr float kSpacing = 5.0f;      // units between fighters of a row
constexpr float kTargetAhead = 7.0f;  // units from a thrower to the fighter its projectile flies at
constexpr float kLasting = 99999.0f;  // hit points the show's blows never get through
constexpr Color kFloor = Color::FromBytes(0x6E, 0x7A, 0x5C);  // the arena's
constexpr int kWallLayer = 8;                                 // where projectiles end
constexpr Vector3 kCameraOffset{0.0f, 6.8f, -5.2f};           // the battle's view of its player
constexpr int kTourStart = 30;                                // frames before the tour's first effect
constexpr int kSwitchOffEarly = 30;                           // frames

std::optional<EffectsPlan> PlanFromEnvironment() {
    const char* text = std::getenv(kEffectsPlayVariable);
    if (!text || *text == '\0') return std::nullopt;
    std::string error;
    std::optional<EffectsPlan> plan = EffectsPlan::Parse(text, error);
    if (!plan)
        Log::Error(std::string(kEffectsPlayVariable) + ": " + error + "; the sandbox tours every effect");
    return plan;
}

// A fighter from the bot template standing still at `at` (facing +z unless
// `back`), never falling, named for what it shows.
CharacterStats* Figure(GameObject& bot, const FighterTemplates::Managers& managers, Vector3 at,
                       const std::string& name, bool back = false) {
    GameObject* clone = Object::Instantiate(&bot, at, Quaternion::Euler(0.0f, back ? 180.0f : 0.0f, 0.0f));
    clone->SetName(name);
    FighterTemplates::Dress(*clone, *managers.catalogue, kStartingOutfit);
    if (auto* agent = clone->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);  // placed by the show
    auto* stats = clone->GetComponent<CharacterStats>();
    stats->maxHp = stats->currentHp = kLasting;
    stats->name = name;
    stats->ChangeCharacterName();
    return stats;
}

// The ground, and a low wall behind each target, so that a projectile that
// passes through fighters bursts in view rather than far away.
void BuildGround(Scene& scene, float width) {
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->transform().SetLocalScale(Vector3::one() * (std::max(width, 20.0f) / 10.0f + 4.0f));
    floor->AddComponent<MeshRenderer>(PrimitiveType::Plane, kFloor);
}

void BuildBackstop(Scene& scene, Vector3 at) {
    GameObject* wall = scene.CreateGameObject("Backstop");
    wall->SetLayer(kWallLayer);
    wall->transform().SetPosition(at + Vector3{0.0f, 0.5f, 0.0f});
    wall->transform().SetLocalScale({3.0f, 1.0f, 0.5f});
    wall->AddComponent<MeshRenderer>(PrimitiveType::Box, Color::FromBytes(0x8B, 0x81, 0x78));
    wall->AddComponent<BoxCollider>(Vector3::one());
}

void LearnProjectiles(CharacterStats& fighter, const std::vector<EffectsShow::Showing>& showings) {
    for (const EffectsShow::Showing& showing : showings) {
        if (showing.effect->kind != EffectEntry::Kind::Projectile) continue;
        if (ISpell* spell = SpellFactory::Attach(fighter.gameObject(), showing.effect->spell))
            fighter.spellList.emplace_back(spell);
    }
}

Text* BuildCaption(Scene& scene) {
    Canvas* canvas = CreateOverlayCanvas(scene, "Caption", {1280.0f, 720.0f}, 0.5f);
    RectTransform* rect = CreateUiObject(canvas->gameObject(), "Names", {1240.0f, 60.0f});
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, -40.0f});
    auto* text = rect->gameObject().AddComponent<Text>();
    text->SetFontSize(34);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

void BuildCamera(Scene& scene, Vector3 middle, float width) {
    GameObject* anchor = scene.CreateGameObject("CameraAnchor");
    anchor->transform().SetPosition(middle);
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(50.0f);
    camera->SetClipPlanes(0.3f, 160.0f);
    camera->SetBackgroundColor(Color::FromBytes(110, 150, 190));
    auto* follow = cameraObject->AddComponent<FollowCamera>();
    follow->target = &anchor->transform();
    // Farther back for a wider row, so every fighter stays in view.
    follow->offset = kCameraOffset * std::max(1.0f, width / 9.0f);
    follow->Snap();
    BuildArenaLight(scene);
}

}  // namespace

void BuildEffectsScene(Scene& scene) {
    const FighterSounds sounds = FighterSounds::Load();
    GameObject* bot = FighterTemplates::CreateBotTemplate(scene, sounds);
    const FighterTemplates::Managers managers = FighterTemplates::AddSceneManagers(scene, bot);

    auto* show = scene.CreateGameObject("EffectsShow")->AddComponent<EffectsShow>();
    const std::optional<EffectsPlan> plan = PlanFromEnvironment();
    float width = 0.0f;
    bool throws = !plan;  // the tour throws every projectile
    if (plan) {
        const int count = static_cast<int>(plan->entries.size());
        width = static_cast<float>(count - 1) * kSpacing;
        for (int i = 0; i < count; ++i) {
            const EffectsPlan::Entry& entry = plan->entries[static_cast<std::size_t>(i)];
            const Vector3 home{static_cast<float>(i) * kSpacing - width * 0.5f, 0.0f, kRowZ};
            EffectsShow::Stand stand;
            stand.home = home;
            stand.showings.push_back({entry.effect, entry.frame});
            stand.fighter = Figure(*bot, managers, home, std::string(entry.effect->name));
            LearnProjectiles(*stand.fighter.Get(), stand.showings);
            if (entry.effect->kind == EffectEntry::Kind::Projectile) {
                throws = true;
                Figure(*bot, managers, home + Vector3::forward() * kTargetAhead, "Target", true);
                BuildBackstop(scene, home + Vector3::forward() * (kTargetAhead + 1.5f));
            }
            show->stands.push_back(std::move(stand));
        }
    } else {
        EffectsShow::Stand stand;
        stand.home = {0.0f, 0.0f, kRowZ};
        int from = kTourStart;
        for (const EffectEntry& effect : EffectEntry::All()) {
            stand.showings.push_back({&effect, from, from + kEffectsTourFrames - kSwitchOffEarly});
            from += kEffectsTourFrames;
        }
        stand.fighter = Figure(*bot, managers, stand.home, "Effects");
        LearnProjectiles(*stand.fighter.Get(), stand.showings);
        Figure(*bot, managers, stand.home + Vector3::forward() * kTargetAhead, "Target", true);
        BuildBackstop(scene, stand.home + Vector3::forward() * (kTargetAhead + 1.5f));
        show->stands.push_back(std::move(stand));
    }
    BuildGround(scene, width);
    show->caption = BuildCaption(scene);
    // Farther back when something is thrown, so the flight and the burst are in view with the
    // thrower, and a little ahead of it, so an area effect round the thrower still is.
    BuildCamera(scene, {0.0f, 0.0f, kRowZ + (throws ? kTargetAhead * 0.3f : 0.0f)},
                throws ? std::max(width, 14.0f) : width);
}

}  // namespace qm
