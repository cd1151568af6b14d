#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderSystem.h"

namespace qm {

/// One particle as the particle shader reads it: a quad whose corner (x, y)
/// in [-1, 1]², turned by `rotation`, lies at position + across × (x − back) + along × y.
struct ParticleInstance {
    std::array<float, 3> position;  ///< world, where the particle is
    float back;                     ///< how far the quad's middle sits behind `position`, in `across`s
    std::array<float, 4> color;
    std::array<float, 3> across;  ///< world: half the quad, along the picture's width
    float rotation;               ///< radians, in the quad's plane
    std::array<float, 3> along;   ///< world: half the quad, along the picture's height
    /// ParticleSystem::Sprite as a number, plus kAdditive when it adds its light.
    float style;
    static constexpr float kAdditive = 64.0f;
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
    std::vector<std::uint64_t> order_;  // far-first keys into alpha_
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
