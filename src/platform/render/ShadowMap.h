#pragma once

#include <optional>

#include "platform/math/Vector3.h"
#include "platform/render/Gl.h"
#include "platform/render/Matrix4.h"

namespace qm {

class Camera;

/// What of a camera's view the sun's shadow map has to cover, besides its
/// reach (Camera::shadowDistance).
struct ShadowCoverage {
    float casterHeight = 6.0f;  ///< units above the ground (y = 0) of the highest thing that casts
};

/// The sun's view for one frame's shadow map.
struct SunView {
    Matrix4 viewProjection;  ///< world to the map's clip space, for drawing the casters
    Matrix4 worldToMap;      ///< world to map coordinates in [0, 1]³, for reading it
    float texelSize = 0.0f;  ///< world units per texel
};

/// An orthographic view along `lightDirection` (the way the light travels)
/// around what `camera` sees of the ground and of everything up to the
/// coverage's height on it, within the camera's shadow distance. The map's texels stay
/// put in the world as the camera moves (its size goes by whole units and
/// its centre by whole texels), so shadow edges do not crawl. Nothing when
/// the camera sees none of that (it looks at the sky).
std::optional<SunView> FitSunView(const Camera& camera, Vector3 lightDirection, int resolution,
                                  const ShadowCoverage& coverage = {});

/// The depth texture the casters are drawn into and the lit passes compare
/// against (hardware 2×2 comparison with linear filtering). GL objects live
/// as long as the map.
class ShadowMap {
public:
    explicit ShadowMap(int resolution);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool ok() const { return framebuffer_ != 0; }
    int resolution() const { return resolution_; }
    GLuint depthTexture() const { return depth_; }

    /// Makes the map the drawing target, cleared to "lit everywhere", with
    /// the depth offset that keeps lit faces from shadowing themselves.
    void Begin();
    /// Back to drawing into `framebuffer` at `width` × `height`.
    void End(GLuint framebuffer, int width, int height);

private:
    int resolution_ = 0;
    GLuint depth_ = 0;
    GLuint framebuffer_ = 0;
};

}  // namespace qm
