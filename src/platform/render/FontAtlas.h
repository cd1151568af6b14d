#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm {

/// One font rasterised on demand into a single-channel glyph atlas: each
/// (character, pixel size) pair is drawn by FreeType the first time it is
/// asked for and packed into shelves. Layout metrics (advance, line height)
/// come from the font's design units, unhinted, so they scale linearly and
/// text laid out in canvas units lands on the same pixels at any scale.
class FontAtlas {
public:
    /// The atlas is kSize × kSize pixels: room for a battle's texts at 1920 × 1080 with their rims,
    /// so emptying it (a frame of rasterising anew) stays rare.
    static constexpr int kSize = 2048;
    /// The game's font, from the Debian fonts-dejavu-core package.
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct Glyph {
        int x = 0, y = 0;           ///< top-left in the atlas, pixels
        int width = 0, height = 0;  ///< pixels (0 for blanks)
        int bearingX = 0;           ///< pen to the bitmap's left edge, pixels
        int bearingY = 0;           ///< baseline up to the bitmap's top edge, pixels
    };

    /// The raster size for text that appears `pixels` tall on screen and
    /// changes size from frame to frame (labels in the world, a growing
    /// popup): the next step up of a ladder about 12 % apart, within
    /// [4, `largest`] (at most 256). Drawn scaled down a little it looks the
    /// same, and a battle's names, bars and popups need about thirty sizes of
    /// each character instead of one per pixel.
    static int SteppedPixelSize(float pixels, int largest = 160);

    /// Opens the font; a missing or broken file is logged and leaves ok() false.
    explicit FontAtlas(const std::string& fontPath = kDefaultFontPath);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool ok() const { return face_ != nullptr; }

    /// Widest outline GetGlyph draws, pixels.
    static constexpr int kMaxOutline = 6;

    /// The glyph of `codePoint` at `pixelSize` (1–256), rasterised on first
    /// use. A character the font lacks is drawn as '?'. With `outline` above
    /// 0 (pixels, at most kMaxOutline) it is the glyph's silhouette grown by
    /// that much all round — drawn beneath the glyph, the rim that keeps
    /// text readable over a busy picture. Nullptr only when the atlas has no
    /// room left this frame (logged; see BeginFrame).
    const Glyph* GetGlyph(char32_t codePoint, int pixelSize, int outline = 0);
    /// Horizontal advance at `size` pixels (fractional: design units scaled).
    float Advance(char32_t codePoint, float size);
    /// Baseline-to-baseline distance at `size` pixels.
    float LineHeight(float size) const;
    /// Baseline to the top of the tallest letters at `size` pixels.
    float Ascender(float size) const;

    /// Starts a frame: an atlas that filled up in the last frame is emptied
    /// so this frame's text gets room again (every glyph is drawn anew).
    void BeginFrame();
    /// Coverage, kSize × kSize bytes, rows from the top.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Rows [dirtyTop, dirtyBottom) changed since MarkClean; empty when equal.
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void MarkClean();
    /// Glyphs drawn into the atlas since it was last emptied.
    std::size_t glyphCount() const { return glyphs_.size(); }
    /// Times the atlas was emptied for lack of room.
    int resets() const { return resets_; }

private:
    unsigned GlyphIndex(char32_t codePoint) const;
    /// Renders the current size's glyph `index` into FreeType's slot, grown by `outline` pixels; false on
    /// failure.
    bool Render(unsigned index, int outline, Glyph& glyph, std::vector<std::uint8_t>& bitmap);
    void Clear();
    void MarkDirty(int top, int bottom);

    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    void* stroker_ = nullptr;  // FT_Stroker, made on the first outline
    float unitsPerEm_ = 2048.0f;
    float height_ = 0.0f;
    float ascender_ = 0.0f;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;  // (code point, outline, size)
    std::unordered_map<char32_t, float> advances_;     // design units
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool full_ = false;
    bool warnedFull_ = false;
    int resets_ = 0;
    int dirtyTop_ = 0, dirtyBottom_ = 0;
};

}  // namespace qm
