#include "presentation/CharacterUI.h"

#include <algorithm>
#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/PanelFacing.h"

namespace qm {
namespace {

constexpr float kPopupHeight = 2.5f;  // world height of every popup, whatever the ground under the fighter

// Shortest form that reads back as the same float: 100 shows "100", 12.5 "12.5".
std::string HitPointsText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

void CharacterUI::UpdateHealthBar(float currentHp, float _maxHp) {
    // A fighter without maximum hit points would divide by zero and fill the
    // bar with NaN; it shows an empty bar instead.
    const float pct = _maxHp > 0.0f ? currentHp / _maxHp : 0.0f;
    if (Text* text = healthText.Get()) text->SetText(HitPointsText(currentHp));
    Image* bar = healthBar.Get();
    if (!bar) return;
    // A glide still under way gives way to this one, which starts from where
    // that one has brought the bar: the bar never jumps.
    gliding_ = true;
    glideFrom_ = bar->fillAmount();
    glideTo_ = pct;
    glideElapsed_ = 0.0f;
    glideFrame_ = Time::frameCount();
    Glide(*bar);
    ResumeLateUpdate();
}

void CharacterUI::Glide(Image& bar) {
    if (glideElapsed_ < updateSpeedSeconds) {
        glideElapsed_ += Time::deltaTime();
        bar.SetFillAmount(
            std::min(Mathf::Lerp(glideFrom_, glideTo_, glideElapsed_ / updateSpeedSeconds), 1.0f));
        return;
    }
    bar.SetFillAmount(glideTo_);
    gliding_ = false;
}

void CharacterUI::LateUpdate() {
    // Between glides a panel costs no frame's work (a thousand fighters).
    if (!gliding_) {
        PauseLateUpdate();
        return;
    }
    if (glideFrame_ == Time::frameCount()) return;
    if (Image* bar = healthBar.Get()) {
        Glide(*bar);
    } else {
        gliding_ = false;
    }
}

void CharacterUI::PopupHealthChanges(DamagePopup::typeDamage _typeDamage, int value) {
    const Vector3 fighter = transform().position();
    DamagePopup::Create({fighter.x, kPopupHeight, fighter.z}, value, _typeDamage);
}

void CharacterUI::ChangeName(const std::string& _name) {
    if (Text* label = characterName.Get()) label->SetText(_name);
}

void CharacterUI::FighterFell() {
    Canvas* canvas = characterUiCanvas.Get();
    if (PanelFacing* facing = canvas ? canvas->GetComponent<PanelFacing>() : nullptr) facing->HoldStill();
}

void CharacterUI::OnClone(const CloneMap& map) {
    map.Remap(characterUiCanvas);
    map.Remap(healthBar);
    map.Remap(characterName);
    map.Remap(healthText);
    map.Remap(characterTransform);
}

}  // namespace qm
