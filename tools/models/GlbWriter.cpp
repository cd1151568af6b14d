/*
 * Serialises a ModelFile as binary glTF: a JSON description followed by one block of raw data.
 * WriteGlb drives the work, and its helpers append arrays to the shared Packer, which hands back
 * the accessor indices that the JSON refers to. For rigged models, nodes 0 to kJointCount - 1 are
 * the joints in rig order and the mesh node follows; skin, vertices and clips depend on that
 * numbering. Positions, normals and rotations pass through Mirror on the way out. Packer::Finish
 * comes last, once nothing more is to be added.
 */
#include "GlbWriter.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

namespace qm::tools {
namespace {

using Json = nlohmann::ordered_json;

// Numeric codes that glTF shares with OpenGL. The component type given to Accessor must match the
// element type of the array it packs.
constexpr int kFloat = 5126;
constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// glTF is right-handed with the same up and forward: x is mirrored.
Vector3 Mirror(Vector3 v) { return {-v.x, v.y, v.z}; }
// Mirroring x keeps turns about x and reverses those about y and z, so a yaw of 90 degrees becomes
// -90.
Quaternion Mirror(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }

double D(float f) { return static_cast<double>(f); }

// Holds the two halves of the file, the JSON tree and the binary block, which must grow together
// because the JSON records offsets into the block.
class Packer {
public:
    // Keep a reference to the root itself, not to a member within it: adding a key to an
    // ordered_json object can move its members.
    Json& root() { return root_; }

    // Appends `bytes` as a buffer view of its own and returns its index.
    int View(const void* data, std::size_t size, int target) {
        while (bin_.size() % 4) bin_.push_back('\0');
        // The offset is read after the padding, so each view starts on a multiple of 4, which
        // suits floats and integers alike: a block of 6 bytes is filled to 8 first. A target of 0
        // leaves the field out, as for animation data and matrices.
        Json view = {{"buffer", 0}, {"byteOffset", bin_.size()}, {"byteLength", size}};
        if (target) view["target"] = target;
        bin_.append(static_cast<const char*>(data), size);
        root_["bufferViews"].push_back(view);
        return static_cast<int>(root_["bufferViews"].size()) - 1;
    }

    int Accessor(const void* data, std::size_t size, int target, int componentType, std::size_t count,
                 const char* type, bool normalized = false, Json min = nullptr, Json max = nullptr) {
        // `count` is in elements, not bytes, so `size` must equal it times the element size. View
        // runs inside this expression and adds the buffer view before the accessor that names it.
        // Null bounds are omitted.
        Json accessor = {{"bufferView", View(data, size, target)},
                         {"componentType", componentType},
                         {"count", count},
                         {"type", type}};
        if (normalized) accessor["normalized"] = true;
        if (!min.is_null()) accessor["min"] = min;
        if (!max.is_null()) accessor["max"] = max;
        root_["accessors"].push_back(accessor);
        return static_cast<int>(root_["accessors"].size()) - 1;
    }

    std::string Finish() {
        while (bin_.size() % 4) bin_.push_back('\0');
        // Written after the padding, so the declared length matches the binary chunk.
        root_["buffers"] = Json::array({{{"byteLength", bin_.size()}}});
        std::string json = root_.dump();
        while (json.size() % 4) json.push_back(' ');
        std::string out;
        // Writes the lowest byte first whatever the host's byte order.
        auto word = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
        };
        word(0x46546C67u);  // "glTF"
        word(2);
        // The total covers the 12-byte header and an 8-byte header for each chunk: 100 bytes of
        // JSON and 200 of data give 328.
        word(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin_.size()));
        word(static_cast<std::uint32_t>(json.size()));
        word(0x4E4F534Au);  // "JSON"
        out += json;
        word(static_cast<std::uint32_t>(bin_.size()));
        word(0x004E4942u);  // "BIN"
        out += bin_;
        return out;
    }

private:
    Json root_ = Json::object();
    std::string bin_;
};

void WriteNodes(Json& root, const std::string& meshName) {
    Json nodes = Json::array();
    for (int j = 0; j < kJointCount; ++j) {
        const JointSpec& joint = kRig[static_cast<std::size_t>(j)];
        // Rig positions are in model space, but a node's translation is relative to its parent. As
        // the rest pose has no rotations, plain subtraction is enough.
        const Vector3 local = joint.parent < 0 ? joint.position : joint.position - JointAt(joint.parent);
        const Vector3 t = Mirror(local);
        Json node = {{"name", joint.name}, {"translation", {D(t.x), D(t.y), D(t.z)}}};
        Json children = Json::array();
        for (int c = 0; c < kJointCount; ++c) {
            if (kRig[static_cast<std::size_t>(c)].parent == j) children.push_back(c);
        }
        // glTF does not allow an empty children array, so leaf joints omit it.
        if (!children.empty()) node["children"] = children;
        nodes.push_back(node);
    }
    nodes.push_back({{"name", meshName}, {"mesh", 0}, {"skin", 0}});
    root["nodes"] = nodes;
    // The scene lists joint 0 and the mesh node. The other joints are reached as children, so
    // joint 0 has to be the rig's only root.
    root["scenes"] = Json::array({{{"name", meshName}, {"nodes", {0, kJointCount}}}});
    root["scene"] = 0;
}

void WriteSkin(Packer& packer) {
    std::vector<float> inverseBinds;
    for (int j = 0; j < kJointCount; ++j) {
        // Rest rotations are the identity: the inverse bind only moves back.
        const Vector3 p = Mirror(JointAt(j));
        // Column-major, so the last four numbers are the translation. A joint at mirrored (-0.2,
        // 1.45, 0) gets 0.2, -1.45, 0, which moves its vertices to its own origin.
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p.x, -p.y, -p.z, 1};
        inverseBinds.insert(inverseBinds.end(), m, m + 16);
    }
    const int accessor = packer.Accessor(inverseBinds.data(), inverseBinds.size() * sizeof(float), 0, kFloat,
                                         kJointCount, "MAT4");
    // Skin slot, joint number and node index are all equal, so vertices can store the joint number
    // directly.
    Json joints = Json::array();
    for (int j = 0; j < kJointCount; ++j) joints.push_back(j);
    packer.root()["skins"] = Json::array(
        {{{"name", "Rig"}, {"inverseBindMatrices", accessor}, {"skeleton", 0}, {"joints", joints}}});
}

Json WritePrimitive(Packer& packer, const ModelPrimitive& primitive, bool rigged) {
    // Faces are shaded flat from their own slope (the material says so), so a
    // corner is one vertex for every face that meets there: a quarter of the
    // vertices a normal per face would need. Its normal, for readers that do
    // not shade flat, is the average of those faces'.
    using Key = std::tuple<float, float, float, std::uint8_t, std::uint8_t, std::uint8_t, int>;
    // Corners merge only if position, colour and joint are exactly equal, so an edge between two
    // colours or joints keeps separate vertices.
    std::map<Key, std::uint32_t> seen;
    std::vector<float> positions, normals, weights;
    std::vector<std::uint8_t> colors, joints;
    std::vector<std::uint32_t> indices;
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const BuiltVertex& v : primitive.triangles) {
        const Vector3 p = Mirror(v.position), n = Mirror(v.normal);
        const Key key{p.x, p.y, p.z, v.color.r, v.color.g, v.color.b, v.joint};
        // The size is read before the insertion, so a new corner gets the next free index,
        // matching its place in the arrays below.
        auto [slot, added] = seen.try_emplace(key, static_cast<std::uint32_t>(seen.size()));
        if (added) {
            positions.insert(positions.end(), {p.x, p.y, p.z});
            normals.insert(normals.end(), {0.0f, 0.0f, 0.0f});
            colors.insert(colors.end(), {v.color.r, v.color.g, v.color.b, 255});
            // Each vertex follows one joint at full weight. The joint number is stored in a byte,
            // so it must stay below 256.
            joints.insert(joints.end(), {static_cast<std::uint8_t>(v.joint), 0, 0, 0});
            weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // Fetched anew for each corner, since the insertions above may have moved the array.
        float* sum = normals.data() + std::size_t{slot->second} * 3;
        sum[0] += n.x;
        sum[1] += n.y;
        sum[2] += n.z;
        indices.push_back(slot->second);
    }
    for (std::size_t i = 0; i + 2 < normals.size(); i += 3) {
        // The sum becomes a unit vector: three faces along x, y and z, each added once, give about
        // 0.577 on each axis.
        const Vector3 n = Vector3{normals[i], normals[i + 1], normals[i + 2]}.Normalized();
        normals[i] = n.x;
        normals[i + 1] = n.y;
        normals[i + 2] = n.z;
    }
    // Mirroring turned every triangle inside out: wind them back.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    const std::size_t count = positions.size() / 3;
    Json attributes = {
        {"POSITION",
         packer.Accessor(positions.data(), positions.size() * sizeof(float), kArrayBuffer, kFloat, count,
                         "VEC3", false, {D(lo.x), D(lo.y), D(lo.z)}, {D(hi.x), D(hi.y), D(hi.z)})},
        {"NORMAL", packer.Accessor(normals.data(), normals.size() * sizeof(float), kArrayBuffer, kFloat,
                                   count, "VEC3")},
        {"COLOR_0",
         packer.Accessor(colors.data(), colors.size(), kArrayBuffer, kUnsignedByte, count, "VEC4", true)},
    };
    // Unrigged models have no skin for these attributes to refer to, so they are left out.
    if (rigged) {
        attributes["JOINTS_0"] =
            packer.Accessor(joints.data(), joints.size(), kArrayBuffer, kUnsignedByte, count, "VEC4");
        attributes["WEIGHTS_0"] = packer.Accessor(weights.data(), weights.size() * sizeof(float),
                                                  kArrayBuffer, kFloat, count, "VEC4");
    }
    int indexAccessor = 0;
    // With 65535 vertices the highest index is 65534. One more would need 65535, which glTF
    // reserves in 16-bit indices, so larger meshes switch to 32 bits.
    if (count < 65536) {
        std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
        indexAccessor = packer.Accessor(shorts.data(), shorts.size() * 2, kElementArrayBuffer, kUnsignedShort,
                                        shorts.size(), "SCALAR");
    } else {
        indexAccessor = packer.Accessor(indices.data(), indices.size() * 4, kElementArrayBuffer, kUnsignedInt,
                                        indices.size(), "SCALAR");
    }
    return {{"attributes", attributes},
            {"indices", indexAccessor},
            {"material", primitive.material},
            {"mode", 4}};
}

void WriteClip(Packer& packer, const ClipKeys& clip, Json& animations) {
    const float last = clip.times.empty() ? 0.0f : clip.times.back();
    // All of the clip's samplers share this one time track, so rotations and hips must have as
    // many keys as there are times. The last time serves as the maximum because times rise; the
    // braces make both bounds one-element arrays.
    const int input = packer.Accessor(clip.times.data(), clip.times.size() * sizeof(float), 0, kFloat,
                                      clip.times.size(), "SCALAR", false, {0.0}, {D(last)});
    Json samplers = Json::array(), channels = Json::array();
    for (int j = 0; j < kJointCount; ++j) {
        // Rotations are stored per key, but glTF wants a track per joint, so one joint is gathered
        // across all keys.
        std::vector<float> values;
        for (const auto& key : clip.rotations) {
            const Quaternion q = Mirror(key[static_cast<std::size_t>(j)]);
            values.insert(values.end(), {q.x, q.y, q.z, q.w});
        }
        const int output = packer.Accessor(values.data(), values.size() * sizeof(float), 0, kFloat,
                                           clip.rotations.size(), "VEC4");
        // The channel is added before its sampler, so the current size is the index the sampler is
        // about to take. Swapping the two lines would point each channel one too far.
        channels.push_back({{"sampler", samplers.size()}, {"target", {{"node", j}, {"path", "rotation"}}}});
        samplers.push_back({{"input", input}, {"interpolation", "LINEAR"}, {"output", output}});
    }
    std::vector<float> hips;
    for (const Vector3& h : clip.hips) {
        const Vector3 m = Mirror(h);
        hips.insert(hips.end(), {m.x, m.y, m.z});
    }
    // The hips are the only joint that also moves; node 0 must therefore be the hips.
    const int output =
        packer.Accessor(hips.data(), hips.size() * sizeof(float), 0, kFloat, clip.hips.size(), "VEC3");
    channels.push_back({{"sampler", samplers.size()}, {"target", {{"node", 0}, {"path", "translation"}}}});
    samplers.push_back({{"input", input}, {"interpolation", "LINEAR"}, {"output", output}});
    animations.push_back({{"name", clip.name}, {"channels", channels}, {"samplers", samplers}});
}

}  // namespace

std::string WriteGlb(const ModelFile& model) {
    Packer packer;
    Json& root = packer.root();
    root["asset"] = {{"version", "2.0"}, {"generator", "Quillmarsh tools/models"}};
    root["bufferViews"] = Json::array();
    root["accessors"] = Json::array();
    // Clips address nodes by joint number, so a model with clips has to be rigged.
    if (model.rigged) {
        WriteNodes(root, model.meshName);
        WriteSkin(packer);
    } else {
        root["nodes"] = Json::array({{{"name", model.meshName}, {"mesh", 0}}});
        root["scenes"] = Json::array({{{"name", model.meshName}, {"nodes", {0}}}});
        root["scene"] = 0;
    }
    Json materials = Json::array();
    for (const ModelMaterial& m : model.materials) {
        materials.push_back({{"name", m.name},
                             {"pbrMetallicRoughness",
                              {{"baseColorFactor", {1.0, 1.0, 1.0, 1.0}},
                               {"metallicFactor", D(m.metallic)},
                               {"roughnessFactor", D(m.roughness)}}},
                             {"emissiveFactor", {D(m.emissive[0]), D(m.emissive[1]), D(m.emissive[2])}},
                             {"extras", {{"flatShading", true}}}});
    }
    root["materials"] = materials;
    Json primitives = Json::array();
    for (const ModelPrimitive& p : model.primitives)
        primitives.push_back(WritePrimitive(packer, p, model.rigged));
    root["meshes"] = Json::array({{{"name", model.meshName}, {"primitives", primitives}}});
    // The key is left out when there are no clips, because glTF does not allow an empty animations
    // array.
    if (!model.clips.empty()) {
        Json animations = Json::array();
        for (const ClipKeys& clip : model.clips) WriteClip(packer, clip, animations);
        root["animations"] = animations;
    }
    return packer.Finish();
}

}  // namespace qm::tools
