/*
 * Reads typed arrays out of the model's raw buffers and works out node matrices in the engine's
 * mirrored space. Floats and Integers both start at Checked, which proves that the whole accessor
 * lies inside its buffer, so their loops read without further bounds tests. The first fault is
 * recorded through Fail and comes back as false or null. GlobalMatrix builds on LocalMatrix and
 * needs parentOf_ to be filled beforehand.
 */
#include <cmath>
#include <cstring>

#include "platform/render/GltfBuilder.h"

namespace qm::gltf {

// Follows accessor to buffer view to buffer, testing each index before using it. On success `data`
// points at the first element inside the model's own buffer, so it lives only as long as gltf_
// does, and `stride` is the distance in bytes between elements. On null, neither may be used.
const tinygltf::Accessor* Builder::Checked(int index, int components, const std::string& what,
                                           const std::uint8_t*& data, std::size_t& stride) {
    if (index < 0 || static_cast<std::size_t>(index) >= gltf_.accessors.size()) {
        Fail(what + ": accessor " + std::to_string(index) + " does not exist");
        return nullptr;
    }
    const tinygltf::Accessor& a = gltf_.accessors[static_cast<std::size_t>(index)];
    const int got = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (got != components) {
        Fail(what + ": accessor " + std::to_string(index) + " has " + std::to_string(got) +
             " components per element, expected " + std::to_string(components));
        return nullptr;
    }
    // The cap on count also bounds what the callers allocate, since they size their output from
    // it.
    if (size <= 0 || a.sparse.isSparse || a.bufferView < 0 ||
        static_cast<std::size_t>(a.bufferView) >= gltf_.bufferViews.size() || a.count > kMaxElements) {
        Fail(what + ": accessor " + std::to_string(index) +
             " is sparse, has no buffer view, an unknown component type or too many elements");
        return nullptr;
    }
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf_.buffers.size()) {
        Fail(what + ": buffer view " + std::to_string(a.bufferView) + " names no buffer");
        return nullptr;
    }
    const std::vector<unsigned char>& buffer = gltf_.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t element = static_cast<std::size_t>(size) * static_cast<std::size_t>(components);
    // A stride of 0 means the elements are tightly packed.
    stride = view.byteStride ? view.byteStride : element;
    const std::size_t viewEnd = view.byteOffset + view.byteLength;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs no padding after it: three 12-byte elements at stride 16 need 16 * 2
    // + 12 = 44 bytes, not 48. Zero elements are split off because count - 1 would wrap around.
    const std::size_t need = a.count == 0 ? 0 : stride * (a.count - 1) + element;
    // The comparisons with byteOffset catch sums that wrapped around. `start > viewEnd` must come
    // before the subtraction, which would otherwise wrap to a huge value and let anything pass.
    if (stride < element || viewEnd < view.byteOffset || viewEnd > buffer.size() || start < view.byteOffset ||
        start > viewEnd || need > viewEnd - start) {
        Fail(what + ": accessor " + std::to_string(index) + " reaches past its buffer");
        return nullptr;
    }
    data = buffer.data() + start;
    return &a;
}

// `out` is resized before the values are read, so after a failure it may be partly filled and must
// be discarded.
bool Builder::Floats(int accessorIndex, int components, std::vector<float>& out, const std::string& what) {
    const std::uint8_t* data = nullptr;
    std::size_t stride = 0;
    const tinygltf::Accessor* a = Checked(accessorIndex, components, what, data, stride);
    if (!a) return false;
    out.resize(a->count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < a->count; ++i) {
        const std::uint8_t* e = data + i * stride;
        for (int c = 0; c < components; ++c) {
            float v = 0.0f;
            switch (a->componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied bytewise because an offset or stride from the file need not be
                    // aligned for a float.
                    std::memcpy(&v, e + c * 4, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // A normalised byte of 51 becomes 51 / 255 = 0.2; without the flag it stays
                    // 51.
                    v = static_cast<float>(e[c]) / (a->normalized ? 255.0f : 1.0f);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s = 0;
                    std::memcpy(&s, e + c * 2, 2);
                    v = static_cast<float>(s) / (a->normalized ? 65535.0f : 1.0f);
                    break;
                }
                default:
                    return Fail(what + ": accessor " + std::to_string(accessorIndex) +
                                " must hold floats, or normalised unsigned bytes or shorts");
            }
            if (!std::isfinite(v))
                return Fail(what + ": accessor " + std::to_string(accessorIndex) + " holds NaN or INF");
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
        }
    }
    return true;
}

// Widens bytes and shorts to 32 bits, so callers handle one type for joints and indices alike.
// Signed and float components are refused.
bool Builder::Integers(int accessorIndex, int components, std::vector<std::uint32_t>& out,
                       const std::string& what) {
    const std::uint8_t* data = nullptr;
    std::size_t stride = 0;
    const tinygltf::Accessor* a = Checked(accessorIndex, components, what, data, stride);
    if (!a) return false;
    out.resize(a->count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < a->count; ++i) {
        const std::uint8_t* e = data + i * stride;
        for (int c = 0; c < components; ++c) {
            std::uint32_t v = 0;
            switch (a->componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = e[c];
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s = 0;
                    std::memcpy(&s, e + c * 2, 2);
                    v = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    std::memcpy(&v, e + c * 4, 4);
                    break;
                default:
                    return Fail(what + ": accessor " + std::to_string(accessorIndex) +
                                " must hold unsigned integers");
            }
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
        }
    }
    return true;
}

// Writes a column-major 4×4, already mirrored. A full matrix takes precedence over separate
// translation, rotation and scale, and whichever of those is absent keeps JointPose's default.
void Builder::LocalMatrix(const tinygltf::Node& node, float* m) const {
    if (node.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        MirrorMatrix(m);
        return;
    }
    JointPose pose;
    if (node.translation.size() == 3) pose.translation = Mirror(node.translation.data());
    if (node.rotation.size() == 4)
        pose.rotation = Quaternion::Normalize(MirrorRotation(node.rotation.data()));
    // Scale is copied unmirrored: negating x on both sides of a diagonal matrix cancels out.
    if (node.scale.size() == 3)
        pose.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                      static_cast<float>(node.scale[2])};
    const JointMatrix j = JointMatrix::FromPose(pose);
    // JointMatrix stores three rows per column, so the bottom row 0 0 0 1 is put back here.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) m[c * 4 + r] = j.m[static_cast<std::size_t>(c * 3 + r)];
        m[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

// Mirrored matrices can be multiplied directly, because the two inner mirrors cancel and the
// product is the mirrored global matrix.
void Builder::GlobalMatrix(int node, float* m) const {
    JointMatrix global;
    // Climbs until a parent of -1, so the parent links must not form a loop.
    for (int n = node; n >= 0; n = parentOf_[static_cast<std::size_t>(n)]) {
        float local[16];
        LocalMatrix(gltf_.nodes[static_cast<std::size_t>(n)], local);
        // Each ancestor goes on the left: for node 5 under root 2 the result is local(2) *
        // local(5), which applies the node's own transform first.
        global = JointMatrix::FromColumns(local) * global;
    }
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) m[c * 4 + r] = global.m[static_cast<std::size_t>(c * 3 + r)];
        m[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

}  // namespace qm::gltf
