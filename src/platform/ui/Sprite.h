#pragma once

#include <string>

namespace qm {

/// Pixels at each edge of a sprite that sliced drawing keeps unstretched
/// (the corners of a panel frame).
struct SpriteBorder {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    bool operator==(const SpriteBorder&) const = default;
};

/// A named region of an atlas picture. Sprites are shared, immutable and
/// live as long as anything holds them (std::shared_ptr<const Sprite>).
struct Sprite {
    std::string name;
    std::string atlas;      ///< the atlas it comes from ("GUI", "Icons")
    std::string texture;    ///< the atlas picture, a file path relative to the content root
    int textureWidth = 0;   ///< pixels
    int textureHeight = 0;  ///< pixels
    int x = 0;              ///< left edge in the picture, pixels from its left
    int y = 0;              ///< top edge in the picture, pixels from its top row
    int width = 0;          ///< pixels
    int height = 0;         ///< pixels
    SpriteBorder border;
};

}  // namespace qm
