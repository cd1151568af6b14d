/*
 * Assembles what a fighter is seen and heard through: the panel above its head, its particle
 * effects, its sounds, and the template of the floating damage numbers. Each builder adds objects
 * and components to the fighter it is given, then fills the public fields of the matching
 * controller component and returns it. FighterSounds::Load reads the clips up front, and AddSounds
 * hands the same set to as many fighters as needed. AddAll runs the three fighter builders in one
 * call, while the popup template belongs to a scene and is made on its own.
 */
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
#include "presentation/FighterEffectLooks.h"
#include "presentation/InterfaceStyle.h"
#include "presentation/PanelFacing.h"
#include "presentation/ParticleController.h"

namespace qm {
namespace {

// ---- overhead panel ----

// The panel is laid out in canvas units and scaled into the world, so texts
// get whole font sizes: 100 canvas units make one world unit.
constexpr float kPanelScale = 0.01f;
// At kPanelScale this is 1.7 by 0.56 world units. The height is shared out: 19 units for the bar
// at the bottom, the remaining 37 for the name.
constexpr Vector2 kPanelSize{170.0f, 56.0f};
constexpr Vector2 kBarSize{128.0f, 19.0f};
// Taken off all four sides, it leaves a fill of 123 by 14 units inside the 128 by 19 bar.
constexpr float kBarInset = 2.5f;  // canvas units of background around the fill
constexpr int kHealthTextSize = 15;
constexpr int kNameTextSize = 19;
constexpr Color kBarFill{0.86f, 0.16f, 0.12f, 1.0f};

// Settings common to the hit-point text and the name. Overflow in both directions lets a long
// nickname run past its rectangle instead of being wrapped or cut. A caller may replace the rim
// afterwards, as the hit-point text does.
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

// ---- damage popup ----

constexpr Color kNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCriticallyColor{1.0f, 0.55f, 0.05f, 1.0f};
constexpr Color kHealingColor{0.3f, 1.0f, 0.35f, 1.0f};
constexpr Color kDodgeColor{0.75f, 0.75f, 0.8f, 1.0f};
constexpr Color kBleedingColor{0.75f, 0.05f, 0.1f, 1.0f};
// Taken from PanelFacing so that the rotation set at creation and the one it writes each frame
// cannot drift apart.
constexpr float kPanelPitch = PanelFacing::kPitch;  // degrees

}  // namespace

FighterSounds FighterSounds::Load() {
    FighterSounds sounds;
    for (const char* hit : {"Audio/hit_1", "Audio/hit_2", "Audio/hit_3"}) {
        // A clip that failed to load is left out, not stored as null: without hit_2 the list is
        // hit_1, hit_3. It can end up empty, while the single clips below are stored as returned,
        // null included.
        if (auto clip = WavFile::Load(hit)) sounds.attack.push_back(std::move(clip));
    }
    sounds.miss = WavFile::Load("Audio/miss");
    sounds.lvlUp = WavFile::Load("Audio/lvlUp");
    sounds.critical = WavFile::Load("Audio/critical");
    // The cast relies on SpellType values running from 0 to kCount - 1 without gaps. The same
    // number is the array slot that AddSounds reads back.
    for (int i = 0; i < Spells::kCount; ++i) {
        const auto type = static_cast<Spells::SpellType>(i);
        sounds.spells[static_cast<std::size_t>(i)] =
            WavFile::Load("Audio/" + std::string(Spells::Name(type)));
    }
    return sounds;
}

// Works from the outside in: the panel, the bar's background, then the fill and hit-point text
// inside that background, with the name beside it on the panel. The components are wired last,
// once all the pieces they point to exist.
CharacterUI* FighterPresentation::AddOverheadPanel(GameObject& fighter, Transform* body) {
    GameObject* panel = fighter.CreateChild("OverheadPanel");
    panel->transform().SetLocalPosition({0.0f, kPanelHeight, 0.0f});
    panel->transform().SetLocalScale(Vector3::one() * kPanelScale);
    panel->AddComponent<RectTransform>()->SetSizeDelta(kPanelSize);
    Canvas* canvas = panel->AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    // Right from the first frame, before the first LateUpdate holds it there.
    panel->transform().SetRotation(Quaternion::Euler(kPanelPitch, 0.0f, 0.0f));

    RectTransform* background = CreateUiObject(*panel, "BarBackground", kBarSize);
    // Offsets count from the panel's centre: (56 - 19) / 2 = 18.5 units down puts the bar's lower
    // edge at -28, flush with the panel's.
    background->SetAnchoredPosition({0.0f, -(kPanelSize.y - kBarSize.y) / 2.0f});
    // The interface's bar pictures; without the atlas, plain rectangles in their place.
    Image* backgroundImage =
        background->gameObject().AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "bar_background"));
    backgroundImage->SetType(Image::Type::Sliced);
    // Only the fallback rectangle is darkened, since a tint would also dull a loaded picture. The
    // fill below gets its colour in both cases.
    if (!backgroundImage->sprite()) backgroundImage->SetColor({0.08f, 0.08f, 0.08f, 0.8f});
    backgroundImage->SetRaycastTarget(false);

    RectTransform* fill = CreateUiObject(background->gameObject(), "HealthBar");
    fill->StretchToParent(kBarInset, kBarInset, kBarInset, kBarInset);
    Image* bar = fill->gameObject().AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "bar_fill"));
    // A filled image is shortened by its fill amount, so the rectangle and its inset stay as laid
    // out here whatever the health.
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillOrigin(0);  // drains toward the left
    bar->SetColor(kBarFill);
    bar->SetRaycastTarget(false);

    RectTransform* hpRect = CreateUiObject(background->gameObject(), "HealthText");
    hpRect->StretchToParent();
    Text* hpText = AddLabel(*hpRect, kHealthTextSize);
    hpText->SetEffect({});  // it stands on the bar's own dark ground

    // The name gets what the bar leaves: 56 - 19 = 37 units high, centred 9.5 up, so it spans from
    // the bar's top at -9 to the panel's top at 28.
    RectTransform* nameRect = CreateUiObject(*panel, "Name", {kPanelSize.x, kPanelSize.y - kBarSize.y});
    nameRect->SetAnchoredPosition({0.0f, kBarSize.y / 2.0f});
    Text* nameText = AddLabel(*nameRect, kNameTextSize);

    CharacterUI* ui = fighter.AddComponent<CharacterUI>();
    ui->characterUiCanvas = canvas;
    ui->healthBar = bar;
    ui->healthText = hpText;
    ui->characterName = nameText;
    // With no body given, this is the panel's own parent, and PanelFacing takes its shorter path
    // through local rotations. A different transform makes it read and set world rotations
    // instead.
    ui->characterTransform = body ? body : &fighter.transform();
    panel->AddComponent<PanelFacing>()->body = ui->characterTransform;
    return ui;
}

// The table drives the wiring: each row names the controller field to fill through a pointer to
// member. A new effect needs its row, its field, and a place in ParticleController::OnClone, or a
// clone's reference is not remapped to its own system.
ParticleController* FighterPresentation::AddParticleEffects(GameObject& fighter) {
    ParticleController* controller = fighter.AddComponent<ParticleController>();
    for (const FighterEffectLook& look : FighterEffectLooks()) {
        controller->*look.field = BuildEffect(fighter, look.layers);
    }
    return controller;
}

CharacterAudioSourceController* FighterPresentation::AddSounds(GameObject& fighter,
                                                               const FighterSounds& sounds,
                                                               AudioMixerGroup effects) {
    AudioSource* source = fighter.AddComponent<AudioSource>();
    // Nothing should sound merely because the fighter appears; playing is left to explicit calls.
    source->SetPlayOnAwake(false);
    source->SetOutputAudioMixerGroup(std::move(effects));

    auto* controller = fighter.AddComponent<CharacterAudioSourceController>();
    controller->audioClipAttack = sounds.attack;
    controller->audioClipMiss = sounds.miss;
    controller->lvlUp = sounds.lvlUp;
    controller->critical = sounds.critical;
    // SpellClip's result is dereferenced unchecked, so it has to give a field for every value
    // below kCount, a newly added spell included.
    for (int i = 0; i < Spells::kCount; ++i) {
        *controller->SpellClip(static_cast<Spells::SpellType>(i)) =
            sounds.spells[static_cast<std::size_t>(i)];
    }
    return controller;
}

// Meant for one call per fighter, as each call adds a new panel and new components. The body
// matters to the panel alone.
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

    // The text hangs on a child, so it takes its tilt from the root. No PanelFacing is added here:
    // the tilt is set once, not renewed every frame.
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
