#include "platform/navigation/NavMeshGeometry.h"

namespace qm {

int NavMeshGeometry::AddVertex(Vector3 v) {
    int index = static_cast<int>(vertices_.size() / 3);
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return index;
}

void NavMeshGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    int ia = AddVertex(a);
    int ib = AddVertex(b);
    int ic = AddVertex(c);
    triangles_.insert(triangles_.end(), {ia, ib, ic});
}

void NavMeshGeometry::AddBox(Vector3 center, Vector3 size, Quaternion rotation) {
    Vector3 h = size * 0.5f;
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        corners[i] = center + rotation * local;
    }
    int first = static_cast<int>(vertices_.size() / 3);
    for (const Vector3& corner : corners) AddVertex(corner);
    // Each face lists its corners so that (b − a) × (c − a) points out of the
    // box, which is how Recast tells a floor from a ceiling. Corner indices
    // are bit patterns: +x = 1, +y = 2, +z = 4.
    static constexpr int kFaces[6][4] = {
        {2, 6, 7, 3},  // top (+y)
        {0, 1, 5, 4},  // bottom (−y)
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // −x
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // −z
    };
    for (const auto& face : kFaces) {
        triangles_.insert(triangles_.end(), {first + face[0], first + face[1], first + face[2]});
        triangles_.insert(triangles_.end(), {first + face[0], first + face[2], first + face[3]});
    }
}

}  // namespace qm
