#pragma once

#include <functional>
#include <vector>

#include "Paint.h"

namespace qm::tools {

/// How much of each pixel a shape covers, 0 to 1, over a picture's size: the
/// layer the painting style works on. A shape is sampled once (4×4 samples a
/// pixel) and everything else — outlines, rims, shadows, glows — is made from
/// the coverage, so an icon of many parts stays quick to draw.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> cover;  ///< width × height, rows from the top

    Mask() = default;
    Mask(int w, int h)
        : width(w), height(h), cover(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

    /// The coverage at pixel (x, y); 0 outside the picture.
    float At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
    float& operator()(int x, int y) {
        return cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
    /// Rows `top` to `bottom` (pixels, inclusive) that hold any coverage; top > bottom when empty.
    void Rows(int& top, int& bottom) const;
};

/// The coverage of `shape` over a `width` × `height` picture.
Mask Cover(int width, int height, const Shape& shape);
/// `m` widened by `radius` pixels all round (a soft-edged dilation).
Mask Grown(const Mask& m, float radius);
/// `m` moved by (dx, dy) pixels, sampled between pixels.
Mask Shifted(const Mask& m, float dx, float dy);
/// `m` softened by a box blur of `radius` pixels, run twice (nearly Gaussian).
Mask Blurred(const Mask& m, int radius);
/// Coverage of `a` where `b` does not cover.
Mask Without(const Mask& a, const Mask& b);
/// Coverage of both.
Mask Within(const Mask& a, const Mask& b);
/// Coverage of either.
Mask Joined(const Mask& a, const Mask& b);

/// Composites `color` over `bitmap` wherever `m` covers, its alpha scaled by the coverage.
void Paint(Bitmap& bitmap, const Mask& m, Color color);
/// Like Paint, with the colour chosen per pixel (pixel centres, y down).
void Paint(Bitmap& bitmap, const Mask& m, const std::function<Color(float x, float y)>& shade);

}  // namespace qm::tools
