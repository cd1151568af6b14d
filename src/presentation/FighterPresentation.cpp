#include "presentation/FighterPresentation.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UiObjects.h"
#include "presentation/CharacterUI.h"
#include "presentation/DamagePopup.h"
#include "presentation/InterfaceStyle.h"
#include "presentation/ParticleController.h"

namespace qm {
namespace {

using Shape = ParticleSystem::Shape;
using SimSpace = ParticleSystem::SimulationSpace;
using Settings = ParticleSystem::Settings;

// ---- overhead panel ----

// The panel is laid out in canvas units and scaled into the world, so texts
// get whole font sizes: 100 canvas units make one world unit.
constexpr float kPanelScale = 0.01f;
constexpr Vector2 kPanelSize{170.0f, 56.0f};
constexpr Vector2 kBarSize{128.0f, 19.0f};
constexpr float kBarInset = 2.5f;  // canvas units of background around the fill
constexpr int kHealthTextSize = 15;
constexpr int kNameTextSize = 19;
constexpr Color kBarFill{0.86f, 0.16f, 0.12f, 1.0f};

Text* AddLabel(RectTransform& rect, int fontSize) {
    Text* text = rect.gameObject().AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    text->SetVerticalOverflow(Text::VerticalOverflow::Overflow);
    text->SetSupportRichText(false);  // nicknames are shown as typed
    text->SetRaycastTarget(false);
    text->SetEffect(InterfaceStyle::kOverhead);  // over the arena, whatever lies behind
    return text;
}

// ---- effects ----

struct EffectLook {
    const char* name;  // the child's name, the controller's field name
    Ref<ParticleSystem> ParticleController::*field;
    Vector3 position;  // on the fighter, world units
    Vector3 euler;     // degrees; cones emit along the child's +z
    Settings settings;
};

constexpr Vector3 kUp{-90.0f, 0.0f, 0.0f};   // turns a cone's +z to point up
constexpr Vector3 kDown{90.0f, 0.0f, 0.0f};  // ... and down
constexpr Vector3 kAhead{0.0f, 0.0f, 0.0f};  // the fighter's forward

Settings Base(Color start, Color end, ParticleRange lifetime, ParticleRange speed, ParticleRange size,
              Shape shape, float radius, SimSpace space) {
    Settings s;
    s.playOnAwake = false;  // effects wait for their hook
    s.startColor = start;
    s.endColor = end;
    s.startLifetime = lifetime;
    s.startSpeed = speed;
    s.startSize = size;
    s.shape = shape;
    s.shapeRadius = radius;
    s.simulationSpace = space;
    s.maxParticles = 300;
    return s;
}

// Emits while switched on, until its hook switches it off.
Settings Aura(Settings s, float rate) {
    s.loop = true;
    s.duration = 1.0f;
    s.rateOverTime = rate;
    return s;
}

// Emits `rate` a second for `duration` seconds, then stops by itself.
Settings Stream(Settings s, float duration, float rate) {
    s.loop = false;
    s.duration = duration;
    s.rateOverTime = rate;
    return s;
}

// One burst of `count` at the start, then nothing until played again.
Settings OneShot(Settings s, float duration, int count) {
    s.loop = false;
    s.duration = duration;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, count}};
    return s;
}

Settings With(Settings s, float gravity, float endSizeFactor = 1.0f, float coneAngle = 25.0f) {
    s.gravityModifier = gravity;
    s.endSizeFactor = endSizeFactor;
    s.shapeAngle = coneAngle;
    return s;
}

std::vector<EffectLook> EffectLooks() {
    using P = ParticleController;
    return {
        // A golden fountain from the feet.
        {"lvlUpParticle",
         &P::lvlUpParticle,
         {0, 0.1f, 0},
         kUp,
         With(OneShot(Base({1, 0.85f, 0.2f, 1}, {1, 1, 0.6f, 0}, {0.8f, 1.4f}, {2, 4}, {0.12f, 0.25f},
                           Shape::Cone, 0.6f, SimSpace::World),
                      1.0f, 60),
              0.3f, 0.3f, 15)},
        // Green motes rising around the body for a second and a half.
        {"healStream",
         &P::healStream,
         {0, 0.1f, 0},
         kUp,
         With(Stream(Base({0.3f, 1, 0.4f, 0.9f}, {0.6f, 1, 0.6f, 0}, {0.8f, 1.2f}, {1.5f, 2.5f},
                          {0.15f, 0.3f}, Shape::Cone, 0.5f, SimSpace::Local),
                     1.5f, 40),
              0, 0.5f, 10)},
        {"invulnerability",
         &P::invulnerability,
         {0, 1, 0},
         kAhead,
         Aura(Base({1, 0.95f, 0.6f, 0.8f}, {1, 0.8f, 0.2f, 0}, {0.5f, 0.8f}, {0.05f, 0.2f}, {0.1f, 0.2f},
                   Shape::Sphere, 1.0f, SimSpace::Local),
              40)},
        {"shield",
         &P::shield,
         {0, 1, 0},
         kAhead,
         Aura(Base({0.3f, 0.6f, 1, 0.7f}, {0.5f, 0.8f, 1, 0}, {0.4f, 0.7f}, {0, 0.1f}, {0.15f, 0.25f},
                   Shape::Sphere, 1.1f, SimSpace::Local),
              50)},
        // Red embers streaming upward.
        {"berserk",
         &P::berserk,
         {0, 0.5f, 0},
         kUp,
         With(Aura(Base({1, 0.2f, 0.1f, 0.9f}, {0.4f, 0, 0, 0}, {0.4f, 0.7f}, {1, 2}, {0.1f, 0.2f},
                        Shape::Cone, 0.5f, SimSpace::World),
                   30),
              0, 0.5f, 20)},
        // Pale streaks left behind where the fighter ran.
        {"acceleration",
         &P::acceleration,
         {0, 0.8f, 0},
         kAhead,
         With(Aura(Base({0.6f, 0.9f, 1, 0.6f}, {0.6f, 0.9f, 1, 0}, {0.3f, 0.5f}, {0, 0.2f}, {0.2f, 0.35f},
                        Shape::Sphere, 0.4f, SimSpace::World),
                   40),
              0, 0.2f)},
        // A wide green haze rising from the ground around the fighter.
        {"poisonAura",
         &P::poisonAura,
         {0, 0.1f, 0},
         kUp,
         With(Aura(Base({0.4f, 0.9f, 0.1f, 0.6f}, {0.2f, 0.5f, 0, 0}, {0.8f, 1.2f}, {0.3f, 0.8f},
                        {0.2f, 0.4f}, Shape::Cone, 2.5f, SimSpace::Local),
                   60),
              0, 1.5f, 5)},
        {"frostExplosion",
         &P::frostExplosion,
         {0, 0.8f, 0},
         kAhead,
         With(OneShot(Base({0.8f, 0.95f, 1, 1}, {0.4f, 0.7f, 1, 0}, {0.4f, 0.7f}, {5, 8}, {0.15f, 0.3f},
                           Shape::Sphere, 0.3f, SimSpace::World),
                      0.8f, 80),
              0.1f, 0.5f)},
        // Frost crystals hanging on a frozen fighter.
        {"freezingEffect",
         &P::freezingEffect,
         {0, 1, 0},
         kAhead,
         With(Aura(Base({0.7f, 0.9f, 1, 0.9f}, {0.9f, 1, 1, 0}, {0.8f, 1.2f}, {0, 0.1f}, {0.1f, 0.2f},
                        Shape::Sphere, 0.6f, SimSpace::Local),
                   20),
              0.05f)},
        // Ice falling from a disc over the fighter's head.
        {"iceStorm",
         &P::iceStorm,
         {0, 3, 0},
         kDown,
         With(Aura(Base({0.8f, 0.95f, 1, 0.9f}, {0.6f, 0.8f, 1, 0}, {0.6f, 0.8f}, {3, 5}, {0.1f, 0.2f},
                        Shape::Cone, 3.0f, SimSpace::Local),
                   80),
              0.2f, 1.0f, 5)},
        {"circularKick",
         &P::circularKick,
         {0, 0.8f, 0},
         kAhead,
         With(OneShot(Base({1, 0.9f, 0.7f, 1}, {1, 0.5f, 0.1f, 0}, {0.3f, 0.5f}, {4, 6}, {0.12f, 0.25f},
                           Shape::Sphere, 0.5f, SimSpace::World),
                      0.5f, 60),
              0, 0.4f)},
        // Dark blood thrown forward.
        {"deathBlow",
         &P::deathBlow,
         {0, 1, 0.5f},
         kAhead,
         With(OneShot(Base({0.6f, 0, 0.05f, 1}, {0.1f, 0, 0, 0}, {0.3f, 0.6f}, {4, 7}, {0.15f, 0.3f},
                           Shape::Cone, 0.3f, SimSpace::World),
                      0.6f, 50),
              0.5f, 0.5f, 30)},
        // Crimson drops drifting up into the striker.
        {"vampireBlow",
         &P::vampireBlow,
         {0, 1, 0},
         kAhead,
         With(OneShot(Base({0.8f, 0.05f, 0.2f, 1}, {0.3f, 0, 0.1f, 0}, {0.6f, 1.0f}, {0.5f, 1.5f},
                           {0.12f, 0.22f}, Shape::Sphere, 0.8f, SimSpace::World),
                      0.8f, 40),
              -0.2f, 0.5f)},
        // Little stars circling over the head.
        {"stun",
         &P::stun,
         {0, 2.1f, 0},
         kAhead,
         Aura(Base({1, 0.95f, 0.3f, 1}, {1, 1, 0.8f, 0}, {0.6f, 0.9f}, {0.1f, 0.3f}, {0.1f, 0.18f},
                   Shape::Sphere, 0.35f, SimSpace::Local),
              12)},
        {"jerk",
         &P::jerk,
         {0, 0.9f, 0},
         kAhead,
         With(Aura(Base({0.9f, 0.95f, 1, 0.7f}, {0.7f, 0.8f, 1, 0}, {0.25f, 0.4f}, {0, 0.3f}, {0.25f, 0.4f},
                        Shape::Point, 0.0f, SimSpace::World),
                   60),
              0, 0.25f)},
        // Flames trailing the lunge and licking upward.
        {"fieryLunge",
         &P::fieryLunge,
         {0, 0.9f, 0},
         kAhead,
         With(Aura(Base({1, 0.6f, 0.1f, 1}, {0.8f, 0.1f, 0, 0}, {0.3f, 0.6f}, {0.2f, 0.8f}, {0.2f, 0.4f},
                        Shape::Sphere, 0.4f, SimSpace::World),
                   70),
              -0.3f, 0.2f)},
        // A violet front pushed out ahead of the fighter.
        {"deafeningWave",
         &P::deafeningWave,
         {0, 1, 0.3f},
         kAhead,
         With(Aura(Base({0.8f, 0.7f, 1, 0.7f}, {0.5f, 0.4f, 1, 0}, {0.4f, 0.6f}, {6, 8}, {0.2f, 0.4f},
                        Shape::Cone, 0.5f, SimSpace::World),
                   50),
              0, 2.0f, 35)},
    };
}

// ---- damage popup ----

constexpr Color kNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCriticallyColor{1.0f, 0.55f, 0.05f, 1.0f};
constexpr Color kHealingColor{0.3f, 1.0f, 0.35f, 1.0f};
constexpr Color kDodgeColor{0.75f, 0.75f, 0.8f, 1.0f};
constexpr Color kBleedingColor{0.75f, 0.05f, 0.1f, 1.0f};
constexpr float kPanelPitch = 60.0f;  // degrees, as CharacterUI holds the panels

}  // namespace

FighterSounds FighterSounds::Load() {
    FighterSounds sounds;
    for (const char* hit : {"Audio/hit_1", "Audio/hit_2", "Audio/hit_3"}) {
        if (auto clip = WavFile::Load(hit)) sounds.attack.push_back(std::move(clip));
    }
    sounds.miss = WavFile::Load("Audio/miss");
    sounds.lvlUp = WavFile::Load("Audio/lvlUp");
    sounds.critical = WavFile::Load("Audio/critical");
    for (int i = 0; i < Spells::kCount; ++i) {
        const auto type = static_cast<Spells::SpellType>(i);
        sounds.spells[static_cast<std::size_t>(i)] =
            WavFile::Load("Audio/" + std::string(Spells::Name(type)));
    }
    return sounds;
}

CharacterUI* FighterPresentation::AddOverheadPanel(GameObject& fighter, Transform* body) {
    GameObject* panel = fighter.CreateChild("OverheadPanel");
    panel->transform().SetLocalPosition({0.0f, kPanelHeight, 0.0f});
    panel->transform().SetLocalScale(Vector3::one() * kPanelScale);
    panel->AddComponent<RectTransform>()->SetSizeDelta(kPanelSize);
    Canvas* canvas = panel->AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    // Right from the first frame, before the first LateUpdate holds it there.
    panel->transform().SetRotation(Quaternion::Euler(kPanelPitch, 0.0f, 0.0f));

    RectTransform* background = CreateUiObject(*panel, "BarBackground", kBarSize);
    background->SetAnchoredPosition({0.0f, -(kPanelSize.y - kBarSize.y) / 2.0f});
    // The interface's bar pictures; without the atlas, plain rectangles in their place.
    Image* backgroundImage =
        background->gameObject().AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "bar_background"));
    backgroundImage->SetType(Image::Type::Sliced);
    if (!backgroundImage->sprite()) backgroundImage->SetColor({0.08f, 0.08f, 0.08f, 0.8f});
    backgroundImage->SetRaycastTarget(false);

    RectTransform* fill = CreateUiObject(background->gameObject(), "HealthBar");
    fill->StretchToParent(kBarInset, kBarInset, kBarInset, kBarInset);
    Image* bar = fill->gameObject().AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "bar_fill"));
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillOrigin(0);  // drains toward the left
    bar->SetColor(kBarFill);
    bar->SetRaycastTarget(false);

    RectTransform* hpRect = CreateUiObject(background->gameObject(), "HealthText");
    hpRect->StretchToParent();
    Text* hpText = AddLabel(*hpRect, kHealthTextSize);
    hpText->SetEffect({});  // it stands on the bar's own dark ground

    RectTransform* nameRect = CreateUiObject(*panel, "Name", {kPanelSize.x, kPanelSize.y - kBarSize.y});
    nameRect->SetAnchoredPosition({0.0f, kBarSize.y / 2.0f});
    Text* nameText = AddLabel(*nameRect, kNameTextSize);

    CharacterUI* ui = fighter.AddComponent<CharacterUI>();
    ui->characterUiCanvas = canvas;
    ui->healthBar = bar;
    ui->healthText = hpText;
    ui->characterName = nameText;
    ui->characterTransform = body ? body : &fighter.transform();
    return ui;
}

ParticleController* FighterPresentation::AddParticleEffects(GameObject& fighter) {
    ParticleController* controller = fighter.AddComponent<ParticleController>();
    for (EffectLook& look : EffectLooks()) {
        GameObject* child = fighter.CreateChild(look.name);
        child->transform().SetLocalPosition(look.position);
        child->transform().SetLocalEulerAngles(look.euler);
        controller->*look.field = child->AddComponent<ParticleSystem>(std::move(look.settings));
    }
    return controller;
}

CharacterAudioSourceController* FighterPresentation::AddSounds(GameObject& fighter,
                                                               const FighterSounds& sounds,
                                                               AudioMixerGroup effects) {
    AudioSource* source = fighter.AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetOutputAudioMixerGroup(std::move(effects));

    auto* controller = fighter.AddComponent<CharacterAudioSourceController>();
    controller->audioClipAttack = sounds.attack;
    controller->audioClipMiss = sounds.miss;
    controller->lvlUp = sounds.lvlUp;
    controller->critical = sounds.critical;
    for (int i = 0; i < Spells::kCount; ++i) {
        *controller->SpellClip(static_cast<Spells::SpellType>(i)) =
            sounds.spells[static_cast<std::size_t>(i)];
    }
    return controller;
}

void FighterPresentation::AddAll(GameObject& fighter, const FighterSounds& sounds, AudioMixerGroup effects,
                                 Transform* body) {
    AddOverheadPanel(fighter, body);
    AddParticleEffects(fighter);
    AddSounds(fighter, sounds, std::move(effects));
}

GameObject* FighterPresentation::CreateDamagePopupTemplate(Scene& scene) {
    GameObject* root = scene.CreateTemplate("DamagePopup");
    // Turned like the overhead panels, so the battle camera reads it face-on.
    root->transform().SetRotation(Quaternion::Euler(kPanelPitch, 0.0f, 0.0f));
    DamagePopup* popup = root->AddComponent<DamagePopup>();
    popup->normalColor = kNormalColor;
    popup->criticallyColor = kCriticallyColor;
    popup->healingColor = kHealingColor;
    popup->dodgeColor = kDodgeColor;
    popup->bleedingColor = kBleedingColor;

    GameObject* text = root->CreateChild("Text");
    TextMesh* mesh = text->AddComponent<TextMesh>();
    mesh->SetFontSize(kPopupTextSize);
    mesh->SetCharacterSize(1.0f);
    mesh->SetAnchor(TextAnchor::MiddleCenter);
    mesh->SetAlignment(TextMesh::Alignment::Center);
    mesh->SetRichText(false);
    mesh->SetColor(kNormalColor);
    mesh->SetEffect(InterfaceStyle::kPopup);  // a white number over a pale floor still reads
    return root;
}

}  // namespace qm
