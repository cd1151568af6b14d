/*
 * Draws each frame into an offscreen picture and then copies it to the window. RenderFrame goes
 * through the cameras from lowest depth to highest: sun shadow map, meshes, skinned meshes, sky,
 * blob shadows if no map was drawn, then the layers; the layers' overlays follow once after the
 * last camera. The passes rely on the target made by EnsureTarget, and drawing and reading back
 * both give up when ok_ is false or there is no framebuffer. The counters in stats_ start from
 * zero each frame and add up over all cameras.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshPass.h"
#include "platform/render/ParticleLayer.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/SkinnedPass.h"
#include "platform/render/SkyPass.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiLayer.h"
#include "platform/ui/Screen.h"

namespace qm {

RenderSystem::RenderSystem(gl::ProcLoader loader) {
    // Returns before any pass exists, so the passes may be used only after checking ok_.
    if (!loader || !gl::Load(loader)) return;
    const gl::Api& g = gl::api();
    const auto* version = reinterpret_cast<const char*>(g.GetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(g.GetString(GL_RENDERER));
    Log::Info(std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    meshPass_ = std::make_unique<MeshPass>();
    batches_ = std::make_unique<SceneBatches>();
    skinnedPass_ = std::make_unique<SkinnedPass>();
    skinnedBatches_ = std::make_unique<SkinnedBatches>();
    textures_ = std::make_unique<TextureCache>();
    skyPass_ = std::make_unique<SkyPass>();
    casterBatches_ = std::make_unique<SceneBatches>();
    skinnedCasters_ = std::make_unique<SkinnedBatches>();
    // Both layers are held by their own types until the checks below are done; once moved into
    // layers_, these pointers are null.
    auto particles = std::make_unique<ParticleLayer>();
    auto ui = std::make_unique<UiLayer>();
    // A missing font only loses text (logged); broken shaders lose the picture.
    ok_ = meshPass_->ok() && skinnedPass_->ok() && skyPass_->ok() && particles->ok() && ui->ok();
    if (!ui->font().ok()) Log::Error("Renderer: no font; text is not drawn");
    // The order in layers_ is the drawing order, so the interface comes after the particles.
    layers_.push_back(std::move(particles));
    layers_.push_back(std::move(ui));
}

RenderSystem::~RenderSystem() {
    // Resetting the GL owners by hand fixes the order of release, whatever order the members are
    // declared in.
    layers_.clear();
    meshPass_.reset();
    skinnedPass_.reset();
    textures_.reset();
    skyPass_.reset();
    shadowMap_.reset();
    // The target is made only after RenderFrame has checked ok_, so without it there is nothing to
    // delete and GL may not even be loaded.
    if (ok_) ReleaseTarget();
}

void RenderSystem::ReleaseTarget() {
    const gl::Api& g = gl::api();
    if (framebuffer_) g.DeleteFramebuffers(1, &framebuffer_);
    if (colorTexture_) g.DeleteTextures(1, &colorTexture_);
    if (depthBuffer_) g.DeleteRenderbuffers(1, &depthBuffer_);
    // Zeroed names make a second call harmless and tell EnsureTarget and RenderFrame that there is
    // no target.
    framebuffer_ = colorTexture_ = depthBuffer_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

void RenderSystem::EnsureTarget(int width, int height) {
    // The target is rebuilt only when the size changes or the last attempt failed.
    if (framebuffer_ && width == targetWidth_ && height == targetHeight_) return;
    ReleaseTarget();
    const gl::Api& g = gl::api();
    g.GenTextures(1, &colorTexture_);
    g.BindTexture(GL_TEXTURE_2D, colorTexture_);
    // The null pointer reserves storage without filling it; RenderFrame clears it before drawing.
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g.GenRenderbuffers(1, &depthBuffer_);
    g.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    g.GenFramebuffers(1, &framebuffer_);
    g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: the offscreen picture of " + std::to_string(width) + "x" +
                   std::to_string(height) + " cannot be made; nothing is drawn");
        // Dropping the half-made target leaves framebuffer_ at 0, which makes RenderFrame skip the
        // frame. The next frame tries again.
        ReleaseTarget();
        return;
    }
    targetWidth_ = width;
    targetHeight_ = height;
}

void RenderSystem::OnRender() { RenderFrame(); }

void RenderSystem::RenderFrame() {
    stats_ = {};
    if (!ok_) return;
    const gl::Api& g = gl::api();
    const int width = Screen::width();
    const int height = Screen::height();
    EnsureTarget(width, height);
    if (!framebuffer_) return;
    g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    g.Viewport(0, 0, width, height);
    // Clearing depth has no effect while depth writes are off, so they are switched on first.
    g.DepthMask(GL_TRUE);
    g.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    g.ClearDepth(1.0);
    // Gives a black picture when there is no camera, and a defined start for a first camera that
    // clears nothing itself.
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<Camera*> cameras = Camera::allCameras();
    // Sorts a copy of the list; the stable sort keeps cameras of equal depth in their listed
    // order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    if (cameras.empty() && !warnedNoCamera_) {
        Log::Warning("Renderer: no camera is enabled; the picture stays black");
        warnedNoCamera_ = true;
    }

    ViewLighting lighting;
    lighting.ambient = RenderSettings::ambientLight();
    if (const Light* sun = Light::main()) {
        lighting.lightDirection = sun->transform().forward();
        const Color c = sun->color();
        // Intensity is folded into the colour and not clamped here: (1, 0.8, 0.6) at intensity 2
        // becomes (2, 1.6, 1.2).
        lighting.lightColor = {c.r * sun->intensity(), c.g * sun->intensity(), c.b * sun->intensity(), 1.0f};
    }

    for (const Camera* camera : cameras) {
        if (!camera->isActiveAndEnabled()) continue;
        ++stats_.cameras;
        const Color bg = camera->backgroundColor();
        switch (camera->clearFlags()) {
            case Camera::ClearFlags::SolidColor:
                g.ClearColor(bg.r, bg.g, bg.b, 1.0f);
                g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::ClearFlags::Sky:
                g.Clear(GL_DEPTH_BUFFER_BIT);  // the sky covers every pixel left
                break;
            // Keeps the colours of earlier cameras, so this one draws on top of their picture.
            case Camera::ClearFlags::Depth:
                g.Clear(GL_DEPTH_BUFFER_BIT);
                break;
            // Keeps the depth too, so what earlier cameras drew can still hide what this one
            // draws.
            case Camera::ClearFlags::Nothing:
                break;
        }
        ViewContext view;
        view.camera = camera;
        view.view = camera->worldToCameraMatrix();
        view.projection = camera->projectionMatrix();
        // The view matrix applies first, then the projection, so the factors cannot be swapped.
        view.viewProjection = view.projection * view.view;
        view.width = width;
        view.height = height;
        // The shadow map is fitted to one camera, so its data goes into a copy and does not carry
        // over to the next camera.
        ViewLighting lit = lighting;
        const bool mapped = DrawSunShadow(*camera, lit);
        // Gathers anew for the camera's view; the shadow casters were gathered for the sun's view
        // into batches of their own.
        CollectSceneBatches(view.viewProjection, lighting.lightDirection, *batches_);
        stats_.culled += batches_->culled;
        meshPass_->DrawMeshes(*batches_, view.viewProjection, lit, *textures_, stats_);
        CollectSkinnedBatches(view.viewProjection, *skinnedBatches_);
        skinnedPass_->Draw(*skinnedBatches_, view.viewProjection, camera->transform().position(), lit,
                           stats_);
        // Comes after the opaque meshes, so the sky only has to fill pixels they left open. The
        // light direction is negated to point toward the sun.
        if (camera->clearFlags() == Camera::ClearFlags::Sky) {
            skyPass_->Draw(*camera, -lighting.lightDirection, lighting.lightColor);
            // Counted here because the sky pass is not handed the stats.
            ++stats_.drawCalls;
        }
        // Blob shadows stand in only when this camera got no shadow map, so nothing is shadowed
        // twice.
        if (!mapped) meshPass_->DrawShadows(*batches_, view.viewProjection, stats_);
        for (auto& layer : layers_) layer->DrawInView(view, stats_);
    }
    for (auto& layer : layers_) layer->DrawOverlay(width, height, stats_);

    // Copy the finished picture to the window.
    g.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, presentFramebuffer_);
    g.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The copy left reading and drawing on different framebuffers; this binds both to the
    // offscreen picture again.
    g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

namespace {

// Triangles a shadow map of these casters would draw.
std::int64_t CasterTriangles(const SceneBatches& meshes, const SkinnedBatches& skinned) {
    std::int64_t triangles = 0;
    for (int s = 0; s < kPrimitiveTypeCount; ++s) {
        // Copies times triangles of each shape: ten copies of a 12-triangle mesh add 120.
        triangles += static_cast<std::int64_t>(meshes.meshes[static_cast<std::size_t>(s)].size() *
                                               PrimitiveMesh(static_cast<PrimitiveType>(s)).triangleCount());
    }
    // Each pose is one copy, and three indices make a triangle: 5 poses of a 300-index primitive
    // add 500.
    for (const SkinnedBatch& batch : skinned.batches)
        triangles += static_cast<std::int64_t>(batch.poses.size() * (batch.primitive->indices.size() / 3));
    return triangles;
}

}  // namespace

// Returns true only once the map is drawn and entered in `lighting`. On false `lighting` is
// unchanged, and the caller falls back to blob shadows.
bool RenderSystem::DrawSunShadow(const Camera& camera, ViewLighting& lighting) {
    const Light* sun = Light::main();
    const ShadowMode mode = RenderSettings::shadowMode();
    if (mode == ShadowMode::Blobs || !sun || !sun->isActiveAndEnabled() || sun->intensity() <= 0.0f)
        return false;
    // Made on first need, so a game that stays with blob shadows never pays for the map. A map
    // that failed is kept and not built again.
    if (!shadowMap_) shadowMap_ = std::make_unique<ShadowMap>(kShadowMapResolution);
    if (!shadowMap_->ok()) return false;
    // While a crowd has forced blobs, even gathering the casters is skipped until the recheck is
    // due. The counter goes up once per call, so several cameras reach it sooner; were the limit
    // 30, 29 calls would return here and the 30th would measure again.
    if (mode == ShadowMode::Auto && crowdBlobs_ && ++crowdFrames_ < kAutoShadowRecheckFrames) return false;
    crowdFrames_ = 0;
    const std::optional<SunView> fit = FitSunView(camera, lighting.lightDirection, shadowMap_->resolution());
    if (!fit) return false;
    // Casters are chosen by the sun's view, so something outside the camera's picture can still
    // throw its shadow into it.
    CollectSkinnedBatches(fit->viewProjection, *skinnedCasters_);
    CollectShadowCasters(fit->viewProjection, *casterBatches_);
    if (mode == ShadowMode::Auto) {
        const std::int64_t load = CasterTriangles(*casterBatches_, *skinnedCasters_);
        // Two limits keep the shadows from flickering between kinds. If they were 100 to leave the
        // map and 80 to come back, a load of 90 would keep whichever kind is in use.
        crowdBlobs_ = crowdBlobs_ ? load >= kAutoShadowTrianglesBack : load > kAutoShadowTriangles;
        if (crowdBlobs_) return false;
    }
    shadowMap_->Begin();
    meshPass_->DrawCasters(*casterBatches_, fit->viewProjection, stats_);
    skinnedPass_->DrawCasters(*skinnedCasters_, fit->viewProjection, stats_);
    // Takes the offscreen target and its size, since the camera's passes that follow draw there.
    shadowMap_->End(framebuffer_, targetWidth_, targetHeight_);
    lighting.shadow = {shadowMap_->depthTexture(), fit->worldToMap, fit->texelSize};
    return true;
}

Bitmap RenderSystem::ReadPixels() const {
    // An empty bitmap means there is no picture to read; SaveScreenshot tests for it.
    if (!ok_ || !framebuffer_) return {};
    const gl::Api& g = gl::api();
    Bitmap image(targetWidth_, targetHeight_);
    g.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    g.ReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows are packed without padding, matching the row length used for the flip below.
    g.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g.ReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows run bottom-up; pictures are stored top-down.
    const std::size_t row = static_cast<std::size_t>(targetWidth_) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends toward the middle. With 5 rows, 0 trades with 4 and 1 with 3,
    // while row 2 stays where it is.
    for (int y = 0; y < targetHeight_ / 2; ++y) {
        std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = image.rgba.data() + static_cast<std::size_t>(targetHeight_ - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return image;
}

bool RenderSystem::SaveScreenshot(const std::string& path) const {
    const Bitmap image = ReadPixels();
    if (image.empty()) {
        Log::Error("Screenshot: nothing has been drawn yet; '" + path + "' is not written");
        return false;
    }
    return WritePng(image, path);
}

}  // namespace qm
