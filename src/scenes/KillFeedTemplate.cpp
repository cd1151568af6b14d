/*
 * Assembles one kill-feed line as a template: a skull in the middle and a name label on either
 * side. The root's MurderReport receives the labels, the image, the palette and the fade time, so
 * code that uses the line needs no search by name.
 */
#include "scenes/KillFeedTemplate.h"

#include "overlay/MurderReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"
#include "presentation/InterfaceStyle.h"

namespace qm {
namespace {

constexpr float kLineWidth = 400.0f;
constexpr float kLineHeight = 30.0f;
constexpr float kNameWidth = 180.0f;
constexpr int kNameSize = 20;
constexpr float kSkullSize = 26.0f;
constexpr float kFadeSeconds = 1.5f;

// Bright enough to read over the arena's floor and the fighters.
const Color kPalette[] = {
    Color::FromBytes(255, 168, 64),  Color::FromBytes(255, 226, 96),  Color::FromBytes(140, 232, 110),
    Color::FromBytes(96, 214, 255),  Color::FromBytes(255, 128, 176), Color::FromBytes(196, 150, 255),
    Color::FromBytes(244, 238, 224),
};

// The alignment should point at the skull: horizontal overflow lets a name longer than 180 units
// run on in one line, and it then grows away from the skull instead of across it.
Text* AddName(GameObject& line, const char* name, float x, TextAnchor align) {
    RectTransform* rect = CreateUiObject(line, name, {kNameWidth, kLineHeight});
    rect->SetAnchoredPosition({x, 0.0f});
    auto* label = rect->gameObject().AddComponent<Text>();
    label->SetFontSize(kNameSize);
    label->SetAlignment(align);
    label->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    label->SetSupportRichText(false);  // players' names are shown as typed
    label->SetRaycastTarget(false);
    label->SetEffect(InterfaceStyle::kOverScene);
    return label;
}

}  // namespace

GameObject* CreateKillFeedTemplate(Scene& scene) {
    GameObject* root = scene.CreateTemplate("MurderReport");
    root->AddComponent<RectTransform>()->SetSizeDelta({kLineWidth, kLineHeight});
    auto* report = root->AddComponent<MurderReport>();
    // Distance of each label's centre from the skull's: (180 + 26) / 2 + 6 = 109. A label's inner
    // edge is then at 109 - 90 = 19, six units clear of the skull's edge at 13, and its outer edge
    // at 199 stays within the line's half width of 200.
    const float side = (kNameWidth + kSkullSize) * 0.5f + 6.0f;
    report->KillerName = AddName(*root, "KillerName", -side, TextAnchor::MiddleRight);
    RectTransform* skull = CreateUiObject(*root, "Skull", {kSkullSize, kSkullSize});
    auto* image = skull->gameObject().AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "skull"));
    image->SetRaycastTarget(false);
    report->SkullImage = image;
    report->DeadName = AddName(*root, "DeadName", side, TextAnchor::MiddleLeft);
    report->colorMas.assign(std::begin(kPalette), std::end(kPalette));
    report->timer = kFadeSeconds;
    return root;
}

}  // namespace qm
