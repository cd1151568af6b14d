#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace qm {

/// An RGBA picture with 8 bits per channel, rows from the top down.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h, Color fill = Color::clear());

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column x, row y (0 = top); outside the picture gives transparent black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    /// Composites `color` over the pixel with its alpha ("over" blending).
    void BlendPixel(int x, int y, Color color);
};

/// Writes `image` as a PNG file; false (logged with the path) on failure.
bool WritePng(const Bitmap& image, const std::string& path);
/// Reads a PNG (or any format stb_image knows) as RGBA; nothing (logged) on failure.
std::optional<Bitmap> ReadPng(const std::string& path);

}  // namespace qm
