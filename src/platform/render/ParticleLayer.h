#pragma once

#include <array>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderSystem.h"

namespace qm {

/// One particle as the billboard shader reads it.
struct ParticleInstance {
    std::array<float, 3> position;  ///< world
    float size;                     ///< world units across
    std::array<float, 4> color;
};
static_assert(sizeof(ParticleInstance) == 8 * sizeof(float), "the shader reads 8 tightly packed floats");

/// Every live particle of every enabled ParticleSystem on an active object,
/// farthest from the camera first (so blending composes back to front).
/// `view` is the camera's world-to-camera matrix.
void CollectParticles(const Matrix4& view, std::vector<ParticleInstance>& out);

/// Draws particles as soft round camera-facing quads, alpha-blended over the
/// world and tested against its depth: one instanced call per camera.
class ParticleLayer : public RenderLayer {
public:
    ParticleLayer();
    ~ParticleLayer() override;
    bool ok() const { return program_.ok(); }
    void DrawInView(const ViewContext& view, RenderStats& stats) override;

private:
    gl::Program program_;
    GLuint vao_ = 0;
    GLuint quad_ = 0;
    gl::StreamBuffer instances_;
    std::vector<ParticleInstance> scratch_;
};

}  // namespace qm
