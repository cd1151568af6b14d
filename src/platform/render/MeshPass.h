#pragma once

#include <array>
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Matrix4.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SceneBatches.h"

namespace qm {

/// Lighting of one view: the sun's travel direction and colour, and the ambient light.
struct ViewLighting {
    Vector3 lightDirection{0.0f, -1.0f, 0.0f};
    Color lightColor = Color::black();
    Color ambient = Color::white();
};

/// Draws the opaque primitives, one instanced call per shape, then the blob
/// shadows in one instanced call. GL objects live as long as the pass.
class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    bool ok() const { return meshProgram_.ok() && shadowProgram_.ok(); }
    void DrawMeshes(const SceneBatches& batches, const Matrix4& viewProjection, const ViewLighting& lighting,
                    RenderStats& stats);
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
    std::array<ShapeBuffers, kPrimitiveTypeCount> shapes_;
    GLuint shadowVao_ = 0;
    GLuint shadowQuad_ = 0;
    gl::StreamBuffer shadowInstances_;
};

}  // namespace qm
