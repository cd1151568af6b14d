/*
 * Stores pictures as tightly packed rows of four-byte pixels and moves them to and from PNG files
 * through stb. Colours are floats at the interface and bytes in memory, so each write rounds to
 * the nearest 1/255. The stb function bodies are compiled here; defining the same two
 * IMPLEMENTATION macros in another source file of the program would give duplicate symbols.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace qm {
namespace {
// Clamping comes first because the cast keeps only the low byte: 1.2 would become 306 and wrap to
// 50. In range, 0.5 gives 127.5, rounded to 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Bitmap::Bitmap(int w, int h, Color fill) : width(std::max(0, w)), height(std::max(0, h)) {
    // Widened before multiplying, so a large picture does not overflow int. Negative sizes are
    // already 0 and give an empty buffer.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint8_t bytes[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = bytes[i % 4];
}

Color Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Byte offset of the pixel's red channel: with width 10, pixel (3, 2) starts at (2 × 10 + 3) ×
    // 4 = 92.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

void Bitmap::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    rgba[i] = ToByte(color.r);
    rgba[i + 1] = ToByte(color.g);
    rgba[i + 2] = ToByte(color.b);
    rgba[i + 3] = ToByte(color.a);
}

void Bitmap::BlendPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const Color d = GetPixel(x, y);
    const float a = c.a + d.a * (1.0f - c.a);
    // Both colours are fully transparent; mix would divide by zero.
    if (a <= 0.0f) {
        SetPixel(x, y, Color::clear());
        return;
    }
    // Stored colours are not multiplied by alpha, so the weighted sum is divided by the resulting
    // alpha. Half-opaque over half-opaque gives alpha 0.75, with weights 0.5 and 0.25 before the
    // division.
    auto mix = [&](float s, float t) { return (s * c.a + t * d.a * (1.0f - c.a)) / a; };
    SetPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), a});
}

bool WritePng(const Bitmap& image, const std::string& path) {
    if (image.empty()) {
        Log::Error("WritePng: '" + path + "': the picture is empty");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("WritePng: cannot write '" + path + "' (does its folder exist and is it writable?)");
        return false;
    }
    return true;
}

std::optional<Bitmap> ReadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand the file's channels to RGBA, which the size computed below
    // relies on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("ReadPng: cannot read '" + path + "': " + std::string(stbi_failure_reason()));
        return std::nullopt;
    }
    Bitmap image;
    image.width = w;
    image.height = h;
    // Copied before the free, since the buffer belongs to stb.
    image.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace qm
