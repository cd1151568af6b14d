/*
 * Parses a .glb held in memory with tinygltf and turns its nodes, first skin, animations,
 * materials and meshes into a ModelAsset. Read checks the size, installs callbacks that refuse
 * outside files and skip images, then hands the parsed model to Builder::Build, which runs its
 * stages in a fixed order. The table of node parents comes first, the skeleton stage then fills
 * the node-to-joint table, and the clip and mesh stages look joints up in it. Animation keys are
 * mirrored in x to match the mirrored matrices. A stage that returns false ends the build, and
 * Read gives nullptr.
 */
#include "platform/render/GltfReader.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GltfBuilder.h"

namespace qm {
namespace gltf {
namespace {

// Buffers live in the file: every outside read is refused. Files are said to
// exist so that the refusal comes from the read, which says why.
bool NoFile(const std::string&, void*) { return true; }
std::string SamePath(const std::string& path, void*) { return path; }
// Appends to the error instead of replacing it, so text the loader has already gathered is kept.
// Returning false is what makes the load of an outside buffer fail.
bool NoRead(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
    if (error) *error += "the model refers to the file '" + path + "'; buffers must be inside the .glb";
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Textures are not drawn; images are skipped without decoding.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // True tells the loader that the image was handled; false would make it refuse a model merely
    // for having textures.
    return true;
}

// Splits a column-major matrix into a pose. Elements 12 to 14 are the translation, the length of
// each axis column is the scale, and the rotation is rebuilt from the z and y columns. Columns
// (2,0,0), (0,1,0) and (0,0,3) give the scale (2,1,3) and no turn.
JointPose PoseOf(const float* m) {
    JointPose pose;
    pose.translation = {m[12], m[13], m[14]};
    const Vector3 x{m[0], m[1], m[2]}, y{m[4], m[5], m[6]}, z{m[8], m[9], m[10]};
    pose.scale = {x.Magnitude(), y.Magnitude(), z.Magnitude()};
    pose.rotation = Quaternion::LookRotation(z, y);
    return pose;
}

}  // namespace

// Checks the node tree before the stages run, because they walk parentOf_ without testing it
// again. The && chain stops at the first stage that fails. BuildClips needs the skeleton and
// jointOfNode_ from BuildSkeleton, and BuildMeshes needs jointOfNode_ and skin_, so the skeleton
// must come first.
bool Builder::Build() {
    parentOf_.assign(gltf_.nodes.size(), -1);
    for (std::size_t n = 0; n < gltf_.nodes.size(); ++n) {
        for (int child : gltf_.nodes[n].children) {
            // A parent that is already set means the child was listed before, by another node or
            // twice by this one. The self test stands apart because parentOf_ may still be -1 when
            // a node lists itself.
            if (child < 0 || static_cast<std::size_t>(child) >= gltf_.nodes.size() ||
                parentOf_[static_cast<std::size_t>(child)] >= 0 || static_cast<std::size_t>(child) == n)
                return Fail("node " + std::to_string(n) +
                            " has a child that does not exist or has two parents");
            parentOf_[static_cast<std::size_t>(child)] = static_cast<int>(n);
        }
    }
    // A cycle would leave every node of it with a parent: walk up from each.
    for (std::size_t n = 0; n < gltf_.nodes.size(); ++n) {
        // A walk without a loop passes fewer parents than there are nodes, so a longer one proves
        // a loop. With two nodes that are each other's parent, the third step exceeds 2 and the
        // build fails. Later walks up the tree rely on this to end.
        std::size_t steps = 0;
        for (int p = parentOf_[n]; p >= 0; p = parentOf_[static_cast<std::size_t>(p)]) {
            if (++steps > gltf_.nodes.size()) return Fail("the nodes' children form a loop");
        }
    }
    return BuildSkeleton() && BuildClips() && BuildMaterials() && BuildMeshes();
}

// Skin joint indices ordered by depth below the root: every parent before its children.
std::vector<std::size_t> Builder::ParentsFirst(const std::vector<int>& joints) const {
    // Depth counts all nodes above, joints or not. That still puts a parent joint before its
    // descendants, since an ancestor always has the smaller depth.
    const auto depth = [&](int node) {
        int d = 0;
        for (int p = parentOf_[static_cast<std::size_t>(node)]; p >= 0;
             p = parentOf_[static_cast<std::size_t>(p)])
            ++d;
        return d;
    };
    std::vector<std::size_t> order(joints.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The result holds positions in `joints`, not node numbers: depths of 3 and 1 give the order
    // {1, 0}. The stable sort keeps joints of equal depth in the file's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth(joints[a]) < depth(joints[b]); });
    return order;
}

// Fills in the name, rest pose and bind matrix; the caller sets the parent. `inverseBind` points
// at 16 floats, or is null when the skin has no such matrices, and then the joint keeps its
// default one.
bool Builder::ReadJoint(int node, const float* inverseBind, Skeleton::Joint& joint) {
    const tinygltf::Node& n = gltf_.nodes[static_cast<std::size_t>(node)];
    joint.name = n.name.empty() ? "joint" + std::to_string(node) : n.name;
    float local[16];
    LocalMatrix(n, local);
    joint.rest = PoseOf(local);
    if (inverseBind) {
        float m[16];
        // Works on a copy, since the mirroring changes the matrix in place and the source array is
        // const.
        std::copy_n(inverseBind, 16, m);
        MirrorMatrix(m);
        joint.inverseBind = JointMatrix::FromColumns(m);
    }
    // One sum tests all four parts of the rotation, as a NaN or an infinity in any of them leaves
    // the sum not finite.
    const Quaternion& q = joint.rest.rotation;
    if (!Finite(joint.rest.translation) || !Finite(joint.rest.scale) ||
        !std::isfinite(q.x + q.y + q.z + q.w) || !Finite(joint.inverseBind))
        return Fail("the joint '" + joint.name + "' has a place or bind matrix out of range or not finite");
    return true;
}

bool Builder::BuildSkeleton() {
    auto skeleton = std::make_shared<Skeleton>();
    // Stays -1 for each node that is not a joint. A model without skins keeps it so throughout,
    // which makes BuildClips skip its channels and BuildMeshes fall back to joint 0.
    jointOfNode_.assign(gltf_.nodes.size(), -1);
    if (gltf_.skins.empty()) {  // a prop: one joint everything rides on
        skeleton->joints.push_back({"Root", -1, {}, {}});
        asset_.skeleton_ = skeleton;
        return true;
    }
    skin_ = 0;
    const tinygltf::Skin& skin = gltf_.skins[0];
    if (skin.joints.empty() || skin.joints.size() > kMaxJoints)
        return Fail("skin 0 has " + std::to_string(skin.joints.size()) + " joints; 1 to 255 are drawn");
    // Marks the skin's joints before any is placed, so that the search for a parent below can tell
    // joints from plain nodes. A node named twice is refused because it would get two places in
    // the skeleton while jointOfNode_ holds one.
    std::vector<bool> isJoint(gltf_.nodes.size(), false);
    for (int node : skin.joints) {
        if (node < 0 || static_cast<std::size_t>(node) >= gltf_.nodes.size() ||
            isJoint[static_cast<std::size_t>(node)])
            return Fail("skin 0 names a joint node that does not exist, or one twice");
        isJoint[static_cast<std::size_t>(node)] = true;
    }
    std::vector<float> inverseBinds;
    if (skin.inverseBindMatrices >= 0) {
        if (!Floats(skin.inverseBindMatrices, 16, inverseBinds, "skin 0's inverse bind matrices"))
            return false;
        // The loop below reads 16 floats at i * 16 for each joint, so the count must match
        // exactly.
        if (inverseBinds.size() != skin.joints.size() * 16)
            return Fail("skin 0 has " + std::to_string(inverseBinds.size() / 16) +
                        " inverse bind matrices for " + std::to_string(skin.joints.size()) + " joints");
    }
    const std::vector<std::size_t> order = ParentsFirst(skin.joints);
    skinJointMap_.assign(skin.joints.size(), 0);
    // -2 means that no root joint has been met yet; -1 is a real answer, a root joint whose node
    // has no parent.
    int rootParent = -2;
    for (std::size_t i : order) {
        const int node = skin.joints[i];
        int parentJoint = -1;
        int above = parentOf_[static_cast<std::size_t>(node)];
        // Climbs past nodes that are not joints to the nearest one that is. Its jointOfNode_ entry
        // is already filled, because `order` puts ancestors first.
        while (above >= 0 && !isJoint[static_cast<std::size_t>(above)])
            above = parentOf_[static_cast<std::size_t>(above)];
        if (above >= 0) {
            parentJoint = jointOfNode_[static_cast<std::size_t>(above)];
        } else {
            // Several root joints are allowed if they share one holder, since the skeleton has a
            // single root matrix. Two roots under node 4 pass; one under node 4 and one without a
            // parent do not.
            const int holder = parentOf_[static_cast<std::size_t>(node)];
            if (rootParent != -2 && rootParent != holder)
                return Fail("skin 0's root joints hang from different nodes");
            rootParent = holder;
        }
        Skeleton::Joint joint;
        // Bind matrices follow the skin's own order, so the offset uses i and not the joint's
        // place in the skeleton.
        if (!ReadJoint(node, inverseBinds.empty() ? nullptr : inverseBinds.data() + i * 16, joint))
            return false;
        joint.parent = parentJoint;
        jointOfNode_[static_cast<std::size_t>(node)] = static_cast<int>(skeleton->joints.size());
        // Vertices number joints by their place in skin.joints, while the skeleton is sorted by
        // depth, so the map translates. For the order {1, 0} it becomes {1, 0}: skin joint 0 is
        // skeleton joint 1.
        skinJointMap_[i] = static_cast<int>(skeleton->joints.size());
        skeleton->joints.push_back(std::move(joint));
    }
    // Pieces find their joints by name: a name must say which joint.
    for (std::size_t j = 0; j < skeleton->joints.size(); ++j) {
        // Find gives one index for a name, so of two joints that share it at least one fails this
        // test. A nameless node 3 becomes 'joint3' and can clash with a joint really called that.
        if (skeleton->Find(skeleton->joints[j].name) != static_cast<int>(j))
            return Fail("two joints are named '" + skeleton->joints[j].name + "'");
    }
    // Joints are placed relative to their parents, so what the nodes above the root joints add is
    // kept once, in the skeleton's root matrix.
    if (rootParent >= 0) {
        float m[16];
        GlobalMatrix(rootParent, m);
        skeleton->root = JointMatrix::FromColumns(m);
        if (!Finite(skeleton->root)) return Fail("the nodes above the skeleton place it out of range");
    }
    asset_.skeleton_ = skeleton;
    return true;
}

// Gathers each animation's joint channels, mirrors their keys and lets AnimationClip::Bake make
// the clip against the finished skeleton. A bad sampler, path or key array fails the whole model,
// while channels for other nodes and for morph weights are passed over.
bool Builder::BuildClips() {
    auto clips = std::make_shared<ClipSet>();
    for (std::size_t a = 0; a < gltf_.animations.size(); ++a) {
        const tinygltf::Animation& animation = gltf_.animations[a];
        const std::string where = "animation '" + animation.name + "'";
        std::vector<AnimationClip::Channel> channels;
        for (const tinygltf::AnimationChannel& c : animation.channels) {
            const int node = c.target_node;
            if (node < 0 || static_cast<std::size_t>(node) >= gltf_.nodes.size() ||
                jointOfNode_[static_cast<std::size_t>(node)] < 0 || c.target_path == "weights")
                continue;  // what is not a joint does not move a fighter
            if (c.sampler < 0 || static_cast<std::size_t>(c.sampler) >= animation.samplers.size())
                return Fail(where + ": a channel names a sampler that does not exist");
            const tinygltf::AnimationSampler& s = animation.samplers[static_cast<std::size_t>(c.sampler)];
            AnimationClip::Channel channel;
            channel.joint = jointOfNode_[static_cast<std::size_t>(node)];
            const bool rotation = c.target_path == "rotation";
            if (rotation)
                channel.path = AnimationClip::Path::Rotation;
            else if (c.target_path == "translation")
                channel.path = AnimationClip::Path::Translation;
            else if (c.target_path == "scale")
                channel.path = AnimationClip::Path::Scale;
            else
                return Fail(where + ": a channel animates '" + c.target_path + "'");
            // Other names, LINEAR among them, leave the channel's default interpolation in place.
            if (s.interpolation == "STEP")
                channel.interpolation = AnimationClip::Interpolation::Step;
            else if (s.interpolation == "CUBICSPLINE")
                channel.interpolation = AnimationClip::Interpolation::CubicSpline;
            if (!Floats(s.input, 1, channel.times, where + " key times")) return false;
            if (!Floats(s.output, rotation ? 4 : 3, channel.values, where + " key values")) return false;
            const std::size_t width = rotation ? 4 : 3;
            // Mirrors x: a rotation (x, y, z, w) becomes (x, -y, -z, w), a translation (1, 2, 3)
            // becomes (-1, 2, 3), and a scale has no side to change. Cubic spline tangents lie in
            // the same array at the same width and need the same signs, so they are turned along
            // with the values.
            for (std::size_t v = 0; v + width <= channel.values.size(); v += width) {
                float* value = channel.values.data() + v;
                if (channel.path == AnimationClip::Path::Scale) continue;
                if (rotation) {
                    value[1] = -value[1];
                    value[2] = -value[2];
                } else {
                    value[0] = -value[0];
                }
            }
            channels.push_back(std::move(channel));
        }
        std::string fault;
        auto clip = AnimationClip::Bake(animation.name, *asset_.skeleton_, channels, fault);
        if (!clip) return Fail(where + ": " + fault);
        clips->Add(std::move(clip));
    }
    asset_.clips_ = clips;
    return true;
}

bool Builder::BuildMaterials() {
    for (const tinygltf::Material& m : gltf_.materials) {
        ModelMaterial material;
        material.name = m.name;
        // Brings a factor into 0 to 1: 1.7 becomes 1, and NaN or infinity becomes 0, because clamp
        // would let a NaN through.
        const auto unit = [](double v) {
            return std::isfinite(v) ? std::clamp(static_cast<float>(v), 0.0f, 1.0f) : 0.0f;
        };
        const auto& base = m.pbrMetallicRoughness.baseColorFactor;
        if (base.size() == 4)
            material.baseColor = {unit(base[0]), unit(base[1]), unit(base[2]), unit(base[3])};
        material.metallic = unit(m.pbrMetallicRoughness.metallicFactor);
        material.roughness = unit(m.pbrMetallicRoughness.roughnessFactor);
        if (m.emissiveFactor.size() == 3)
            material.emissive = {unit(m.emissiveFactor[0]), unit(m.emissiveFactor[1]),
                                 unit(m.emissiveFactor[2]), 1.0f};
        material.doubleSided = m.doubleSided;
        // The order of the tests matters: each one makes sure of what the next reads, and
        // Get<bool> is reached only for a real boolean.
        material.flatShading = m.extras.IsObject() && m.extras.Has("flatShading") &&
                               m.extras.Get("flatShading").IsBool() &&
                               m.extras.Get("flatShading").Get<bool>();
        asset_.materials_.push_back(std::move(material));
    }
    // Comes after the file's own materials so that their indices stay as the file has them. Its
    // index is therefore gltf_.materials.size(), and the list is never empty.
    asset_.materials_.push_back({"default", Color::white(), 0.0f, 1.0f, Color::black(), false, false});
    return true;
}

// Makes one ModelMesh for each node that has a mesh, so a mesh shared by two nodes is built twice,
// each time with that node's joint and place.
bool Builder::BuildMeshes() {
    for (std::size_t n = 0; n < gltf_.nodes.size(); ++n) {
        const tinygltf::Node& node = gltf_.nodes[n];
        if (node.mesh < 0) continue;
        if (static_cast<std::size_t>(node.mesh) >= gltf_.meshes.size())
            return Fail("node " + std::to_string(n) + " names a mesh that does not exist");
        const tinygltf::Mesh& mesh = gltf_.meshes[static_cast<std::size_t>(node.mesh)];
        ModelMesh out;
        out.name = !node.name.empty() ? node.name : mesh.name;
        const std::string where = "mesh '" + out.name + "'";
        int rigidJoint = -1;
        float rigid[16];
        if (node.skin >= 0) {
            if (node.skin != skin_)
                return Fail(where + " uses skin " + std::to_string(node.skin) + "; one skin per model");
        } else {
            // Rides on the nearest joint above it, placed as the file sets it at rest.
            int above = parentOf_[n];
            while (above >= 0 && jointOfNode_[static_cast<std::size_t>(above)] < 0)
                above = parentOf_[static_cast<std::size_t>(above)];
            // Without a joint above, a model that has a skin is refused, while a prop rides on
            // joint 0, its lone Root.
            if (above < 0 && skin_ >= 0) return Fail(where + " has no skin and hangs from no joint");
            rigidJoint = above >= 0 ? jointOfNode_[static_cast<std::size_t>(above)] : 0;
            GlobalMatrix(static_cast<int>(n), rigid);
        }
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            ModelPrimitive primitive;
            // `rigid` is filled only for meshes without a skin, so a skinned one passes null in
            // its place.
            if (!BuildPrimitive(mesh.primitives[p], rigidJoint, rigidJoint >= 0 ? rigid : nullptr, primitive,
                                where + ", primitive " + std::to_string(p)))
                return false;
            if (primitive.indices.empty()) continue;
            // The radius is measured from the origin over the vertices of all primitives kept;
            // those without indices do not count.
            for (const SkinnedVertex& v : primitive.vertices)
                out.radius = std::max(out.radius, v.position.Magnitude());
            out.primitives.push_back(std::move(primitive));
        }
        asset_.meshes_.push_back(std::move(out));
    }
    return true;
}

}  // namespace gltf

std::shared_ptr<ModelAsset> GltfReader::Read(std::string_view bytes, std::string_view source,
                                             std::string& error) {
    // The loader takes the length as an unsigned int. A larger size would wrap in the cast below,
    // so that 4294967396 bytes would be read as 100.
    if (bytes.size() < 20 || bytes.size() > 0xFFFFFFFFu) {
        error = "it is too short or too long for a .glb";
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    // Both the file callbacks and the image loader must be set before the load, which calls them
    // while it parses.
    loader.SetFsCallbacks({&gltf::NoFile, &gltf::SamePath, &gltf::NoRead, &gltf::NoWrite, nullptr});
    loader.SetImageLoader(&gltf::SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn,
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()), "")) {
        error = "it is not a glTF 2.0 binary: " + (err.empty() ? std::string("tinygltf refused it") : err);
        return nullptr;
    }
    auto asset = std::make_shared<ModelAsset>();
    asset->source_ = std::string(source);
    // The builder writes straight into the asset and the caller's error text. When it fails, the
    // half-filled asset is dropped with its last shared_ptr.
    gltf::Builder builder(model, *asset, error);
    if (!builder.Build()) return nullptr;
    return asset;
}

}  // namespace qm
