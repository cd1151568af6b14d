#pragma once

#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"

namespace qm {

/// The gradient sky of a camera that clears to ClearFlags::Sky: one triangle
/// over the screen at the far depth, drawn after the opaque world so only the
/// pixels the world leaves uncovered are shaded (a fraction of the screen
/// under the battle's high camera). The sun shows as a bright disc with a glow.
class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool ok() const { return program_.ok(); }
    /// `towardSun` points at the sun (the opposite of the way its light travels).
    void Draw(const Camera& camera, Vector3 towardSun, Color sunColor);

private:
    gl::Program program_;
    GLuint vao_ = 0;
};

}  // namespace qm
