/*
 * Draws glyphs with FreeType into one square, one-byte-per-pixel picture and measures text in font
 * units. GetGlyph draws a glyph on first request, places it on shelves filled left to right and
 * then downwards, and remembers it by code point, outline and size. When room runs out, new glyphs
 * are refused until BeginFrame empties the picture, so BeginFrame belongs before a frame's first
 * GetGlyph. MarkDirty gathers the changed rows until MarkClean forgets them.
 */
#include "platform/render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace qm {
namespace {
FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }
constexpr int kPadding = 1;  // pixels between glyphs, so filtering never bleeds a neighbour in
}  // namespace

FontAtlas::FontAtlas(const std::string& fontPath) : pixels_(static_cast<std::size_t>(kSize) * kSize, 0) {
    FT_Library library = nullptr;
    // If FreeType or the font fails to open, `face_` stays null: measurements then use fixed
    // shares of the size, and GetGlyph returns nullptr.
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("FontAtlas: FreeType does not start; text is not drawn");
        return;
    }
    library_ = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        Log::Error("FontAtlas: cannot open the font '" + fontPath +
                   "' (install the fonts-dejavu-core package); text is not drawn");
        return;
    }
    face_ = face;
    // Later measurements divide by this, so it must not be zero.
    unitsPerEm_ = static_cast<float>(face->units_per_EM > 0 ? face->units_per_EM : 2048);
    height_ = static_cast<float>(face->height);
    ascender_ = static_cast<float>(face->ascender);
}

FontAtlas::~FontAtlas() {
    // The stroker and the face belong to the library, so the library goes last.
    if (stroker_) FT_Stroker_Done(static_cast<FT_Stroker>(stroker_));
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(Lib(library_));
}

unsigned FontAtlas::GlyphIndex(char32_t codePoint) const {
    unsigned index = FT_Get_Char_Index(Face(face_), codePoint);
    // Index 0 means the font lacks the character. If it lacks '?' too, 0 remains and the font's
    // own missing-glyph shape is used.
    if (index == 0) index = FT_Get_Char_Index(Face(face_), U'?');
    return index;
}

// Cached by code point alone, because unscaled font units suit every size: 1024 units of a
// 2048-unit em at size 20 give 10 pixels. A glyph that fails to load is cached as 0 and not tried
// again.
float FontAtlas::Advance(char32_t codePoint, float size) {
    if (!face_) return size * 0.5f;
    auto it = advances_.find(codePoint);
    if (it == advances_.end()) {
        float units = 0.0f;
        if (FT_Load_Glyph(Face(face_), GlyphIndex(codePoint), FT_LOAD_NO_SCALE) == 0) {
            units = static_cast<float>(Face(face_)->glyph->advance.x);
        }
        it = advances_.emplace(codePoint, units).first;
    }
    return it->second * size / unitsPerEm_;
}

float FontAtlas::LineHeight(float size) const { return face_ ? height_ * size / unitsPerEm_ : size * 1.2f; }
float FontAtlas::Ascender(float size) const { return face_ ? ascender_ * size / unitsPerEm_ : size * 0.8f; }

// Keeps a single range with `bottom` exclusive; equal bounds mean nothing is dirty. Rows 10 to 20
// and then 40 to 50 merge into 10 to 50, including the untouched rows between.
void FontAtlas::MarkDirty(int top, int bottom) {
    if (dirtyTop_ == dirtyBottom_) {
        dirtyTop_ = top;
        dirtyBottom_ = bottom;
    } else {
        dirtyTop_ = std::min(dirtyTop_, top);
        dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
}

void FontAtlas::MarkClean() { dirtyTop_ = dirtyBottom_ = 0; }

// Ends the life of every Glyph pointer handed out so far. The whole picture is marked dirty
// because the old pixels were wiped everywhere. `warnedFull_` is kept, so the warning is logged
// once per atlas.
void FontAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    glyphs_.clear();
    shelfX_ = shelfY_ = kPadding;
    shelfHeight_ = 0;
    full_ = false;
    MarkDirty(0, kSize);
}

// The emptying waits for this call because glyphs already handed out in the running frame still
// refer to their places. `resets_` counts how often those places became void.
void FontAtlas::BeginFrame() {
    if (!full_) return;
    ++resets_;
    Clear();
}

// Rounds a wanted size to a ladder, so text that grows smoothly needs few glyph sizes: 4 to 18 one
// by one, then 20, 22, 24, 27, 30 and so on.
int FontAtlas::SteppedPixelSize(float pixels, int largest) {
    constexpr int kSmallest = 4;
    const int kLargest = std::clamp(largest, kSmallest, 256);
    if (!(pixels > static_cast<float>(kSmallest))) return kSmallest;  // NaN too
    // Every size up to 18 pixels, where a pixel is a large share; above, steps of 1/8.
    int size = kSmallest;
    // The quarter pixel of slack keeps 20.2 at 20, while 21 moves on to 22.
    while (size < kLargest && static_cast<float>(size) < pixels - 0.25f) {
        size = size < 18 ? size + 1 : size + std::max(1, size / 8);
    }
    // The last step can pass the limit: with `largest` 21, 20 steps to 22 and is cut back to 21.
    return std::min(size, kLargest);
}

bool FontAtlas::Render(unsigned index, int outline, Glyph& glyph, std::vector<std::uint8_t>& bitmap) {
    FT_Face face = Face(face_);
    // Unhinted outlines keep the drawn shapes where the unhinted layout puts them.
    if (outline <= 0) {
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return false;
        const FT_Bitmap& b = face->glyph->bitmap;
        glyph.width = static_cast<int>(b.width);
        glyph.height = static_cast<int>(b.rows);
        glyph.bearingX = face->glyph->bitmap_left;
        glyph.bearingY = face->glyph->bitmap_top;
        bitmap.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
        for (int row = 0; row < glyph.height; ++row) {
            // FreeType's rows may be padded, so the source advances by pitch while the copy is
            // packed to the glyph's width.
            const std::uint8_t* src = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
            std::copy(src, src + glyph.width, bitmap.data() + static_cast<std::size_t>(row * glyph.width));
        }
        return true;
    }
    // The outer border of the glyph stroked `outline` pixels wide, filled: the glyph grown all round.
    if (!stroker_) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(Lib(library_), &stroker) != 0) return false;
        stroker_ = stroker;
    }
    FT_Stroker stroker = static_cast<FT_Stroker>(stroker_);
    // The radius is in 1/64 pixel: an outline of 2 is passed as 128.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline) * 64, FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    // The stroker works on outlines, so bitmaps embedded in the font are refused.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face->glyph, &shape) != 0) return false;
    // The first flag, false, picks the outer border. The true at the end of each call frees the
    // glyph it replaces; on failure `shape` still holds the previous one, so a single
    // FT_Done_Glyph is enough on either path.
    if (FT_Glyph_StrokeBorder(&shape, stroker, false, true) != 0 ||
        FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) {
        FT_Done_Glyph(shape);
        return false;
    }
    const auto* rendered = reinterpret_cast<FT_BitmapGlyph>(shape);  // FreeType's documented cast
    const FT_Bitmap& b = rendered->bitmap;
    glyph.width = static_cast<int>(b.width);
    glyph.height = static_cast<int>(b.rows);
    glyph.bearingX = rendered->left;
    glyph.bearingY = rendered->top;
    bitmap.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
    for (int row = 0; row < glyph.height; ++row) {
        const std::uint8_t* src = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
        std::copy(src, src + glyph.width, bitmap.data() + static_cast<std::size_t>(row * glyph.width));
    }
    FT_Done_Glyph(shape);
    return true;
}

const FontAtlas::Glyph* FontAtlas::GetGlyph(char32_t codePoint, int pixelSize, int outline) {
    if (!face_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 256);
    outline = std::clamp(outline, 0, kMaxOutline);
    // The size, at most 256, takes the low 9 bits and the outline the 7 above, so kMaxOutline must
    // stay below 128 to keep clear of the code point. Clamping first lets sizes 256 and 300 share
    // one entry.
    const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 16) |
                              (static_cast<std::uint64_t>(outline) << 9) |
                              static_cast<std::uint64_t>(pixelSize);
    // Looked up before the `full_` test, so glyphs already placed stay usable in a full atlas.
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;

    // Render loads at the face's current size, so this must come before it.
    FT_Set_Pixel_Sizes(Face(face_), 0, static_cast<FT_UInt>(pixelSize));
    Glyph glyph;
    std::vector<std::uint8_t> bitmap;
    if (!Render(GlyphIndex(codePoint), outline, glyph, bitmap)) {
        return &glyphs_.emplace(key, Glyph{}).first->second;  // nothing to draw, but do not retry each frame
    }
    // A blank such as a space takes no room but is still remembered below.
    if (glyph.width > 0 && glyph.height > 0) {
        // The next shelf starts below the tallest glyph of this one: heights 12 and 18 move it
        // down by 18 plus the padding.
        if (shelfX_ + glyph.width + kPadding > kSize) {  // next shelf
            shelfX_ = kPadding;
            shelfY_ += shelfHeight_ + kPadding;
            shelfHeight_ = 0;
        }
        // Either the glyph is too wide for any shelf or too few rows are left. It is not
        // remembered, so it can be tried again after the atlas is emptied.
        if (glyph.width + 2 * kPadding > kSize || shelfY_ + glyph.height + kPadding > kSize) {
            full_ = true;
            if (!warnedFull_) {
                Log::Warning("FontAtlas: the glyph atlas is full; it is emptied and refilled next frame");
                warnedFull_ = true;
            }
            return nullptr;
        }
        glyph.x = shelfX_;
        glyph.y = shelfY_;
        for (int row = 0; row < glyph.height; ++row) {
            std::copy(bitmap.data() + static_cast<std::size_t>(row * glyph.width),
                      bitmap.data() + static_cast<std::size_t>((row + 1) * glyph.width),
                      pixels_.data() + static_cast<std::size_t>(glyph.y + row) * kSize +
                          static_cast<std::size_t>(glyph.x));
        }
        MarkDirty(glyph.y, glyph.y + glyph.height);
        shelfX_ += glyph.width + kPadding;
        shelfHeight_ = std::max(shelfHeight_, glyph.height);
    }
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace qm
