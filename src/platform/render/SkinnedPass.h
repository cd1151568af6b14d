#pragma once

#include <map>
#include <memory>
#include <utility>

#include "platform/render/GlProgram.h"
#include "platform/render/Matrix4.h"
#include "platform/render/MeshPass.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SkinnedBatches.h"

namespace qm {

/// Draws the skinned meshes: the poses of the frame go up in one float
/// texture, then each batch is one instanced call whose vertex shader reads
/// its instance's joints from that texture. Vertex buffers are made on a
/// primitive's first appearance and kept while the pass lives.
class SkinnedPass {
public:
    SkinnedPass();
    ~SkinnedPass();
    SkinnedPass(const SkinnedPass&) = delete;
    SkinnedPass& operator=(const SkinnedPass&) = delete;

    bool ok() const { return program_.ok() && casterProgram_.ok(); }
    void Draw(const SkinnedBatches& batches, const Matrix4& viewProjection, Vector3 cameraPosition,
              const ViewLighting& lighting, RenderStats& stats);
    /// Depth only, into the bound shadow map: `casters` seen from the sun.
    void DrawCasters(const SkinnedBatches& casters, const Matrix4& lightViewProjection, RenderStats& stats);

private:
    struct GpuPrimitive {
        std::shared_ptr<const ModelAsset> model;   // kept alive while its buffers are
        std::shared_ptr<const Skeleton> skeleton;  // the joints were renumbered onto
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        int influences = 1;  // the most joints any vertex leans on
    };
    using Key = std::pair<const ModelPrimitive*, const Skeleton*>;

    const GpuPrimitive* Upload(const SkinnedBatch& batch);
    void UploadPoses(const SkinnedBatches& batches);
    void DrawBatches(const SkinnedBatches& batches, const gl::Program& program, bool lit, RenderStats& stats);

    gl::Program program_;
    gl::Program casterProgram_;
    std::map<Key, GpuPrimitive> primitives_;
    gl::StreamBuffer instances_;
    GLuint poseTexture_ = 0;
    int poseRows_ = 0;
};

}  // namespace qm
