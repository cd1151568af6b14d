#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace qm {
namespace {

// The corners of the camera's view between `nearPlane` and `farPlane`:
// near ones first, each face in order round its rectangle.
std::array<Vector3, 8> ViewCorners(const Camera& camera, float nearPlane, float farPlane) {
    const float tanY = std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float tanX = tanY * camera.aspect();
    const Vector3 eye = camera.transform().position();
    const Quaternion turn = camera.transform().rotation();
    std::array<Vector3, 8> corners;
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int face = 0; face < 2; ++face) {
        const float d = face == 0 ? nearPlane : farPlane;
        for (int i = 0; i < 4; ++i) {
            corners[static_cast<std::size_t>(face * 4 + i)] =
                eye + turn * Vector3{signs[i][0] * tanX * d, signs[i][1] * tanY * d, d};
        }
    }
    return corners;
}

// The corners of (the view's box) ∩ (the slab of ground and casters, 0 ≤ y ≤
// height): its corners inside the slab and where its edges cross the slab's faces.
std::vector<Vector3> SlabOfView(const std::array<Vector3, 8>& c, float height) {
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    std::vector<Vector3> points;
    const auto inside = [&](Vector3 p) { return p.y >= -1e-4f && p.y <= height + 1e-4f; };
    for (const Vector3& p : c) {
        if (inside(p)) points.push_back(p);
    }
    for (const auto& edge : kEdges) {
        const Vector3 a = c[static_cast<std::size_t>(edge[0])], b = c[static_cast<std::size_t>(edge[1])];
        for (const float level : {0.0f, height}) {
            if ((a.y - level) * (b.y - level) >= 0.0f) continue;
            const float t = (level - a.y) / (b.y - a.y);
            points.push_back(a + (b - a) * t);
        }
    }
    return points;
}

}  // namespace

std::optional<SunView> FitSunView(const Camera& camera, Vector3 lightDirection, int resolution,
                                  const ShadowCoverage& coverage) {
    const Vector3 light = lightDirection.Normalized();
    if (resolution <= 0 || light.SqrMagnitude() < 0.5f) return std::nullopt;
    const float farPlane = std::min(camera.farClipPlane(), camera.shadowDistance());
    if (farPlane <= camera.nearClipPlane()) return std::nullopt;
    const std::vector<Vector3> points =
        SlabOfView(ViewCorners(camera, camera.nearClipPlane(), farPlane), coverage.casterHeight);
    if (points.empty()) return std::nullopt;

    const Vector3 up = std::fabs(light.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Matrix4 view = Matrix4::View(Vector3::zero(), Quaternion::LookRotation(light, up));
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const Vector3& p : points) {
        const Vector3 q = view.MultiplyPoint3x4(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    // Whole units of size and whole texels of place keep every texel where it was.
    const float size = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) + 0.5f);
    const float texel = size / static_cast<float>(resolution);
    const float cx = std::round((lo.x + hi.x) * 0.5f / texel) * texel;
    const float cy = std::round((lo.y + hi.y) * 0.5f / texel) * texel;
    // A caster stands up to the slab's height above what it shades, farther up the light's path.
    const float reach = coverage.casterHeight / std::max(0.2f, std::fabs(light.y));
    const Matrix4 projection = Matrix4::Orthographic(cx - size * 0.5f, cx + size * 0.5f, cy - size * 0.5f,
                                                     cy + size * 0.5f, lo.z - reach - 1.0f, hi.z + 1.0f);
    SunView sun;
    sun.viewProjection = projection * view;
    sun.worldToMap =
        Matrix4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4::Scale({0.5f, 0.5f, 0.5f}) * sun.viewProjection;
    sun.texelSize = texel;
    return sun;
}

ShadowMap::ShadowMap(int resolution) : resolution_(resolution) {
    const gl::Api& g = gl::api();
    g.GenTextures(1, &depth_);
    g.BindTexture(GL_TEXTURE_2D, depth_);
    // 16 bits: a fraction of a millimetre over the sun's depth range, and
    // llvmpipe clears and reads them three times faster than 24.
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map everything is in the sun.
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    g.TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    g.GenFramebuffers(1, &framebuffer_);
    g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    g.DrawBuffer(GL_NONE);
    g.ReadBuffer(GL_NONE);
    if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: a shadow map of " + std::to_string(resolution) +
                   " texels cannot be made; fighters keep their blob shadows");
        g.DeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    g.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    const gl::Api& g = gl::api();
    if (framebuffer_) g.DeleteFramebuffers(1, &framebuffer_);
    if (depth_) g.DeleteTextures(1, &depth_);
}

void ShadowMap::Begin() {
    const gl::Api& g = gl::api();
    g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    g.Viewport(0, 0, resolution_, resolution_);
    g.DepthMask(GL_TRUE);
    g.ClearDepth(1.0);
    g.Clear(GL_DEPTH_BUFFER_BIT);
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LESS);
    g.Disable(GL_BLEND);
    // Both faces cast: thin parts (a banner, a blade) have no back to draw.
    g.Disable(GL_CULL_FACE);
    // Pushed back by the slope: a face lit at a slant would otherwise shade itself in stripes.
    g.Enable(GL_POLYGON_OFFSET_FILL);
    g.PolygonOffset(2.0f, 4.0f);
}

void ShadowMap::End(GLuint framebuffer, int width, int height) {
    const gl::Api& g = gl::api();
    g.Disable(GL_POLYGON_OFFSET_FILL);
    g.PolygonOffset(0.0f, 0.0f);
    g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    g.Viewport(0, 0, width, height);
}

}  // namespace qm
