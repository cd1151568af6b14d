#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderSystem.h"

namespace qm {

/// One particle as the particle shader reads it.
struct ParticleInstance {
    std::array<float, 3> position;  ///< world
    float size;                     ///< world units across
    std::array<float, 4> color;
    /// Velocity-aligned: the world vector the picture is stretched along;
    /// Emitter-aligned: the normal of its plane; else unused.
    std::array<float, 3> axis;
    float rotation;   ///< radians, in the picture's plane
    float sprite;     ///< ParticleSystem::Sprite as a number
    float additive;   ///< 1: adds its light, 0: covers by its opacity
    float alignment;  ///< ParticleSystem::Alignment as a number
    float unused = 0.0f;
};
static_assert(sizeof(ParticleInstance) == 16 * sizeof(float), "the shader reads 16 tightly packed floats");

/// Gathers the particles to draw for one camera, keeping its buffers from
/// frame to frame. Every live particle of every enabled ParticleSystem on an
/// active object: first the alpha-blended ones, farthest from the camera first
/// (so they compose back to front), then the additive ones, whose order does
/// not change the sum, in the order their systems were enabled.
class ParticleGather {
public:
    /// `view` is the camera's world-to-camera matrix.
    const std::vector<ParticleInstance>& Collect(const Matrix4& view);

private:
    std::vector<ParticleInstance> alpha_;
    std::vector<ParticleInstance> additive_;
    std::vector<std::pair<float, std::uint32_t>> order_;  // camera z, index into alpha_
    std::vector<ParticleInstance> drawn_;
};

/// ParticleGather::Collect into `out`, for a single look.
void CollectParticles(const Matrix4& view, std::vector<ParticleInstance>& out);

/// Draws particles as camera-facing, stretched or flat quads with the
/// pictures of ParticleSprites, tested against the world's depth without
/// writing it: one instanced call per camera. Colours are premultiplied, so
/// one blend state draws both kinds: an alpha-blended particle covers what
/// is behind it by its opacity, an additive one adds its light to it.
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
    GLuint sprites_ = 0;
    gl::StreamBuffer instances_;
    ParticleGather gather_;
};

}  // namespace qm
