// The interface layer's text: canvas labels and the world's text meshes,
// laid out in the label's own units, then mapped to the output like every
// other interface triangle.
#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/SceneBatches.h"
#include "platform/render/UiLayer.h"
#include "platform/render/UiMapper.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Utf8.h"

namespace qm {
namespace {

// World labels are not clipped, and these bounds let every pixel through the shader's test.
constexpr float kNoClip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};

// The fixed mode 1 makes the shader read the glyph atlas and use it only as coverage, so the
// colour comes wholly from the vertex.
UiVertex GlyphVertex(Vector3 p, float u, float v, Color c, const float clip[4]) {
    return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a, {clip[0], clip[1], clip[2], clip[3]}, 1.0f};
}

}  // namespace

// Draws the label its caller has just placed in glyphs_, in layers of shadow, rim and face, and
// empties the list at the end. Positions stay in label units until `map` is applied to each
// corner.
template <typename Map>
void UiLayer::AddGlyphs(const Map& map, const float clip[4], const TextEffect& effect, float pixelsPerUnit) {
    const float invAtlas = 1.0f / static_cast<float>(FontAtlas::kSize);
    // One quad of `g` drawn from the raster `r`, moved by (dx, dy) label units.
    auto quad = [&](const PlacedGlyph& g, const FontAtlas::Glyph& r, float dx, float dy, Color c) {
        // A raster without width, such as a space may have, draws nothing; its advance is already
        // in the next pen position.
        if (r.width <= 0) return;
        // Bearings are raster pixels from the pen and baseline. With pen 10, bearing 2, width 8
        // and half a unit per pixel, the quad runs from 11 to 15. bearingY gives the top edge, so
        // the height is taken downwards.
        const float x0 = g.pen + static_cast<float>(r.bearingX) * g.unitsPerPixel + dx;
        const float y1 = g.baseline + static_cast<float>(r.bearingY) * g.unitsPerPixel + dy;
        const float x1 = x0 + static_cast<float>(r.width) * g.unitsPerPixel;
        const float y0 = y1 - static_cast<float>(r.height) * g.unitsPerPixel;
        const float u0 = static_cast<float>(r.x) * invAtlas,
                    u1 = static_cast<float>(r.x + r.width) * invAtlas;
        const float vt = static_cast<float>(r.y) * invAtlas,
                    vb = static_cast<float>(r.y + r.height) * invAtlas;
        const UiVertex q[4] = {
            GlyphVertex(map(x0, y0), u0, vb, c, clip), GlyphVertex(map(x0, y1), u0, vt, c, clip),
            GlyphVertex(map(x1, y1), u1, vt, c, clip), GlyphVertex(map(x1, y0), u1, vb, c, clip)};
        // Texture 0 is enough, as AddTriangle lets glyphs join whatever atlas the current batch
        // uses.
        AddQuad(0, q);
    };
    // The glyph's alpha also fades what lies beneath it: a shadow of 0.5 under a glyph of 0.5 is
    // drawn at 0.25.
    auto faded = [](Color under, Color glyph) { return Color{under.r, under.g, under.b, under.a * glyph.a}; };
    // Beneath every glyph first, so no glyph's rim lies over its neighbour.
    if (effect.hasShadow()) {
        for (const PlacedGlyph& g : glyphs_) {
            if (const FontAtlas::Glyph* r = font_->GetGlyph(g.code, g.pixelSize))
                quad(g, *r, effect.shadowOffset.x, effect.shadowOffset.y, faded(effect.shadow, g.color));
        }
    }
    // The rim is the glyph's own silhouette grown in the atlas: one quad a
    // glyph, whatever its width (a ring of moved copies would cost eight).
    const int rim = std::clamp(static_cast<int>(std::lround(effect.outlineWidth * pixelsPerUnit)), 1,
                               FontAtlas::kMaxOutline);
    // Below 0.35 of a pixel no rim is drawn. From there up to half a pixel the rounding gives 0
    // and the clamp raises it to 1.
    if (effect.hasOutline() && effect.outlineWidth * pixelsPerUnit >= 0.35f) {
        for (const PlacedGlyph& g : glyphs_) {
            // No offset is needed, because the grown raster brings its own bearings and size. A
            // glyph the font cannot give is skipped.
            if (const FontAtlas::Glyph* r = font_->GetGlyph(g.code, g.pixelSize, rim))
                quad(g, *r, 0.0f, 0.0f, faded(effect.outline, g.color));
        }
    }
    // Faces come last, over every shadow and rim of the label.
    for (const PlacedGlyph& g : glyphs_) {
        if (const FontAtlas::Glyph* r = font_->GetGlyph(g.code, g.pixelSize))
            quad(g, *r, 0.0f, 0.0f, g.color);
    }
    glyphs_.clear();
}

// Places the lines that Text has already wrapped inside the element's rectangle, then leaves the
// drawing to AddGlyphs.
void UiLayer::AddText(const Text& text, const Mapper& map, const float clip[4]) {
    if (!font_->ok()) return;
    const Color base = text.drawColor();
    if (base.a <= 0.0f) return;
    // Runs carry their own colours, so the outside fade is recovered as a ratio: a text alpha of
    // 0.8 drawn at 0.4 gives 0.5, which then scales each run. A zero text alpha would divide by
    // zero.
    const float alphaScale =
        text.color().a > 0.0f ? base.a / text.color().a : 0.0f;  // the CanvasGroup's share
    const Rect rect = map.placement.rect;
    const std::vector<Text::Line> lines = text.Lines();
    const float lineHeight = text.lineHeight();
    const int fontSize = text.fontSize();
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const Vector2 anchor = AnchorFraction(text.alignment());
    // The part of a line's height above its baseline, the same at every size.
    const float ascentShare = font_->Ascender(1.0f) / font_->LineHeight(1.0f);
    // A screen label keeps its exact size; one in the world moves nearer and
    // farther every frame, so it takes the steps a world label does.
    const float onScreen = static_cast<float>(fontSize) * map.pixelsPerUnit;
    const int pixelSize = map.steppedSizes ? FontAtlas::SteppedPixelSize(onScreen, 256)
                                           : std::clamp(static_cast<int>(std::lround(onScreen)), 1, 256);
    // Size 20 rasterised at 30 pixels gives two thirds of a unit per pixel, so rounding or
    // stepping the raster changes its sharpness and not the layout.
    const float unitsPerPixel = static_cast<float>(fontSize) / static_cast<float>(pixelSize);
    // y points up, so this is the upper edge of the first line. A block 40 high centred in a
    // rectangle from 0 to 100 starts at 40 + 30 = 70 and ends at 30.
    float top = rect.y + blockHeight + (rect.height - blockHeight) * anchor.y;
    glyphs_.clear();
    for (const Text::Line& line : lines) {
        // Each line is aligned by its own width.
        float pen = rect.x + (rect.width - line.width) * anchor.x;
        const float baseline = top - lineHeight * ascentShare;
        for (const TextRun& run : line.runs) {
            Color c = run.color;
            c.a *= alphaScale;
            for (std::size_t at = 0; at < run.text.size();) {
                // A length of 0 marks bytes that cannot be decoded: they show as "?" and one byte
                // is passed, so the loop still moves on.
                const std::size_t length = Utf8::SequenceLength(run.text, at);
                const char32_t code = length ? Utf8::Decode(run.text, at) : U'?';
                at += length ? length : 1;
                if (code == U'\n') continue;
                glyphs_.push_back({code, pixelSize, pen, baseline, unitsPerPixel, c});
                // Advances are taken at the layout size, not the raster size, so the pen does not
                // drift with the chosen pixels.
                pen += TextMeasure::Advance(code, fontSize);
            }
        }
        top -= lineHeight;
    }
    AddGlyphs([&map](float x, float y) { return map({x, y}); }, clip, text.effect(), 1.0f / unitsPerPixel);
}

// Does its own line splitting and measuring, unlike AddText, and sizes the raster from the label's
// projection in this view.
void UiLayer::AddTextMesh(const TextMesh& label, const ViewContext& view) {
    if (!font_->ok() || label.color().a <= 0.0f) return;
    // Lines at "\n", measured in font units, placed by the anchor around the object's origin.
    std::vector<std::vector<TextRun>> lines(1);
    // Lines may span runs: "ab\nc" followed by "d" gives "ab" and "cd", the second as two coloured
    // pieces. Empty lines stay in the list and keep their height.
    for (const TextRun& run : label.runs()) {
        std::size_t from = 0;
        while (true) {
            const std::size_t nl = run.text.find('\n', from);
            const std::string piece =
                run.text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
            if (!piece.empty()) lines.back().push_back({piece, run.color});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            from = nl + 1;
        }
    }
    const int fontSize = label.fontSize();
    // Widths need a pass of their own, since no line can be placed before the widest is known. It
    // must decode and advance exactly as the placing loop below does.
    std::vector<float> widths;
    float blockWidth = 0.0f;
    for (const auto& line : lines) {
        float w = 0.0f;
        for (const TextRun& run : line) {
            for (std::size_t at = 0; at < run.text.size();) {
                const std::size_t n = Utf8::SequenceLength(run.text, at);
                w += TextMeasure::Advance(n ? Utf8::Decode(run.text, at) : U'?', fontSize);
                at += n ? n : 1;
            }
        }
        widths.push_back(w);
        blockWidth = std::max(blockWidth, w);
    }
    const float lineHeight = TextMeasure::LineHeight(fontSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const Vector2 anchor = AnchorFraction(label.anchor());
    const Matrix4 world = WorldMatrix(label.transform());
    const float scale = label.worldUnitsPerFontUnit();
    auto map = [&](float x, float y) { return world.MultiplyPoint3x4({x * scale, y * scale, 0.0f}); };

    // Raster size from how tall one line appears on screen.
    const auto pa = view.viewProjection.MultiplyHomogeneous(map(0, 0));
    // The second point is one font size above the origin. A difference of 0.1 after the divide, in
    // a view 720 pixels high, is 36 pixels.
    const auto pb = view.viewProjection.MultiplyHomogeneous(map(0, static_cast<float>(fontSize)));
    if (pa[3] <= 0.0f || pb[3] <= 0.0f) return;  // behind the camera
    // Both directions count, so a label rolled on its side keeps its full raster size.
    const float dx = (pb[0] / pb[3] - pa[0] / pa[3]) * 0.5f * static_cast<float>(view.width);
    const float dy = (pb[1] / pb[3] - pa[1] / pa[3]) * 0.5f * static_cast<float>(view.height);
    const float onScreen = std::sqrt(dx * dx + dy * dy);
    const int pixelSize = FontAtlas::SteppedPixelSize(onScreen);
    const float unitsPerPixel = static_cast<float>(fontSize) / static_cast<float>(pixelSize);
    const float ascentShare = font_->Ascender(1.0f) / font_->LineHeight(1.0f);
    // The anchor is the point of the block that sits on the origin. With anchor.y at 1 the text
    // hangs below it, and at 0 it stands on it.
    const float left = -blockWidth * anchor.x;
    float top = blockHeight * (1.0f - anchor.y);
    const float lineAlign = label.alignment() == TextMesh::Alignment::Left     ? 0.0f
                            : label.alignment() == TextMesh::Alignment::Center ? 0.5f
                                                                               : 1.0f;
    glyphs_.clear();
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // Alignment shares out the slack inside the block, apart from the anchor: a line of 60 in
        // a block of 100, centred, moves in by 20.
        float pen = left + (blockWidth - widths[li]) * lineAlign;
        const float baseline = top - lineHeight * ascentShare;
        for (const TextRun& run : lines[li]) {
            for (std::size_t at = 0; at < run.text.size();) {
                const std::size_t n = Utf8::SequenceLength(run.text, at);
                const char32_t code = n ? Utf8::Decode(run.text, at) : U'?';
                at += n ? n : 1;
                glyphs_.push_back({code, pixelSize, pen, baseline, unitsPerPixel, run.color});
                pen += TextMeasure::Advance(code, fontSize);
            }
        }
        top -= lineHeight;
    }
    // The inverse turns units per pixel into pixels per unit, which AddGlyphs needs to size the
    // rim.
    AddGlyphs(map, kNoClip, label.effect(), 1.0f / unitsPerPixel);
}

}  // namespace qm
