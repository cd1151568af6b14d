#pragma once

#include <cstdint>
#include <functional>

#include "Mask.h"

namespace qm::tools {

// The one look of the interface: dark marsh-green panels edged in bronze
// with warm gold highlights, and icons drawn as solid pieces — a dark ink
// outline, lit from the upper left, a bright rim on their lit edges and a
// darker one opposite.

Color Hex(std::uint32_t rgb, float alpha = 1.0f);
/// `c` with its red, green and blue multiplied by `factor` (alpha kept).
Color Shade(Color c, float factor);
/// `c` moved toward white by `t` (0..1).
Color Tint(Color c, float t);
/// A vertical gradient from `top` at y = `from` to `bottom` at y = `to`.
std::function<Color(float, float)> Vertical(Color top, Color bottom, float from, float to);

/// A surface's tones: lit, its own colour, shadowed; and how much sheen it shows.
struct Material {
    Color light;
    Color base;
    Color dark;
    float sheen = 0.0f;  ///< 0 matte (cloth) to 1 polished (gold)
};
/// The tones of a surface of colour `base`.
Material Tones(Color base, float sheen = 0.0f);

namespace palette {
inline constexpr std::uint32_t kInk = 0x14100C;        ///< outlines
inline constexpr std::uint32_t kMarsh = 0x1F3A33;      ///< panel body
inline constexpr std::uint32_t kMarshDeep = 0x10201C;  ///< dark panels
inline constexpr std::uint32_t kBronze = 0xA0743A;     ///< frames
inline constexpr std::uint32_t kBronzeDark = 0x5A3E1C;
inline constexpr std::uint32_t kGold = 0xF2C45A;  ///< highlights
inline constexpr std::uint32_t kGoldPale = 0xFFE7A6;
inline constexpr std::uint32_t kMoss = 0x5E9A3E;  ///< the go-ahead green
}  // namespace palette

Material Steel();
Material DarkSteel();
Material Gold();
Material Bronze();
Material Leather();
Material Wood();

/// Paints `shape` as one solid piece in the icon style: an ink outline
/// `outline` pixels wide, the body shaded from its top to its bottom, and
/// the two rims.
void Solid(Bitmap& b, const Shape& shape, const Material& m, float outline = 2.5f);
void Solid(Bitmap& b, const Mask& mask, const Material& m, float outline = 2.5f);
/// Paints `shape` flat in `color` (seams, slits, engravings on a piece).
void Flat(Bitmap& b, const Shape& shape, Color color);
/// A halo of `color` around `shape`, fading over `radius` pixels.
void Glow(Bitmap& b, const Shape& shape, Color color, int radius);
/// A soft shadow of `shape` moved down by `drop` pixels, for a piece lying on a tile.
void DropShadow(Bitmap& b, const Shape& shape, float drop, int blur, float alpha);

}  // namespace qm::tools
