// Helmets, on the head joint. Open helmets sit a little back so the face
// shows; the closed ones cover it and show only a slit.

#include <cmath>

#include "Pieces.h"
#include "platform/math/Mathf.h"

namespace qm::tools {
namespace {

// A slit is not a hole but a thin box in this dark paint, set just proud of the shell. It takes
// the Cloth finish, so it stays non-metallic while the metal round it grows shinier with rarity.
constexpr Rgb kSlit{24, 22, 28};
constexpr Rgb kGoldTrim{222, 184, 92};

// The hood is split over three joints because a shape moves rigidly with its one joint. The neck
// ring (y 1.48 to 1.58) and the chest ring (1.42 to 1.50) overlap by 0.02 at rest, so no gap shows
// between them.
void WoolHood(MeshBuilder& b) {
    b.Use(Head, {128, 112, 96}, Finish::Cloth)
        .Sphere(At({0.0f, 1.71f, -0.045f}, {0.29f, 0.33f, 0.29f}), 8, 4, -0.3f);
    // With no Use before it, the cone keeps the hood's joint and colour. The -60 degrees about x
    // tip its +y end backwards.
    b.Cylinder(At({0.0f, 1.83f, -0.17f}, {0.12f, 0.2f, 0.12f}, {-60.0f, 0.0f, 0.0f}), 6, 0.0f);  // the point
    b.Use(Neck, {118, 102, 88}, Finish::Cloth)
        .Cylinder(At({0.0f, 1.53f, -0.02f}, {0.3f, 0.1f, 0.27f}), 8, 0.8f);
    b.Use(Chest, {118, 102, 88}, Finish::Cloth)
        .Cylinder(At({0.0f, 1.46f, -0.02f}, {0.44f, 0.08f, 0.3f}), 8, 0.75f);
}

void LeatherCap(MeshBuilder& b) {
    b.Use(Head, {120, 78, 44}, Finish::Leather)
        .Sphere(At({0.0f, 1.77f, 0.0f}, {0.265f, 0.2f, 0.265f}), 8, 3, 0.0f);
    // The brim's centre is 0.04 forward of the dome's, so it juts out about 0.09 in front (z 0.22
    // against 0.1325) and less than 0.01 behind.
    b.Use(Head, {100, 64, 36}, Finish::Leather)
        .Cylinder(At({0.0f, 1.775f, 0.04f}, {0.33f, 0.025f, 0.36f}), 8);
}

void IronSkullcap(MeshBuilder& b) {
    b.Use(Head, {140, 140, 148}, Finish::Metal)
        .Sphere(At({0.0f, 1.75f, 0.0f}, {0.275f, 0.27f, 0.275f}), 8, 3, 0.0f);
    b.Cylinder(At({0.0f, 1.755f, 0.0f}, {0.285f, 0.035f, 0.285f}), 8);
    b.Sphere(At({0.0f, 1.885f, 0.0f}, Vector3::one() * 0.06f), 6, 3);
}

void NasalHelm(MeshBuilder& b) {
    b.Use(Head, {150, 150, 160}, Finish::Metal)
        .Cylinder(At({0.0f, 1.84f, -0.01f}, {0.28f, 0.2f, 0.29f}), 8, 0.15f);
    b.Cylinder(At({0.0f, 1.745f, -0.01f}, {0.285f, 0.05f, 0.295f}), 8);
    b.Box(At({0.0f, 1.685f, 0.14f}, {0.035f, 0.13f, 0.025f}));  // nose guard
}

void Bascinet(MeshBuilder& b) {
    b.Use(Head, {165, 165, 175}, Finish::Metal)
        .Sphere(At({0.0f, 1.74f, -0.01f}, {0.28f, 0.3f, 0.29f}), 8, 4, -0.1f);
    b.Cylinder(At({0.0f, 1.92f, -0.04f}, {0.12f, 0.14f, 0.12f}, {-15.0f, 0.0f, 0.0f}), 6, 0.0f);
    // Scale is applied before rotation, so 0.16 is the snout's length: the 90 degrees about x turn
    // it to run along z from 0.09 to 0.25, with the narrow end (a fifth of the width) in front.
    b.Cylinder(At({0.0f, 1.68f, 0.17f}, {0.2f, 0.16f, 0.17f}, {90.0f, 0.0f, 0.0f}), 6, 0.2f);  // snout visor
    b.Use(Head, kSlit, Finish::Cloth);
    for (float s : {-1.0f, 1.0f}) b.Box(At({s * 0.05f, 1.725f, 0.2f}, {0.05f, 0.015f, 0.03f}));
    b.Use(Neck, {130, 132, 140}, Finish::Metal)
        .Cylinder(At({0.0f, 1.54f, 0.0f}, {0.3f, 0.12f, 0.28f}), 8, 0.85f);
}

void Sallet(MeshBuilder& b) {
    b.Use(Head, {176, 180, 190}, Finish::Metal)
        .Sphere(At({0.0f, 1.74f, 0.0f}, {0.29f, 0.3f, 0.31f}), 8, 4, -0.25f);
    b.Box(At({0.0f, 1.62f, -0.2f}, {0.26f, 0.035f, 0.22f}, {28.0f, 0.0f, 0.0f}));  // the long tail
    b.Use(Head, kSlit, Finish::Cloth).Box(At({0.0f, 1.73f, 0.145f}, {0.2f, 0.025f, 0.03f}));
    b.Use(Head, kGoldTrim, Finish::Gold).Box(At({0.0f, 1.885f, -0.03f}, {0.035f, 0.05f, 0.32f}));
}

void GreatHelm(MeshBuilder& b) {
    b.Use(Head, {190, 190, 198}, Finish::Metal)
        .Cylinder(At({0.0f, 1.73f, 0.0f}, {0.31f, 0.36f, 0.32f}), 8, 0.92f);
    b.Use(Head, kSlit, Finish::Cloth);
    for (float s : {-1.0f, 1.0f}) b.Box(At({s * 0.06f, 1.75f, 0.15f}, {0.09f, 0.022f, 0.03f}));
    b.Use(Head, kGoldTrim, Finish::Gold).Box(At({0.0f, 1.67f, 0.153f}, {0.03f, 0.14f, 0.02f}));
    b.Box(At({0.0f, 1.71f, 0.153f}, {0.16f, 0.025f, 0.02f}));
}

void WingedHelm(MeshBuilder& b) {
    b.Use(Head, {186, 186, 196}, Finish::Metal)
        .Sphere(At({0.0f, 1.75f, -0.01f}, {0.28f, 0.27f, 0.29f}), 8, 3, 0.0f);
    b.Use(Head, {214, 190, 120}, Finish::Gold).Cylinder(At({0.0f, 1.755f, -0.01f}, {0.29f, 0.04f, 0.3f}), 8);
    // Mirroring needs s in both the x position and the z angle. For s = 1 the angle of -30 leans
    // the feather towards +x, and for s = -1 it leans towards -x, so both spread outwards.
    for (float s : {-1.0f, 1.0f}) {
        b.Box(At({s * 0.17f, 1.86f, -0.03f}, {0.03f, 0.2f, 0.11f}, {0.0f, 0.0f, -s * 30.0f}));
        b.Box(At({s * 0.23f, 1.95f, -0.06f}, {0.025f, 0.17f, 0.08f}, {0.0f, 0.0f, -s * 48.0f}));
    }
}

void ReedCrown(MeshBuilder& b) {
    b.Use(Head, kGoldTrim, Finish::Gold).Cylinder(At({0.0f, 1.81f, 0.0f}, {0.3f, 0.06f, 0.3f}), 9);
    for (int i = 0; i < 9; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / 9.0f;
        // Nine is odd, so the alternation breaks once round the ring: reeds 8 and 0 are neighbours
        // and both tall.
        const float height = (i % 2) ? 0.16f : 0.24f;
        const Vector3 base{0.14f * std::cos(a), 1.84f + height * 0.5f, 0.14f * std::sin(a)};
        const float lean = 12.0f;
        b.Use(Head, {92, 150, 80}, Finish::Cloth)
            .Box(At(base, {0.03f, height, 0.03f}, {lean * std::sin(a), 0.0f, -lean * std::cos(a)}));
        // The bead follows the leaning tip: 0.14 * 1.15 = 0.161 from the axis, where 12 degrees of
        // lean put a tall reed's tip at about 0.165. Switching finish on each pass adds no
        // primitives, since the builder groups triangles by finish.
        b.Use(Head, {140, 255, 150}, Finish::Glow)
            .Sphere(At({base.x * 1.15f, base.y + height * 0.5f, base.z * 1.15f}, Vector3::one() * 0.05f), 5,
                    2);
    }
}

void StormVisor(MeshBuilder& b) {
    // The half side of turn puts the six corners at 30, 90, 150 degrees and so on, which brings
    // one to the front (90 is +z) instead of a flat face. The glowing bar below must reach past
    // that ridge, which is at z 0.147 at its height.
    b.Use(Head, {80, 110, 200}, Finish::Metal)
        .Cylinder(At({0.0f, 1.73f, 0.0f}, {0.32f, 0.34f, 0.33f}), 6, 0.78f, 0.5f);
    b.Box(At({0.0f, 1.94f, -0.04f}, {0.035f, 0.16f, 0.36f}));  // crest
    b.Cylinder(At({0.0f, 2.05f, -0.16f}, {0.05f, 0.14f, 0.05f}, {-35.0f, 0.0f, 0.0f}), 4, 0.0f);
    b.Use(Head, {222, 184, 92}, Finish::Gold);
    for (float s : {-1.0f, 1.0f})
        b.Box(At({s * 0.18f, 1.82f, 0.0f}, {0.03f, 0.22f, 0.05f}, {0.0f, 0.0f, -s * 22.0f}));
    b.Use(Head, {120, 220, 255}, Finish::Glow).Box(At({0.0f, 1.73f, 0.16f}, {0.25f, 0.05f, 0.03f}));
}

// Each name must equal an item's "equipmentModel" exactly, and it also becomes the file name. The
// colour is what Finish::Glow parts emit, so designs without such parts leave it at {}.
constexpr PieceDesign kHelmets[] = {
    {"Helmet_WoolHood", {}, WoolHood},
    {"Helmet_LeatherCap", {}, LeatherCap},
    {"Helmet_IronSkullcap", {}, IronSkullcap},
    {"Helmet_NasalHelm", {}, NasalHelm},
    {"Helmet_Bascinet", {}, Bascinet},
    {"Helmet_Sallet", {}, Sallet},
    {"Helmet_GreatHelm", {}, GreatHelm},
    {"Helmet_WingedHelm", {}, WingedHelm},
    {"Helmet_ReedCrown", {140, 255, 150}, ReedCrown},
    {"Helmet_StormVisor", {120, 220, 255}, StormVisor},
};

}  // namespace

// The table has static storage, so the span, and pointers to its entries, stay valid for the whole
// run.
std::span<const PieceDesign> HelmetDesigns() { return kHelmets; }

}  // namespace qm::tools
