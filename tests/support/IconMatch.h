#pragma once

// Which icon of the "Icons" atlas a drawn picture shows: the drawn pixels
// are compared with every candidate icon scaled into the same rectangle,
// and the closest one is named. A place that shows the wrong icon, or the
// right icon squashed or turned, is named as such by a test.

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Bitmap.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Rect.h"
#include "platform/ui/SpriteAtlas.h"

namespace qm::testing {

class IconMatch {
public:
    /// Reads the atlas picture of the content; ok() false when it cannot.
    IconMatch() {
        atlas_ = SpriteAtlas::Get("Icons");
        if (atlas_) picture_ = ReadPng((Resources::ContentRoot() / atlas_->texture()).string());
    }
    bool ok() const { return atlas_ && picture_; }

    /// How far the pixels drawn in `screen` (origin bottom-left) of
    /// `frame` (rows from the top) are from icon `name` drawn there: the mean
    /// colour difference (0..3) over a grid of points where the icon is
    /// opaque, its clear parts taken to show what the rectangle's corner shows.
    float Distance(const Bitmap& frame, Rect screen, const std::string& name) const {
        const auto sprite = atlas_->GetSprite(name);
        if (!sprite) return std::numeric_limits<float>::max();
        auto drawn = [&](float fx, float fy) {
            const float x = screen.xMin() + fx * screen.width, y = screen.yMin() + fy * screen.height;
            return frame.GetPixel(static_cast<int>(x), frame.height - 1 - static_cast<int>(y));
        };
        const Color ground = drawn(0.04f, 0.04f);
        float sum = 0.0f;
        int count = 0;
        constexpr int kGrid = 16;
        for (int j = 1; j < kGrid; ++j) {
            for (int i = 1; i < kGrid; ++i) {
                const float fx = static_cast<float>(i) / kGrid, fy = static_cast<float>(j) / kGrid;
                // The sprite's row for fy counts from its top; the screen's from the bottom.
                const Color icon = picture_->GetPixel(
                    sprite->x + static_cast<int>(fx * static_cast<float>(sprite->width)),
                    sprite->y + static_cast<int>((1.0f - fy) * static_cast<float>(sprite->height)));
                if (icon.a < 0.5f) continue;
                const Color expected = Color::Lerp(ground, icon, icon.a);
                const Color seen = drawn(fx, fy);
                sum += std::abs(seen.r - expected.r) + std::abs(seen.g - expected.g) +
                       std::abs(seen.b - expected.b);
                ++count;
            }
        }
        return count ? sum / static_cast<float>(count) : std::numeric_limits<float>::max();
    }

    /// The candidate drawn in `screen`, the closest of all.
    std::string Closest(const Bitmap& frame, Rect screen, const std::vector<std::string>& candidates) const {
        std::string best;
        float bestDistance = std::numeric_limits<float>::max();
        for (const std::string& name : candidates) {
            const float d = Distance(frame, screen, name);
            if (d < bestDistance) best = name, bestDistance = d;
        }
        return best;
    }

    /// Every icon name of the atlas.
    std::vector<std::string> names() const {
        return atlas_ ? atlas_->spriteNames() : std::vector<std::string>{};
    }

private:
    std::shared_ptr<const SpriteAtlas> atlas_;
    std::optional<Bitmap> picture_;
};

}  // namespace qm::testing
