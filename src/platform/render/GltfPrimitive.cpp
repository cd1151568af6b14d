// One glTF primitive into the engine's skinned vertices: mirrored into the
// left-handed space, rewound, its joints renumbered onto the skeleton.

#include <algorithm>
#include <cmath>

#include "platform/render/GltfBuilder.h"

namespace qm::gltf {
namespace {

// Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
// 255.5, cut to 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Smooth normals from the faces, for a primitive that brings none.
void FaceNormals(ModelPrimitive& out) {
    // Cleared first because the loop below adds to whatever is there.
    for (SkinnedVertex& v : out.vertices) v.normal = {};
    for (std::size_t i = 0; i + 2 < out.indices.size(); i += 3) {
        SkinnedVertex& a = out.vertices[out.indices[i]];
        SkinnedVertex& b = out.vertices[out.indices[i + 1]];
        SkinnedVertex& c = out.vertices[out.indices[i + 2]];
        // Left unnormalised on purpose of the sum: the cross product's length is twice the
        // triangle's area, so larger faces pull a shared vertex's normal harder. Its direction
        // depends on the winding, so the indices must already be rewound.
        const Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
        for (SkinnedVertex* v : {&a, &b, &c}) v->normal = v->normal + n;
    }
    for (SkinnedVertex& v : out.vertices) v.normal = v.normal.Normalized();
}

}  // namespace

// Fills `a` with unconverted glTF data and checks that its arrays agree, so BuildPrimitive can
// index them freely. Normals and colours are optional and stay empty when absent; joints and
// weights are read only for a skinned primitive.
bool Builder::ReadArrays(const tinygltf::Primitive& p, bool skinned, PrimitiveArrays& a,
                         const std::string& where) {
    const auto attribute = [&](const char* name) {
        const auto found = p.attributes.find(name);
        return found == p.attributes.end() ? -1 : found->second;
    };
    if (attribute("POSITION") < 0) return Fail(where + " has no POSITION");
    if (!Floats(attribute("POSITION"), 3, a.positions, where + " POSITION")) return false;
    a.count = a.positions.size() / 3;
    const std::size_t count = a.count;
    if (attribute("NORMAL") >= 0 && !Floats(attribute("NORMAL"), 3, a.normals, where + " NORMAL"))
        return false;
    const int color = attribute("COLOR_0");
    a.colorWidth = 4;
    if (color >= 0) {
        // Only peeks at the type to choose 3 or 4 components. An index out of range keeps the
        // width at 4 and is then reported by Floats.
        if (static_cast<std::size_t>(color) < gltf_.accessors.size() &&
            gltf_.accessors[static_cast<std::size_t>(color)].type == TINYGLTF_TYPE_VEC3)
            a.colorWidth = 3;
        if (!Floats(color, a.colorWidth, a.colors, where + " COLOR_0")) return false;
    }
    if (skinned) {
        if (attribute("JOINTS_0") < 0 || attribute("WEIGHTS_0") < 0)
            return Fail(where + " is skinned but has no JOINTS_0 and WEIGHTS_0");
        if (!Integers(attribute("JOINTS_0"), 4, a.joints, where + " JOINTS_0")) return false;
        if (!Floats(attribute("WEIGHTS_0"), 4, a.weights, where + " WEIGHTS_0")) return false;
    }
    // An unskinned primitive must have empty joint and weight arrays, hence the expected size of
    // 0.
    if ((!a.normals.empty() && a.normals.size() != count * 3) ||
        (!a.colors.empty() && a.colors.size() != count * a.colorWidth) ||
        a.joints.size() != (skinned ? count * 4 : 0) || a.weights.size() != (skinned ? count * 4 : 0))
        return Fail(where + ": its attributes have different numbers of vertices");
    if (p.indices >= 0) {
        if (!Integers(p.indices, 1, a.indices, where + " indices")) return false;
    } else {
        // Without an index accessor the vertices are taken in order, three per triangle.
        a.indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) a.indices[i] = static_cast<std::uint32_t>(i);
    }
    if (a.indices.size() % 3 != 0)
        return Fail(where + ": " + std::to_string(a.indices.size()) + " indices is not whole triangles");
    // FaceNormals uses these indices on the vertex array without testing them, so a bad one has to
    // be stopped here.
    for (std::uint32_t i : a.indices) {
        if (i >= count)
            return Fail(where + ": an index points past its " + std::to_string(count) + " vertices");
    }
    return true;
}

// A negative `rigidJoint` means the vertices carry their own joints and weights. Otherwise the
// whole primitive hangs on that one joint, and `rigid`, a column-major 4×4 or null, places it.
bool Builder::BuildPrimitive(const tinygltf::Primitive& p, int rigidJoint, const float* rigid,
                             ModelPrimitive& out, const std::string& where) {
    // Mode -1, left unset, counts as triangles. Any other mode succeeds with `out` untouched, so
    // the caller has to cope with a primitive that gained no vertices.
    if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) return true;  // lines and points are not drawn
    const bool skinned = rigidJoint < 0;
    PrimitiveArrays a;
    if (!ReadArrays(p, skinned, a, where)) return false;
    const std::size_t count = a.count;
    const auto& positions = a.positions;
    const auto& normals = a.normals;
    const auto& colors = a.colors;
    const auto& weights = a.weights;
    const auto& joints = a.joints;
    auto& indices = a.indices;
    const int colorWidth = a.colorWidth;
    const JointMatrix place = rigid ? JointMatrix::FromColumns(rigid) : JointMatrix{};
    out.vertices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        SkinnedVertex& v = out.vertices[i];
        v.position = {-positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
        if (!normals.empty())
            v.normal = Vector3{-normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]}.Normalized();
        if (!skinned) {
            // The vertex has already been mirrored at this point, so `rigid` has to be a mirrored
            // matrix too, as GlobalMatrix produces.
            v.position = place.MultiplyPoint(v.position);
            v.normal = place.MultiplyVector(v.normal).Normalized();
            v.joints = {static_cast<std::uint8_t>(rigidJoint), 0, 0, 0};
        }
        if (!Finite(v.position) || !Finite(v.normal))
            return Fail(where + ": a vertex lies out of range or is not a finite point");
        if (!colors.empty()) {
            const float* c = colors.data() + i * static_cast<std::size_t>(colorWidth);
            v.color = {Byte(c[0]), Byte(c[1]), Byte(c[2]), colorWidth == 4 ? Byte(c[3]) : std::uint8_t{255}};
        }
        if (!skinned) continue;
        float sum = 0.0f;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::uint32_t joint = joints[i * 4 + k];
            const float w = std::max(weights[i * 4 + k], 0.0f);
            // The joint number is tested only where the weight is positive. Unused slots may hold
            // any number, and they are stored as joint 0 without touching the map.
            if (w > 0.0f && joint >= skinJointMap_.size())
                return Fail(where + ": a vertex leans on joint " + std::to_string(joint) +
                            ", which the skin lacks");
            v.joints[k] = static_cast<std::uint8_t>(w > 0.0f ? skinJointMap_[joint] : 0);
            v.weights[k] = w;
            sum += w;
        }
        if (sum > 0.0f) {
            // Scales the weights to add up to 1: 0.5 and 0.25 have the sum 0.75 and become about
            // 0.667 and 0.333.
            for (float& w : v.weights) w /= sum;
        } else {
            v.weights = {1.0f, 0.0f, 0.0f, 0.0f};  // weightless: held by the first joint
        }
    }
    // Mirroring turned the triangles inside out: wind them back.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    out.indices = std::move(indices);
    // Has to follow the rewinding and the move, since it reads out.indices, and the placing of the
    // vertices, so the normals come out in their final space.
    if (normals.empty()) FaceNormals(out);
    const int last = static_cast<int>(asset_.materials_.size()) - 1;  // the default material
    // With four materials `last` is 3: 0 to 2 are kept, while -1, 3 and anything above fall back
    // to 3.
    out.material = p.material >= 0 && p.material < last ? p.material : last;
    return true;
}

}  // namespace qm::gltf
