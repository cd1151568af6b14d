#pragma once

#include <array>
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Matrix4.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SceneBatches.h"

namespace qm {

/// The sun's shadow map as the lit passes read it.
struct SunShadow {
    GLuint depthTexture = 0;  ///< 0: no shadow map this frame
    Matrix4 worldToMap;       ///< world point to map coordinates in [0, 1]³
    float texelSize = 0.0f;   ///< world units per texel of the map
};

/// Lighting of one view: the sun's travel direction and colour, the ambient
/// light, and the sun's shadow map when it casts one.
struct ViewLighting {
    Vector3 lightDirection{0.0f, -1.0f, 0.0f};
    Color lightColor = Color::black();
    Color ambient = Color::white();
    SunShadow shadow;
};

class TextureCache;

/// Points `program`'s sun-shadow uniforms (SunShadowGlsl.h) at `shadow`,
/// binding its map to texture `unit`; a shadow without a map turns them off.
void BindSunShadow(const gl::Program& program, const SunShadow& shadow, GLenum unit);

/// Draws the opaque primitives, one instanced call per shape (and per shape
/// and picture), then the blob shadows in one instanced call; and the
/// primitives that cast shadows into the sun's depth map. GL objects live as
/// long as the pass.
class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    bool ok() const { return meshProgram_.ok() && shadowProgram_.ok() && casterProgram_.ok(); }
    void DrawMeshes(const SceneBatches& batches, const Matrix4& viewProjection, const ViewLighting& lighting,
                    TextureCache& textures, RenderStats& stats);
    /// Depth only, into the bound shadow map: `casters.meshes` seen from the sun.
    void DrawCasters(const SceneBatches& casters, const Matrix4& lightViewProjection, RenderStats& stats);
    void DrawShadows(const SceneBatches& batches, const Matrix4& viewProjection, RenderStats& stats);

private:
    struct ShapeBuffers {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        gl::StreamBuffer instances;
    };

    gl::Program meshProgram_;
    gl::Program shadowProgram_;
    gl::Program casterProgram_;
    void DrawInstances(ShapeBuffers& shape, const std::vector<MeshInstance>& list, RenderStats& stats);

    std::array<ShapeBuffers, kPrimitiveTypeCount> shapes_;
    GLuint shadowVao_ = 0;
    GLuint shadowQuad_ = 0;
    gl::StreamBuffer shadowInstances_;
};

}  // namespace qm
