#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Gl.h"
#include "platform/render/Matrix4.h"
#include "platform/render/RenderStats.h"

namespace qm {

class Camera;
class MeshPass;
class ShadowMap;
class SkinnedPass;
class SkyPass;
class TextureCache;
struct SceneBatches;
struct SkinnedBatches;
struct ViewLighting;

/// What a drawing layer needs to know about the camera being drawn.
struct ViewContext {
    const Camera* camera = nullptr;
    Matrix4 view;
    Matrix4 projection;
    Matrix4 viewProjection;
    int width = 0;   ///< pixels
    int height = 0;  ///< pixels
};

/// A drawing step that another part of the renderer adds to every frame
/// (particles, world-space interface, the screen interface).
class RenderLayer {
public:
    virtual ~RenderLayer() = default;
    /// Once per camera, after the opaque world and its shadows; the world's depth is bound.
    virtual void DrawInView(const ViewContext& view, RenderStats& stats) {
        (void)view;
        (void)stats;
    }
    /// Once a frame after every camera, over everything, in screen pixels.
    virtual void DrawOverlay(int width, int height, RenderStats& stats) {
        (void)width;
        (void)height;
        (void)stats;
    }
};

/// The GL back-end's drawing phase. Every frame it draws each enabled camera
/// (by depth) into an offscreen picture of the Screen's size, then the
/// screen-space layers, and copies the picture to the window. The picture
/// stays readable until the next frame (screenshots, tests).
///
/// Construct it with the window's context current; it loads GL through `loader`.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(gl::ProcLoader loader);
    ~RenderSystem() override;

    /// False when GL could not be loaded or a shader failed (logged); frames then draw nothing.
    bool ok() const { return ok_; }
    void OnRender() override;
    /// Draws a frame without the engine stepping (a paused window being exposed).
    void RenderFrame();

    /// Counters of the last frame drawn.
    const RenderStats& lastFrameStats() const { return stats_; }
    /// The last frame, top row first.
    Bitmap ReadPixels() const;
    /// Writes the last frame as a PNG; false (logged) on failure.
    bool SaveScreenshot(const std::string& path) const;

    /// Adds a drawing step; the renderer owns it.
    void AddLayer(std::unique_ptr<RenderLayer> layer) { layers_.push_back(std::move(layer)); }
    /// Framebuffer the finished picture is copied to (0: the window).
    void SetPresentFramebuffer(GLuint framebuffer) { presentFramebuffer_ = framebuffer; }

    /// Texels along each side of the sun's shadow map: 2048 over the battle
    /// camera's view of the ground is about a centimetre and a half a texel.
    static constexpr int kShadowMapResolution = 2048;
    /// ShadowMode::Auto falls back to blobs once what would cast into the map
    /// passes this many triangles, and takes the map again below the second
    /// number (the gap keeps a crowd at the edge from flickering between the
    /// two). Shading every caster's vertices a second time, for the sun, is
    /// what a crowd's map costs on a software rasteriser: the arena in view is
    /// a few thousand, a dressed fighter about 1200 (docs/arena.md).
    static constexpr std::int64_t kAutoShadowTriangles = 40000;
    static constexpr std::int64_t kAutoShadowTrianglesBack = 30000;
    /// On blobs for a crowd, Auto weighs the casters again only every this
    /// many frames: gathering a crowd to weigh it costs what a frame of
    /// blobs saves, and the map is back within a sixth of a second.
    static constexpr int kAutoShadowRecheckFrames = 10;

private:
    void EnsureTarget(int width, int height);
    void ReleaseTarget();
    /// Draws the sun's shadow map for `camera` and points `lighting` at it;
    /// false when there is none this frame (blob shadows then stand in).
    bool DrawSunShadow(const Camera& camera, ViewLighting& lighting);

    bool ok_ = false;
    std::unique_ptr<MeshPass> meshPass_;
    std::unique_ptr<SceneBatches> batches_;
    std::unique_ptr<SkinnedPass> skinnedPass_;
    std::unique_ptr<SkinnedBatches> skinnedBatches_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SkyPass> skyPass_;
    std::unique_ptr<ShadowMap> shadowMap_;  // made on first use
    std::unique_ptr<SceneBatches> casterBatches_;
    std::unique_ptr<SkinnedBatches> skinnedCasters_;
    std::vector<std::unique_ptr<RenderLayer>> layers_;
    RenderStats stats_;
    GLuint framebuffer_ = 0;
    GLuint colorTexture_ = 0;
    GLuint depthBuffer_ = 0;
    GLuint presentFramebuffer_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    bool warnedNoCamera_ = false;
    bool crowdBlobs_ = false;  // Auto is on blobs for a crowd
    int crowdFrames_ = 0;      // frames on blobs since the crowd was last weighed
};

}  // namespace qm
