#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace qm {

class DamagePopup;
class Scene;

/// Keeps the number of live damage popups of a scene to what a screen can
/// show. Below the limit every hit-point event gets a popup of its own, as
/// always; a battle of a dozen fighters never comes near it. At the limit a
/// new number takes over the least visible live popup (off the main camera's
/// screen first, then the farthest from the camera; without a camera, the
/// oldest), which starts over where the new one belongs; a number that would
/// itself be the least visible is not shown. So a brawl of a thousand
/// fighters shows the numbers around the camera, and ticks, makes and
/// destroys a bounded number of popups however many blows land.
///
/// A scene service (`scene.Service<DamagePopupLimit>()`), used by
/// DamagePopup::Create.
class DamagePopupLimit {
public:
    /// Live popups a scene keeps at most.
    static constexpr std::size_t kMaxLive = 256;

    /// Where a new popup comes from.
    struct Room {
        bool full = false;              ///< false: make a new popup and Add it
        DamagePopup* reused = nullptr;  ///< when full: the popup to start over, or none to show nothing
    };

    explicit DamagePopupLimit(Scene& scene);

    /// Room for a popup at `position` (world units). A popup handed back as
    /// `reused` already counts as made at `position`.
    Room Claim(Vector3 position);
    /// Counts `popup`, made at `position`, among the live ones.
    void Add(DamagePopup& popup, Vector3 position);
    /// Popups counted as live (those that ended since the limit was last
    /// reached included).
    std::size_t liveCount() const { return live_.size(); }

private:
    struct Entry {
        Ref<DamagePopup> popup;
        Vector3 position;
        float rank = 0.0f;  // higher is less visible
    };

    void Refresh();

    std::vector<Entry> live_;  // oldest first
    std::int64_t refreshedFrame_ = -1;
    float worstRank_ = 0.0f;  // no live entry ranks above it (it may overstate)
};

}  // namespace qm
