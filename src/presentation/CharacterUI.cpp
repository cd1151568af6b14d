#include "presentation/CharacterUI.h"

#include <algorithm>
#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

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
    StartCoroutine(Glide(pct));
    if (Text* text = healthText.Get()) text->SetText(HitPointsText(currentHp));
}

Coroutine CharacterUI::Glide(float pct) {
    Image* bar = healthBar.Get();
    if (!bar) co_return;
    // Starts from wherever the bar is now, also when an earlier glide is still
    // running; that one carries on writing too, and the later glide, resumed
    // after it each frame, has the last word.
    const float from = bar->fillAmount();
    float elapsed = 0.0f;
    while (elapsed < updateSpeedSeconds) {
        elapsed += Time::deltaTime();
        if (Image* image = healthBar.Get()) {
            image->SetFillAmount(std::min(Mathf::Lerp(from, pct, elapsed / updateSpeedSeconds), 1.0f));
        }
        co_await NextFrame{};
    }
    if (Image* image = healthBar.Get()) image->SetFillAmount(pct);
}

void CharacterUI::PopupHealthChanges(DamagePopup::typeDamage _typeDamage, int value) {
    const Vector3 fighter = transform().position();
    DamagePopup::Create({fighter.x, kPopupHeight, fighter.z}, value, _typeDamage);
}

void CharacterUI::ChangeName(const std::string& _name) {
    if (Text* label = characterName.Get()) label->SetText(_name);
}

void CharacterUI::OnClone(const CloneMap& map) {
    map.Remap(characterUiCanvas);
    map.Remap(healthBar);
    map.Remap(characterName);
    map.Remap(healthText);
    map.Remap(characterTransform);
}

}  // namespace qm
