#include "presentation/DamagePopupLimit.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"
#include "presentation/DamagePopup.h"

namespace qm {
namespace {

// Added to the rank of a point off the screen, so every such popup gives way
// before any the player can see. Units.
constexpr float kOffScreen = 1e6f;

// How badly a popup at `point` would be seen: its distance from the camera,
// worse off the screen; 0 for every point when nothing looks at the world.
float RankOf(const Camera* camera, Vector3 point) {
    if (!camera) return 0.0f;
    const Vector3 screen = camera->WorldToScreenPoint(point);
    const float distance = Vector3::Distance(camera->transform().position(), point);
    const bool onScreen = screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f &&
                          screen.x <= static_cast<float>(Screen::width()) &&
                          screen.y <= static_cast<float>(Screen::height());
    return onScreen ? distance : kOffScreen + distance;
}

}  // namespace

DamagePopupLimit::DamagePopupLimit(Scene& scene) { (void)scene; }

void DamagePopupLimit::Refresh() {
    std::erase_if(live_, [](const Entry& entry) { return !entry.popup; });
    // The camera moves; ranks are taken again once a frame, not per popup.
    const Camera* camera = Camera::main();
    worstRank_ = 0.0f;
    for (Entry& entry : live_) {
        entry.rank = RankOf(camera, entry.position);
        worstRank_ = std::max(worstRank_, entry.rank);
    }
}

DamagePopupLimit::Room DamagePopupLimit::Claim(Vector3 position) {
    if (live_.size() < kMaxLive) return {};
    if (refreshedFrame_ != Time::frameCount()) {
        refreshedFrame_ = Time::frameCount();
        Refresh();
        if (live_.size() < kMaxLive) return {};
    }
    // Worse than the worst live one: not shown, and nothing to search for.
    const float rank = RankOf(Camera::main(), position);
    if (rank > worstRank_) return {true, nullptr};
    std::size_t worst = 0;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        if (!live_[i].popup) {  // ended on its own since the refresh
            live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
            return {};
        }
        // Strictly worse only: among equals the oldest gives way.
        if (live_[i].rank > live_[worst].rank) worst = i;
        // Nothing ranks above the bound: the first entry that reaches it is the one.
        if (live_[worst].rank >= worstRank_) break;
    }
    worstRank_ = live_[worst].rank;
    if (rank > worstRank_) return {true, nullptr};
    // The reused popup is the newest now.
    Entry taken = live_[worst];
    live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(worst));
    taken.position = position;
    taken.rank = rank;
    live_.push_back(taken);
    return {true, taken.popup.Get()};
}

void DamagePopupLimit::Add(DamagePopup& popup, Vector3 position) {
    const float rank = RankOf(Camera::main(), position);
    worstRank_ = std::max(worstRank_, rank);
    live_.push_back({Ref<DamagePopup>(&popup), position, rank});
}

}  // namespace qm
