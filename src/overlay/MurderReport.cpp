/*
 * Runs one kill-feed line from its names to its removal. The names and the removal time are set
 * right after cloning, Start attaches the line to the feed, and Update first counts down the hold
 * and then lowers the alpha of both names and the skull together.
 */
#include "overlay/MurderReport.h"

#include <algorithm>

#include "overlay/CombatUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qm {
namespace {

template <class G>
void Tint(const Ref<G>& graphic, Color color) {
    if (G* shown = graphic.Get()) shown->SetColor(color);
}

// Rewrites the alpha alone, so a name keeps the colour it drew from the palette.
template <class G>
void Fade(const Ref<G>& graphic, float alpha) {
    if (G* shown = graphic.Get()) {
        Color color = shown->color();
        color.a = alpha;
        shown->SetColor(color);
    }
}

}  // namespace

void MurderReport::StartLoadInfo(std::string _killerName, std::string _deadName) {
    if (colorMas.empty()) {
        Log::Error("MurderReport: colorMas is empty; the names keep the template's colours");
    } else {
        const int count = static_cast<int>(colorMas.size());
        // The index relies on Range leaving out its upper bound: four colours give 0 to 3.
        Tint(KillerName, colorMas[static_cast<std::size_t>(Random::Range(0, count))]);
        Tint(DeadName, colorMas[static_cast<std::size_t>(Random::Range(0, count))]);
    }
    if (Text* killer = KillerName.Get()) killer->SetText(std::move(_killerName));
    if (Text* dead = DeadName.Get()) dead->SetText(std::move(_deadName));
    // Needs showTimer still at its full value, before Update has begun to lower it: 1.5 + 1 gives
    // 2.5 seconds.
    Destroy(&gameObject(), timer + showTimer);
}

void MurderReport::Start() {
    currentTimer = timer;
    // Lines come from the overlay's MurderReport, so the overlay is there;
    // without one a line stays where it was cloned until it is removed.
    CombatUI* ui = CombatUI::instance();
    if (GameObject* feed = ui ? ui->killList.Get() : nullptr) {
        transform().SetParent(&feed->transform(), true);
        transform().SetAsLastSibling();
    }
}

void MurderReport::Update() {
    if (showTimer > 0.0f) {
        showTimer -= Time::deltaTime();
        return;
    }
    // A fade of no length (a template left at 0) is over at once.
    SetAlpha(timer > 0.0f ? std::clamp(currentTimer / timer, 0.0f, 1.0f) : 0.0f);
    // Lowered after drawing, so the fade's first frame is still fully opaque. With a timer of 1.5,
    // 0.75 seconds left gives an alpha of 0.5.
    currentTimer -= Time::deltaTime();
}

void MurderReport::SetAlpha(float alpha) {
    Fade(KillerName, alpha);
    Fade(SkullImage, alpha);
    Fade(DeadName, alpha);
}

void MurderReport::OnClone(const CloneMap& map) {
    map.Remap(KillerName);
    map.Remap(SkullImage);
    map.Remap(DeadName);
}

}  // namespace qm
