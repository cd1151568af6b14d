#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace qm::tools {

/// What a surface is made of; each becomes one material (and one drawn
/// primitive) of the model, its shine set by the piece's rarity.
enum class Finish { Skin, Cloth, Leather, Metal, Gold, Glow };

struct Rgb {
    std::uint8_t r = 255, g = 255, b = 255;
};

/// Places a unit shape: scale, then rotate, then move.
struct Xf {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();

    Vector3 Apply(Vector3 p) const { return position + rotation * Vector3::Scale(scale, p); }
};

/// A shape's place: at `position`, sized `scale`, turned by Euler degrees.
inline Xf At(Vector3 position, Vector3 scale, Vector3 eulerDegrees = {}) {
    return {position, Quaternion::Euler(eulerDegrees), scale};
}

struct BuiltVertex {
    Vector3 position;  ///< model space, at rest
    Vector3 normal;
    Rgb color;
    int joint = 0;  ///< the one joint that carries it (rigid low-poly parts)
};

/// Builds flat-shaded low-poly surfaces from convex unit shapes, each tied to
/// one joint of the rig. Every triangle is wound so that Cross(b − a, c − a)
/// points out of its shape, as the engine draws them.
class MeshBuilder {
public:
    /// The shapes that follow belong to `joint`, in `color` and `finish`.
    MeshBuilder& Use(int joint, Rgb color, Finish finish);

    /// The cube [-0.5, 0.5]³.
    void Box(const Xf& xf);
    /// A prism of `sides` around y, radius 0.5 from y −0.5 to 0.5, its top
    /// ring scaled by `topScale` (0 makes a cone); `turn` rotates the rings
    /// by that fraction of a side.
    void Cylinder(const Xf& xf, int sides, float topScale = 1.0f, float turn = 0.0f);
    /// A sphere of diameter 1 in `segments` × `rings`, cut flat below
    /// y = `fromY` × 0.5 (−1 keeps all of it, 0 a half dome).
    void Sphere(const Xf& xf, int segments, int rings, float fromY = -1.0f);

    /// Triangles by finish, three vertices each, in the order they were made.
    const std::map<Finish, std::vector<BuiltVertex>>& parts() const { return parts_; }
    std::size_t triangleCount() const;

private:
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside);
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside);

    int joint_ = 0;
    Rgb color_;
    Finish finish_ = Finish::Cloth;
    std::map<Finish, std::vector<BuiltVertex>> parts_;
};

}  // namespace qm::tools
