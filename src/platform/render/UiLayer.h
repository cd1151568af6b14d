#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextEffect.h"

namespace qm {

class Canvas;
class Graphic;
class Image;
class Text;
class TextMesh;
struct Sprite;

/// One corner of an interface triangle as the shader reads it.
struct UiVertex {
    float x, y, z;  ///< screen pixels (overlay) or world units
    float u, v;     ///< in the sprite atlas or the glyph atlas
    float r, g, b, a;
    float clip[4];  ///< window pixels xMin, yMin, xMax, yMax outside which nothing is drawn
    float mode;     ///< 0 sprite, 1 glyph, 2 plain colour
};
static_assert(sizeof(UiVertex) == 14 * sizeof(float), "the shader reads 14 tightly packed floats");

/// Draws the interface: screen-overlay canvases over everything, and
/// world-space canvases and TextMesh labels inside each camera's view.
/// Sprites and glyphs go into one vertex stream; a draw call is made only
/// when the sprite atlas changes (glyphs have their own atlas bound beside
/// it), so a screen of one atlas with text is one call. RectMask2D clipping
/// is done per pixel, so masks do not break batches either.
///
/// While it exists, text layout everywhere (TextMeasure) uses this font's
/// metrics, so wrapping decided by the interface is the wrapping drawn.
class UiLayer : public RenderLayer {
public:
    UiLayer();
    ~UiLayer() override;
    /// The shader works (text also needs the font: font().ok()).
    bool ok() const { return program_.ok(); }

    void DrawInView(const ViewContext& view, RenderStats& stats) override;
    void DrawOverlay(int width, int height, RenderStats& stats) override;

    FontAtlas& font() { return *font_; }

    /// Maps a point of an element's rectangle (element units, relative to its pivot) to output space.
    struct Mapper;

private:
    struct Batch {
        GLuint texture = 0;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    /// A character placed in its label's own units (y up): where its pen and
    /// baseline are, and the raster it is drawn from.
    struct PlacedGlyph {
        char32_t code;
        int pixelSize;
        float pen, baseline;
        float unitsPerPixel;  ///< label units per raster pixel
        Color color;
    };

    void AddGraphic(const Graphic& graphic, const Canvas& root, bool overlay, const ViewContext* view);
    void AddImage(const Image& image, const Mapper& map, const float clip[4]);
    void AddText(const Text& text, const Mapper& map, const float clip[4]);
    void AddTextMesh(const TextMesh& label, const ViewContext& view);
    /// The placed glyphs of one label, its outline and shadow first; `map`
    /// takes a point in the label's units to output space, `pixelsPerUnit`
    /// is the raster's pixels per label unit (how wide the rim is drawn).
    template <typename Map>
    void AddGlyphs(const Map& map, const float clip[4], const TextEffect& effect, float pixelsPerUnit);
    void AddQuad(GLuint texture, const UiVertex (&corners)[4]);
    void AddTriangle(GLuint texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    GLuint SpriteTexture(const Sprite& sprite);
    void Flush(const Matrix4& projection, bool depthTest, RenderStats& stats);

    gl::Program program_;
    std::unique_ptr<FontAtlas> font_;
    GLuint vao_ = 0;
    gl::StreamBuffer vertices_;
    GLuint glyphTexture_ = 0;
    GLuint whiteTexture_ = 0;
    std::map<std::string, GLuint>
        spriteTextures_;  // by picture path; 0 for a picture that failed (logged once)
    std::vector<UiVertex> stream_;
    std::vector<Batch> batches_;
    std::vector<PlacedGlyph> glyphs_;  // the label being added
    std::int64_t frameBegun_ = -1;
};

}  // namespace qm
