/*
 * Builds the fighter's mesh from simple solids placed in model space, each bound to one joint, and
 * packs it with materials and clips into a ModelFile. A call to Use sets the joint, colour and
 * finish for the shapes that follow, until the next Use. The builder groups the shapes by finish,
 * and MakeBody then turns each group into one primitive with its own material. Limb is the shared
 * helper for arms, legs and sleeves.
 */
#include "Body.h"

namespace qm::tools {
namespace {

constexpr Rgb kSkin{226, 186, 150};
constexpr Rgb kLinen{205, 196, 178};
constexpr Rgb kBoots{78, 56, 40};
constexpr Rgb kHair{92, 62, 40};
constexpr Rgb kEyes{34, 30, 40};

}  // namespace

// The prism is scaled to the `to` end and its taper widens or narrows the other: radii 0.05 to
// 0.04 give a base 0.08 across and a taper of 1.25. `rTo` must not be zero and the two points must
// differ. Turning from down keeps the rotation small for hanging limbs.
void Limb(MeshBuilder& b, Vector3 from, Vector3 to, float rFrom, float rTo, int sides) {
    const Vector3 axis = to - from;
    const Xf xf{(from + to) * 0.5f,
                Quaternion::FromToRotation(Vector3::down(), axis),
                {2.0f * rTo, axis.Magnitude(), 2.0f * rTo}};
    // The unit prism's top is its +y end, turned here onto `from`.
    b.Cylinder(xf, sides, rFrom / rTo);
}

ModelFile MakeBody() {
    MeshBuilder b;
    b.Use(Hips, kLinen, Finish::Cloth).Box(At({0.0f, 0.92f, 0.0f}, {0.34f, 0.2f, 0.22f}));
    b.Use(Spine, kLinen, Finish::Cloth).Cylinder(At({0.0f, 1.11f, 0.0f}, {0.33f, 0.28f, 0.21f}), 8, 1.1f);
    b.Use(Chest, kLinen, Finish::Cloth).Cylinder(At({0.0f, 1.36f, 0.0f}, {0.4f, 0.26f, 0.25f}), 8, 1.08f);
    b.Use(Neck, kSkin, Finish::Skin).Cylinder(At({0.0f, 1.55f, 0.0f}, {0.1f, 0.12f, 0.1f}), 6);
    b.Use(Head, kSkin, Finish::Skin).Sphere(At({0.0f, 1.7f, 0.0f}, {0.23f, 0.27f, 0.24f}), 8, 5);
    b.Box(At({0.0f, 1.69f, 0.12f}, {0.04f, 0.06f, 0.05f}));  // nose
    b.Use(Head, kEyes, Finish::Skin);
    for (float side : {-1.0f, 1.0f}) b.Box(At({side * 0.05f, 1.73f, 0.11f}, {0.035f, 0.025f, 0.02f}));
    // Slightly larger than the head and set back by 0.012, so the hair covers the skull without
    // covering the face.
    b.Use(Head, kHair, Finish::Cloth)
        .Sphere(At({0.0f, 1.72f, -0.012f}, {0.245f, 0.275f, 0.25f}), 8, 3, 0.15f);

    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const int upper = side == 0 ? UpperArmL : UpperArmR;
        b.Use(upper, kLinen, Finish::Cloth)
            .Sphere(At({s * 0.21f, 1.45f, 0.0f}, Vector3::one() * 0.13f), 6, 3);
        Limb(b, {s * 0.22f, 1.45f, 0.0f}, {s * 0.24f, 1.16f, 0.0f}, 0.06f, 0.05f, 6);
        // Adding 1 and 2 relies on the joint enum listing each arm from shoulder to hand without
        // gaps; the legs below rely on the same. Each lower segment starts 0.02 above the end of
        // the upper one, to hide the joint when it bends.
        b.Use(upper + 1, kSkin, Finish::Skin);
        Limb(b, {s * 0.24f, 1.18f, 0.0f}, {s * 0.25f, 0.95f, 0.0f}, 0.05f, 0.04f, 6);
        b.Use(upper + 2, kSkin, Finish::Skin).Box(At({s * 0.25f, 0.88f, 0.01f}, {0.07f, 0.1f, 0.08f}));

        const int thigh = side == 0 ? ThighL : ThighR;
        b.Use(thigh, kLinen, Finish::Cloth);
        Limb(b, {s * 0.11f, 0.94f, 0.0f}, {s * 0.11f, 0.5f, 0.0f}, 0.085f, 0.065f, 6);
        b.Use(thigh + 1, kLinen, Finish::Cloth);
        Limb(b, {s * 0.11f, 0.52f, 0.0f}, {s * 0.11f, 0.12f, 0.0f}, 0.062f, 0.048f, 6);
        b.Use(thigh + 1, kBoots, Finish::Leather)
            .Cylinder(At({s * 0.11f, 0.17f, 0.0f}, {0.125f, 0.12f, 0.125f}), 6);
        b.Use(thigh + 2, kBoots, Finish::Leather).Box(At({s * 0.11f, 0.055f, 0.05f}, {0.11f, 0.11f, 0.26f}));
    }

    ModelFile model;
    model.meshName = "Body";
    model.materials = {{"Skin", 0.0f, 0.8f, {}}, {"Cloth", 0.0f, 0.95f, {}}, {"Leather", 0.0f, 0.7f, {}}};
    // The numbers index `materials` above, so both lists must keep the same order. Shapes with a
    // finish not listed here would be left out of the model.
    const std::pair<Finish, int> order[] = {{Finish::Skin, 0}, {Finish::Cloth, 1}, {Finish::Leather, 2}};
    for (const auto& [finish, material] : order) {
        const auto found = b.parts().find(finish);
        if (found != b.parts().end()) model.primitives.push_back({material, found->second});
    }
    model.clips = MakeClips();
    return model;
}

}  // namespace qm::tools
