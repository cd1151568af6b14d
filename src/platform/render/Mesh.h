#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"

namespace qm {

/// The shapes every model of the game is built from.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane };
inline constexpr int kPrimitiveTypeCount = 6;
std::string_view PrimitiveName(PrimitiveType type);

/// Triangles with per-vertex normals. Winding: for every triangle (a, b, c),
/// Cross(b − a, c − a) points out of the surface (the renderer culls faces
/// whose winding runs the other way on screen).
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> indices;  ///< three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Distance from the origin to the farthest vertex.
    float BoundingRadius() const;
};

/// A unit primitive centred on the origin, about 1 unit across (as the
/// game's scenes expect when they scale parts): box 1×1×1; sphere of diameter
/// 1; capsule 1 across and 2 tall, y up; cylinder and cone 1 across and 2
/// tall; plane 10×10 in x and z facing +y. Built once and shared.
const Mesh& PrimitiveMesh(PrimitiveType type);

}  // namespace qm
