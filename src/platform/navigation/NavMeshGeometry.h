#pragma once

#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace qm {

/// Triangles of the level that the navigation mesh is built from, in world
/// space. Upward-facing surfaces no steeper than the agents' slope limit
/// become walkable; everything else only blocks.
class NavMeshGeometry {
public:
    /// A solid box of `size` (units) centred on `center`, turned by `rotation`.
    void AddBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity());
    /// One triangle; it faces along (b − a) × (c − a), and only a face turned
    /// up (within the slope limit) can be walked on.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);

    const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
    const std::vector<int>& triangles() const { return triangles_; }  // three vertex indices per triangle
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    bool empty() const { return triangles_.empty(); }

private:
    int AddVertex(Vector3 v);

    std::vector<float> vertices_;
    std::vector<int> triangles_;
};

}  // namespace qm
