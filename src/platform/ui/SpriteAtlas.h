#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Sprite.h"

namespace qm {

/// A picture and the index of the sprites cut from it. The index is the
/// resource "UI/<atlas name>" (content/UI/GUI.json for "GUI"):
///
///     {
///       "image": "GUI.png",            picture file, beside the index
///       "width": 1024, "height": 1024, picture size in pixels
///       "sprites": [
///         {"name": "panel", "x": 0, "y": 0, "width": 128, "height": 128,
///          "border": {"left": 24, "bottom": 24, "right": 24, "top": 24}}
///       ]
///     }
///
/// x and y are the sprite's top-left pixel, counted from the picture's
/// top-left corner; "border" is optional. Lookups by name only read the
/// index, so they work before (and without) the picture being made.
class SpriteAtlas {
public:
    /// The atlas `name`, loaded from content on first use and kept for the
    /// current content root. A missing or broken index is logged once and
    /// gives nullptr from then on.
    static std::shared_ptr<const SpriteAtlas> Get(std::string_view name);
    /// A sprite by atlas and sprite name; unknown names are logged and give nullptr.
    static std::shared_ptr<const Sprite> FindSprite(std::string_view atlas, std::string_view sprite);
    /// Forgets every loaded atlas (tests that change the content root).
    static void ClearCache();

    /// Reads an index. Entries that break the format (no name, a region
    /// outside the picture, a border wider than the sprite, a repeated name)
    /// are logged with `source` and the entry's position, and left out; an
    /// index without a picture name or size gives nothing.
    static std::optional<SpriteAtlas> Parse(std::string_view text, std::string_view atlasName,
                                            std::string_view source);

    const std::string& name() const { return name_; }
    /// The picture file, relative to the content root.
    const std::string& texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// The sprite `name`, or nullptr (logged with the atlas name).
    std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
    bool Contains(std::string_view name) const;
    /// Every sprite name, in byte order.
    std::vector<std::string> spriteNames() const;

private:
    std::string name_;
    std::string texture_;
    int width_ = 0;
    int height_ = 0;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

}  // namespace qm
