/*
 * Turns canvas graphics and world labels into triangles, gathered in one CPU vertex stream and
 * drawn by one shader. DrawInView and DrawOverlay walk the root canvases of their own mode;
 * AddGraphic works out each element's mapping, text scale and clip rectangle, then AddImage or
 * AddText emits triangles through AddTriangle, which also cuts the stream into batches by sprite
 * atlas. Flush uploads that stream, draws the batches in order and empties both, so each pass
 * starts clean. Depth is not written, so what is added later covers what came before. A GL context
 * must be current from construction to destruction.
 */
#include "platform/render/UiLayer.h"

#include "platform/render/UiMapper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Bitmap.h"
#include "platform/render/SceneBatches.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Utf8.h"

namespace qm {
namespace {

// The mode travels as a float because the whole vertex is floats; adding 0.5 before the truncating
// int() keeps a slightly low 0.9999 at 1. Clip and mode are flat, not interpolated, so the three
// corners of a triangle must carry the same values.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in float aMode;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
flat out int vMode;
void main() {
    gl_Position = uProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    vMode = int(aMode + 0.5);
}
)";

// The clip test uses gl_FragCoord, which counts window pixels from the bottom left, so clip
// rectangles must be in those units too. A sprite multiplies all four channels, a glyph only
// scales alpha by the atlas's red channel, and a plain triangle samples nothing.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vClip;
flat in int vMode;
uniform sampler2D uSprite;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w) discard;
    vec4 c = vColor;
    if (vMode == 0) c *= texture(uSprite, vUv);
    else if (vMode == 1) c.a *= texture(uGlyphs, vUv).r;
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Bounds far outside any window, so unclipped graphics pass the shader's test without a case of
// their own.
constexpr float kNoClip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};

// The values are listed in the field order of UiVertex, which is also the order the attribute
// pointers in the constructor expect.
UiVertex Vertex(Vector3 p, float u, float v, Color c, const float clip[4], float mode) {
    return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a, {clip[0], clip[1], clip[2], clip[3]}, mode};
}

// Named by the sprite's edges, not by size: vBottom is the larger number, because v grows
// downwards through the picture.
struct UvRect {
    float u0, vBottom, u1, vTop;
};

// A 64x32 sprite at (32, 16) in a 256x128 picture gives u from 0.125 to 0.375, vTop 0.125 and
// vBottom 0.375. The floor of 1 on the picture size avoids dividing by zero.
UvRect SpriteUv(const Sprite& s) {
    const float w = static_cast<float>(std::max(1, s.textureWidth)),
                h = static_cast<float>(std::max(1, s.textureHeight));
    // Picture rows are stored from the top, so the sprite's top edge has the smaller v.
    return {static_cast<float>(s.x) / w, static_cast<float>(s.y + s.height) / h,
            static_cast<float>(s.x + s.width) / w, static_cast<float>(s.y) / h};
}

// Where a ray from (0.5-centred) `centre` at `angle` radians leaves the unit square.
Vector2 SquareExit(Vector2 centre, float angle) {
    // Each axis gives the distance to the side the ray heads for, and the smallest is where it
    // leaves. From the middle at angle 0, t is 0.5 and the exit is (1, 0.5). Directions almost
    // parallel to a side skip that side, which avoids a division by nearly zero; the clamp removes
    // rounding error.
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1.0f - centre.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1.0f - centre.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
    return {std::clamp(centre.x + dx * t, 0.0f, 1.0f), std::clamp(centre.y + dy * t, 0.0f, 1.0f)};
}

}  // namespace

// The shader and the font atlas are made first, because the body uploads the atlas pixels and
// hands the font to TextMeasure.
UiLayer::UiLayer() : program_("interface", kVertex, kFragment), font_(std::make_unique<FontAtlas>()) {
    const gl::Api& g = gl::api();
    g.GenVertexArrays(1, &vao_);
    g.BindVertexArray(vao_);
    vertices_.Create(GL_ARRAY_BUFFER);
    // Each attribute pointer remembers the buffer bound at the time of the call, so the stream
    // buffer must be bound before the loop.
    g.BindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    // Floats per attribute, by shader location: position, uv, colour, clip, mode. They start at
    // floats 0, 3, 5, 9 and 13 and add up to the 14 of UiVertex; a new field needs a change here,
    // in the struct and in the shader.
    const GLint sizes[5] = {3, 2, 4, 4, 1};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 5; ++i) {
        g.EnableVertexAttribArray(i);
        // GL takes buffer offsets as pointers.
        g.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[i]);
    }
    g.BindVertexArray(0);

    g.GenTextures(1, &glyphTexture_);
    g.BindTexture(GL_TEXTURE_2D, glyphTexture_);
    // Rows of one-byte texels are packed without padding, while GL by default expects each row to
    // start on a multiple of four bytes.
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_->pixels().data());
    // The default minifying filter needs mipmaps; without this setting the texture would be
    // incomplete and could not be sampled properly.
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The whole atlas has just been uploaded, so from here Flush sends only rows changed later.
    font_->MarkClean();
    // One white texel to bind when a batch has no sprite, so the sprite sampler still has a
    // complete texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    g.GenTextures(1, &whiteTexture_);
    g.BindTexture(GL_TEXTURE_2D, whiteTexture_);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The measuring functions hold a bare pointer to the font, not a share in it, so they must be
    // removed before font_ goes. Without a usable font nothing is installed.
    FontAtlas* font = font_.get();
    if (font->ok()) {
        TextMeasure::Install(
            [font](char32_t c, int size) { return font->Advance(c, static_cast<float>(size)); },
            [font](int size) { return font->LineHeight(static_cast<float>(size)); });
    }
}

// The measuring functions go first, since they point into font_, which is destroyed after this
// body has run.
UiLayer::~UiLayer() {
    TextMeasure::Install({}, {});
    const gl::Api& g = gl::api();
    g.DeleteVertexArrays(1, &vao_);
    g.DeleteTextures(1, &glyphTexture_);
    g.DeleteTextures(1, &whiteTexture_);
    for (auto& [path, texture] : spriteTextures_) {
        if (texture) g.DeleteTextures(1, &texture);
    }
}

// Keyed by picture path, so all sprites of one atlas share a texture and the file is read once. A
// first use binds the texture while triangles are still being gathered, which is why Flush sets
// its own bindings afterwards.
GLuint UiLayer::SpriteTexture(const Sprite& sprite) {
    auto it = spriteTextures_.find(sprite.texture);
    if (it != spriteTextures_.end()) return it->second;
    GLuint texture = 0;
    const std::string path = (Resources::ContentRoot() / sprite.texture).string();
    if (auto picture = ReadPng(path)) {
        const gl::Api& g = gl::api();
        g.GenTextures(1, &texture);
        g.BindTexture(GL_TEXTURE_2D, texture);
        g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture->rgba.data());
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // With GL's default repeat, linear filtering at the picture's border would mix in texels
        // from the opposite side.
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        Log::Error("Interface: the picture of atlas '" + sprite.atlas + "' (" + path +
                   ") cannot be read; its sprites are drawn as plain rectangles (run tools/make-assets.sh)");
    }
    // A failure is stored as 0 as well, so the file is not opened and logged again on every frame.
    spriteTextures_.emplace(sprite.texture, texture);
    return texture;
}

// Batch texture 0 means no sprite has needed one yet. Adding plain, atlas A, glyph, A, then B
// gives two batches: the plain triangle opens the first, A claims it, the glyph and the second A
// join it, and B opens another. The mode is read from corner `a` alone, so all three corners must
// share it.
void UiLayer::AddTriangle(GLuint texture, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    // Plain and glyph triangles draw with any sprite atlas bound, so they never split a batch.
    const bool usesSprite = a.mode < 0.5f;
    if (batches_.empty() ||
        (usesSprite && batches_.back().texture != 0 && batches_.back().texture != texture)) {
        batches_.push_back({usesSprite ? texture : 0, stream_.size(), 0});
    } else if (usesSprite && batches_.back().texture == 0) {
        batches_.back().texture = texture;
    }
    // A batch is a run of consecutive vertices, counted in vertices and not triangles. Only the
    // last batch grows, which keeps the paint order.
    stream_.insert(stream_.end(), {a, b, c});
    batches_.back().count += 3;
}

// The corners must follow the outline of the quad, since both triangles share the diagonal from
// q[0] to q[2].
void UiLayer::AddQuad(GLuint texture, const UiVertex (&q)[4]) {
    AddTriangle(texture, q[0], q[1], q[2]);
    AddTriangle(texture, q[0], q[2], q[3]);
}

// Emits one quad, up to nine patches, a cut quad or a fan, depending on the image's type. The
// rectangle is in element units, and `map` takes every corner to output space.
void UiLayer::AddImage(const Image& image, const Mapper& map, const float clip[4]) {
    const Color color = image.drawColor();
    if (color.a <= 0.0f) return;
    Rect rect = map.placement.rect;
    const Sprite* sprite = image.sprite().get();
    GLuint texture = sprite ? SpriteTexture(*sprite) : 0;
    // With no sprite, or one whose picture failed to load, the image becomes a plain rectangle in
    // its own colour.
    const float mode = texture ? 0.0f : 2.0f;
    UvRect uv = sprite ? SpriteUv(*sprite) : UvRect{0, 0, 1, 1};

    // Fits the sprite inside the rectangle and centres it. A square sprite in a 100x50 rectangle
    // has aspect 1 against 2, so the width becomes 50 and x moves by 25. The height checks avoid
    // dividing by zero.
    if (sprite && image.preserveAspect() && sprite->height > 0 && rect.height > 0.0f) {
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        if (rect.width / rect.height > aspect) {
            const float w = rect.height * aspect;
            rect = {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
        } else {
            const float h = rect.width / aspect;
            rect = {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
        }
    }

    // Corners run bottom left, top left, top right, bottom right. Each is mapped separately, so
    // rotated and tilted elements keep their shape; the lower edge takes vBottom, which keeps the
    // picture upright.
    auto quad = [&](Rect r, UvRect t) {
        const UiVertex q[4] = {Vertex(map({r.xMin(), r.yMin()}), t.u0, t.vBottom, color, clip, mode),
                               Vertex(map({r.xMin(), r.yMax()}), t.u0, t.vTop, color, clip, mode),
                               Vertex(map({r.xMax(), r.yMax()}), t.u1, t.vTop, color, clip, mode),
                               Vertex(map({r.xMax(), r.yMin()}), t.u1, t.vBottom, color, clip, mode)};
        AddQuad(texture, q);
    };

    if (image.type() == Image::Type::Sliced && sprite && sprite->border.any()) {
        // Nine patches: the border keeps its size in element units (one unit per
        // sprite pixel), shrunk evenly when the rectangle is smaller than the borders.
        const SpriteBorder& b = sprite->border;
        float l = static_cast<float>(b.left), r = static_cast<float>(b.right);
        float bo = static_cast<float>(b.bottom), to = static_cast<float>(b.top);
        // Borders of 20 and 20 in a width of 30 are scaled by 0.75 to 15 each, leaving no middle
        // column. Width and height shrink independently.
        if (l + r > rect.width && l + r > 0.0f) {
            const float k = rect.width / (l + r);
            l *= k;
            r *= k;
        }
        if (bo + to > rect.height && bo + to > 0.0f) {
            const float k = rect.height / (bo + to);
            bo *= k;
            to *= k;
        }
        const float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - r, rect.xMax()};
        const float ys[4] = {rect.yMin(), rect.yMin() + bo, rect.yMax() - to, rect.yMax()};
        const float tw = static_cast<float>(std::max(1, sprite->textureWidth)),
                    th = static_cast<float>(std::max(1, sprite->textureHeight));
        // These use the full border sizes, not the shrunk ones, so a tight rectangle squeezes the
        // corner art instead of cropping it.
        const float us[4] = {uv.u0, uv.u0 + static_cast<float>(b.left) / tw,
                             uv.u1 - static_cast<float>(b.right) / tw, uv.u1};
        // The v values fall as ys rises, so the bottom border is subtracted and the top border
        // added.
        const float vs[4] = {uv.vBottom, uv.vBottom - static_cast<float>(b.bottom) / th,
                             uv.vTop + static_cast<float>(b.top) / th, uv.vTop};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                // A missing border or a used-up middle leaves a cell with no area.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                quad(Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]), {us[i], vs[j], us[i + 1], vs[j + 1]});
            }
        }
        return;
    }

    if (image.type() == Image::Type::Filled) {
        const float amount = image.fillAmount();
        if (amount <= 0.0f) return;
        const Image::FillMethod method = image.fillMethod();
        if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
            // The texture is cut in the same proportion as the rectangle: a part covering the left
            // half ends halfway between u0 and u1. The picture is therefore uncovered, not
            // squeezed, as the amount grows.
            const Rect part = image.FilledPart(rect);
            auto lerpU = [&](float x) {
                return uv.u0 + (uv.u1 - uv.u0) * (rect.width > 0 ? (x - rect.x) / rect.width : 0.0f);
            };
            auto lerpV = [&](float y) {
                return uv.vBottom +
                       (uv.vTop - uv.vBottom) * (rect.height > 0 ? (y - rect.y) / rect.height : 0.0f);
            };
            quad(part, {lerpU(part.xMin()), lerpV(part.yMin()), lerpU(part.xMax()), lerpV(part.yMax())});
            return;
        }
        // Radial fills: a fan around the centre, corner or edge middle that the
        // origin names, sweeping clockwise (or not) over the shown fraction.
        const int origin = image.fillOrigin();
        // Everything radial is worked out in a unit square with y up and angles counter-clockwise
        // from +x; `at` stretches it to the real rectangle at the end. `start` is where a
        // clockwise fill begins.
        Vector2 centre{0.5f, 0.5f};
        float start = 0.0f, sweep = 2.0f * Mathf::PI;
        const float quarter = Mathf::PI * 0.5f;
        if (method == Image::FillMethod::Radial360) {
            // Masking with 3 keeps any origin number inside the four-entry tables; 5, for example,
            // picks entry 1.
            const float starts[4] = {-quarter, Mathf::PI, quarter, 0.0f};
            start = starts[origin & 3];
        } else if (method == Image::FillMethod::Radial180) {
            const Vector2 centres[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
            const float starts[4] = {Mathf::PI, quarter, 0.0f, -quarter};
            centre = centres[origin & 3];
            start = starts[origin & 3];
            sweep = Mathf::PI;
        } else {
            const Vector2 centres[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
            const float starts[4] = {quarter, 0.0f, -quarter, Mathf::PI};
            centre = centres[origin & 3];
            start = starts[origin & 3];
            sweep = quarter;
        }
        const float direction = image.fillClockwise() ? -1.0f : 1.0f;
        // For a quarter fill from the lower left corner at amount 0.5, clockwise runs from 90
        // degrees down to 45, counter-clockwise from 0 up to 45.
        if (!image.fillClockwise()) start -= sweep;  // counter-clockwise starts from the other end
        const float end = start + direction * sweep * amount;
        // From here the direction no longer matters: `from` is the smaller angle and `to` the
        // larger.
        const float from = image.fillClockwise() ? end : start, to = image.fillClockwise() ? start : end;
        // Sample the arc finely and at every corner of the square, so the edge of the fill follows the
        // rectangle.
        std::vector<float> angles;
        // About 32 slices for a full turn plus two spare, so a quarter turn gets about ten.
        const int steps = std::max(2, static_cast<int>(32.0f * (to - from) / (2.0f * Mathf::PI)) + 2);
        for (int i = 0; i <= steps; ++i)
            angles.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
        for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
            const Vector2 d = corner - centre;
            // When the fan's centre is itself a corner, that corner has no direction from it.
            if (d.SqrMagnitude() < 1e-8f) continue;
            // atan2 answers within half a turn of zero, while the arc may lie elsewhere, so the
            // angle is moved by whole turns. For an arc from -270 to -90 degrees, a corner at 135
            // becomes -225 and is kept; one at 45 becomes -315 and is dropped.
            float a = std::atan2(d.y, d.x);
            while (a < from) a += 2.0f * Mathf::PI;
            while (a > to) a -= 2.0f * Mathf::PI;
            if (a >= from && a <= to) angles.push_back(a);
        }
        // Neighbouring angles become the sides of one slice, so the added corners must be sorted
        // in. Equal angles only give a slice without area.
        std::sort(angles.begin(), angles.end());
        // One fraction sets both the position and the texture point, so the picture stays still
        // while the fan uncovers it.
        auto at = [&](Vector2 f) {
            const Vector2 local{rect.x + f.x * rect.width, rect.y + f.y * rect.height};
            return Vertex(map(local), uv.u0 + (uv.u1 - uv.u0) * f.x,
                          uv.vBottom + (uv.vTop - uv.vBottom) * f.y, color, clip, mode);
        };
        const UiVertex c = at(centre);
        for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            AddTriangle(texture, c, at(SquareExit(centre, angles[i])), at(SquareExit(centre, angles[i + 1])));
        }
        return;
    }
    // Also reached by a sliced image that has no sprite or no border.
    quad(rect, uv);
}

// The overlay takes its text scale from the canvas and its clip from masks; a world canvas
// measures its text scale through `view` and stays unclipped.
void UiLayer::AddGraphic(const Graphic& graphic, const Canvas& root, bool overlay, const ViewContext* view) {
    Mapper map;
    map.placement = RectTransform::PlacementOf(graphic.gameObject());
    map.root = &root;
    map.overlay = overlay;
    float clip[4] = {kNoClip[0], kNoClip[1], kNoClip[2], kNoClip[3]};
    if (overlay) {
        // Output pixels per element unit, used to choose glyph sizes: a scale factor of 1.5 makes
        // size 20 text 30 pixels high. Elements scaled away from 1 use stepped sizes.
        map.pixelsPerUnit = root.scaleFactor() * std::fabs(map.placement.scale.y);
        map.steppedSizes = std::fabs(std::fabs(map.placement.scale.y) - 1.0f) > 1e-3f;
        // Every enabled mask above clips the graphic to its screen rectangle.
        for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
            const RectMask2D* mask = t->gameObject().GetComponent<RectMask2D>();
            const RectTransform* maskRect =
                mask && mask->enabled() ? t->gameObject().GetComponent<RectTransform>() : nullptr;
            if (!maskRect) continue;
            // Masks intersect: 0 to 100 and 50 to 200 leave 50 to 100. Masks that do not overlap
            // leave a minimum above the maximum, and the shader then discards every pixel.
            const Rect r = maskRect->screenRect();
            clip[0] = std::max(clip[0], r.xMin());
            clip[1] = std::max(clip[1], r.yMin());
            clip[2] = std::min(clip[2], r.xMax());
            clip[3] = std::min(clip[3], r.yMax());
        }
    } else if (view) {
        // Glyphs of a world panel are rasterised at about the size they appear on screen.
        const Vector3 a = map({0.0f, 0.0f}), b = map({0.0f, 1.0f});
        // Projects two points one unit apart on the element's y axis. After the divide by w the
        // screen spans 2, hence the half: a difference of 0.02 in a view 800 pixels high is 8
        // pixels per unit.
        const auto pa = view->viewProjection.MultiplyHomogeneous(a),
                   pb = view->viewProjection.MultiplyHomogeneous(b);
        // At or behind the camera plane the divide has no meaning, so the mapper keeps its initial
        // text scale.
        if (pa[3] > 0.0f && pb[3] > 0.0f) {
            const float dy = (pb[1] / pb[3] - pa[1] / pa[3]) * 0.5f * static_cast<float>(view->height);
            const float dx = (pb[0] / pb[3] - pa[0] / pa[3]) * 0.5f * static_cast<float>(view->width);
            map.pixelsPerUnit = std::clamp(std::sqrt(dx * dx + dy * dy), 0.05f, 16.0f);
            map.steppedSizes = true;
        }
    }
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        AddImage(*image, map, clip);
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        AddText(*text, map, clip);
    }
}

// Both exits empty the stream and the batches; otherwise one camera's triangles would be drawn
// again with the next projection.
void UiLayer::Flush(const Matrix4& projection, bool depthTest, RenderStats& stats) {
    if (stream_.empty() || !program_.ok()) {
        stream_.clear();
        batches_.clear();
        return;
    }
    const gl::Api& g = gl::api();
    // Glyphs are fetched while the stream is filled, so changed atlas rows must reach GL before
    // the draw calls. Whole rows are sent, starting `top` rows into the pixels.
    if (font_->dirtyBottom() > font_->dirtyTop()) {
        g.BindTexture(GL_TEXTURE_2D, glyphTexture_);
        g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const int top = font_->dirtyTop();
        g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, top, FontAtlas::kSize, font_->dirtyBottom() - top, GL_RED,
                        GL_UNSIGNED_BYTE,
                        font_->pixels().data() + static_cast<std::size_t>(top) * FontAtlas::kSize);
        font_->MarkClean();
    }
    // World panels are hidden by nearer scene geometry, and LEQUAL lets through those at equal
    // depth. The overlay ignores depth.
    if (depthTest) {
        g.Enable(GL_DEPTH_TEST);
        g.DepthFunc(GL_LEQUAL);
    } else {
        g.Disable(GL_DEPTH_TEST);
    }
    // Elements of one panel share a plane; if they wrote depth, they could hide one another by
    // rounding instead of by order.
    g.DepthMask(GL_FALSE);
    // Mirrored elements and panels seen from behind have reversed winding and would otherwise
    // vanish.
    g.Disable(GL_CULL_FACE);
    g.Enable(GL_BLEND);
    // Alpha has its own factors so the target's coverage adds up: half-transparent over opaque
    // stays 1, where the colour factors would give 0.75.
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    g.UniformMatrix4fv(program_.Uniform("uProjection"), 1, GL_FALSE, projection.m.data());
    g.Uniform1i(program_.Uniform("uSprite"), 0);
    g.Uniform1i(program_.Uniform("uGlyphs"), 1);
    // Glyphs stay on unit 1 for the whole pass. Unit 0 is made active last, because the loop binds
    // sprite atlases there.
    g.ActiveTexture(GL_TEXTURE1);
    g.BindTexture(GL_TEXTURE_2D, glyphTexture_);
    g.ActiveTexture(GL_TEXTURE0);
    vertices_.Upload(stream_.data(), stream_.size() * sizeof(UiVertex));
    g.BindVertexArray(vao_);
    for (const Batch& batch : batches_) {
        g.BindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture : whiteTexture_);
        g.DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        ++stats.interfaceDrawCalls;
    }
    g.BindVertexArray(0);
    // Depth writes must come back on, since a later depth clear obeys this mask too.
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
    stats.interfaceTriangles += static_cast<int>(stream_.size() / 3);
    stream_.clear();
    batches_.clear();
}

// Runs once for each view, because text sizes depend on the camera. Labels are added after the
// canvases and so are painted over them where both pass the depth test.
void UiLayer::DrawInView(const ViewContext& view, RenderStats& stats) {
    for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        if (canvas->renderMode() != Canvas::RenderMode::WorldSpace) continue;
        for (const Graphic* graphic : canvas->GraphicsInDrawOrder())
            AddGraphic(*graphic, *canvas, false, &view);
    }
    TextMesh::allEnabled().ForEach([&](const TextMesh& label) { AddTextMesh(label, view); });
    Flush(view.viewProjection, true, stats);
}

// The projection makes one unit one pixel with the origin at the bottom left, matching the clip
// test. The font's frame step must follow Flush, as the stream holds atlas positions until then.
void UiLayer::DrawOverlay(int width, int height, RenderStats& stats) {
    for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        if (canvas->renderMode() != Canvas::RenderMode::ScreenSpaceOverlay) continue;
        for (const Graphic* graphic : canvas->GraphicsInDrawOrder())
            AddGraphic(*graphic, *canvas, true, nullptr);
    }
    Flush(
        Matrix4::Orthographic(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f),
        false, stats);
    // Text drawn this frame is in; a full atlas is emptied before the next one.
    font_->BeginFrame();
}

}  // namespace qm
