#pragma once

#include <array>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Matrix4.h"
#include "platform/render/Mesh.h"

namespace qm {

class Transform;

/// The pose of `transform` in the world: the product of the local
/// translation · rotation · scale matrices from the root down (exact for any
/// hierarchy, unlike position/rotation/lossyScale).
Matrix4 WorldMatrix(const Transform& transform);

/// The six planes of a view-projection matrix, for sphere tests.
class ViewFrustum {
public:
    explicit ViewFrustum(const Matrix4& viewProjection);
    /// Whether a sphere at `centre` of `radius` is (partly) inside the view.
    bool Contains(Vector3 centre, float radius) const;

private:
    struct Plane {
        float a, b, c, d;
    };
    std::array<Plane, 6> planes_{};
};

/// One primitive to draw, as the instanced shader reads it.
struct MeshInstance {
    std::array<float, 16> model;  ///< object to world
    std::array<float, 9> normal;  ///< inverse transpose of the model's 3×3
    std::array<float, 4> color;   ///< rgb; a = 1 lit, 0 unlit
    std::array<float, 2> tile;    ///< world units per copy of the picture, across and up
};
static_assert(sizeof(MeshInstance) == 31 * sizeof(float), "the shader reads 31 tightly packed floats");

/// The instances of one shape that show one picture: one instanced call.
struct TexturedBatch {
    PrimitiveType shape = PrimitiveType::Box;
    int texture = 0;  ///< TextureName number
    std::vector<MeshInstance> instances;
};

/// One blob shadow to draw: disc centre on the ground, radius, darkness.
struct ShadowInstance {
    std::array<float, 3> centre;
    float radius;
    float opacity;
};
static_assert(sizeof(ShadowInstance) == 5 * sizeof(float), "the shader reads 5 tightly packed floats");

/// What one camera sees this frame, grouped for instanced drawing: one list
/// per primitive shape in its flat colour, one per shape and picture, in any
/// order (opaque geometry needs none).
struct SceneBatches {
    std::array<std::vector<MeshInstance>, kPrimitiveTypeCount> meshes;
    std::vector<TexturedBatch> textured;  ///< emptied, not dropped, between frames
    std::vector<ShadowInstance> shadows;
    int culled = 0;  ///< renderers outside the view

    void Clear();
    std::size_t meshCount() const;
};

/// Fills `out` with every enabled renderer on an active object that lies
/// (by its bounding sphere) inside the view of `viewProjection`, and every
/// enabled blob shadow, cast along `lightDirection` (the direction the light
/// travels) onto its ground.
void CollectSceneBatches(const Matrix4& viewProjection, Vector3 lightDirection, SceneBatches& out);

/// Fills `out.meshes` with every enabled, lit renderer that casts shadows and
/// lies inside the sun's view `lightViewProjection` (pictures do not matter
/// to a depth pass, so everything is grouped by shape alone); no blobs.
void CollectShadowCasters(const Matrix4& lightViewProjection, SceneBatches& out);

}  // namespace qm
