// Trousers, on the hips and both legs' thigh and shin joints, so each leg
// moves its own half.

#include "Body.h"
#include "Pieces.h"

namespace qm::tools {
namespace {

constexpr Rgb kGold{222, 184, 92};
constexpr Rgb kSteel{172, 174, 182};

// Filled by position in the calls below, top of the limb before its bottom; swapping two radii
// compiles but flares the leg the wrong way.
struct Legs {
    float thighFrom, thighTo;  ///< radii
    float shinFrom, shinTo;
    // A lower value makes a longer leg: the chain pair reaches 0.12, close above the ankle joint
    // at 0.09.
    float shinBottom = 0.2f;  ///< where the shin tubes end, height
};

void Tubes(MeshBuilder& b, Rgb color, Finish finish, const Legs& legs) {
    // -1 is the left leg and +1 the right, as in the rig, where left lies at negative x; 0.11 is
    // the leg joints' own distance from the middle.
    for (float s : {-1.0f, 1.0f}) {
        b.Use(s < 0 ? ThighL : ThighR, color, finish);
        Limb(b, {s * 0.11f, 0.95f, 0.0f}, {s * 0.11f, 0.49f, 0.0f}, legs.thighFrom, legs.thighTo, 6);
        b.Use(s < 0 ? ShinL : ShinR, color, finish);
        // The shin starts at 0.53 while the thigh ends at 0.49, an overlap around the knee joint
        // at 0.5 that keeps the leg closed when it bends.
        Limb(b, {s * 0.11f, 0.53f, 0.0f}, {s * 0.11f, legs.shinBottom, 0.0f}, legs.shinFrom, legs.shinTo, 6);
    }
}

// The box is centred at 0.93, so even the lowest one here, 0.08, reaches 0.97 and covers the
// tubes' tops at 0.95. The builder stays on Hips with this colour and finish for whatever follows.
void Waist(MeshBuilder& b, Rgb color, Finish finish, float height = 0.14f) {
    b.Use(Hips, color, finish).Box(At({0.0f, 0.93f, 0.0f}, {0.37f, height, 0.25f}));
}

// One shape per leg, at height `y` on the thigh (above 0.5) or shin.
template <typename Shape>
void EachLeg(MeshBuilder& b, Rgb color, Finish finish, float y, Shape shape) {
    for (float s : {-1.0f, 1.0f}) {
        // The height only picks the joint and is not passed on, so `shape` must place itself.
        // Exactly 0.5 counts as shin.
        const bool thigh = y > 0.5f;
        b.Use(s < 0 ? (thigh ? ThighL : ShinL) : (thigh ? ThighR : ShinR), color, finish);
        shape(s);
    }
}

void LinenTrousers(MeshBuilder& b) {
    Tubes(b, {200, 190, 160}, Finish::Cloth, {0.105f, 0.09f, 0.085f, 0.078f, 0.22f});
    Waist(b, {186, 176, 146}, Finish::Cloth);
}

void ClothLeggings(MeshBuilder& b) {
    Tubes(b, {90, 100, 120}, Finish::Cloth, {0.094f, 0.073f, 0.069f, 0.055f, 0.18f});
    Waist(b, {76, 86, 104}, Finish::Cloth, 0.1f);
}

void LeatherBreeches(MeshBuilder& b) {
    EachLeg(b, {115, 76, 42}, Finish::Leather, 0.7f, [&](float s) {
        // Spans 0.49 to 0.95, the same stretch as the thigh tube it puffs out.
        b.Sphere(At({s * 0.12f, 0.72f, 0.0f}, {0.25f, 0.46f, 0.24f}), 6, 4);
    });
    Tubes(b, {98, 64, 36}, Finish::Leather, {0.1f, 0.085f, 0.068f, 0.056f, 0.2f});
    for (float y : {0.42f, 0.32f}) {
        EachLeg(b, {70, 48, 28}, Finish::Leather, y, [&](float s) {
            b.Cylinder(At({s * 0.11f, y, 0.0f}, {0.15f, 0.03f, 0.15f}), 6);
        });
    }
    Waist(b, {70, 48, 28}, Finish::Leather, 0.08f);
    // The belt's front face is at z 0.125 and the buckle reaches 0.14, so it stands clear of the
    // leather.
    b.Use(Hips, kSteel, Finish::Metal).Box(At({0.0f, 0.93f, 0.13f}, {0.07f, 0.06f, 0.02f}));
}

void ReinforcedLeggings(MeshBuilder& b) {
    Tubes(b, {95, 70, 50}, Finish::Leather, {0.1f, 0.082f, 0.074f, 0.06f, 0.18f});
    // The plate is centred on the knee at 0.5, but the 0.45 given here ties it to the shin, so it
    // swings with the lower leg.
    EachLeg(b, kSteel, Finish::Metal, 0.45f, [&](float s) {
        b.Box(At({s * 0.11f, 0.5f, 0.075f}, {0.12f, 0.13f, 0.06f}));
    });
    EachLeg(b, {60, 44, 30}, Finish::Leather, 0.75f, [&](float s) {
        b.Cylinder(At({s * 0.11f, 0.75f, 0.0f}, {0.2f, 0.035f, 0.2f}), 6);
    });
    Waist(b, {60, 44, 30}, Finish::Leather, 0.1f);
}

void ChainChausses(MeshBuilder& b) {
    Tubes(b, {150, 152, 158}, Finish::Metal, {0.098f, 0.08f, 0.074f, 0.06f, 0.12f});
    Waist(b, {80, 56, 36}, Finish::Leather, 0.1f);
}

void ScaleTassets(MeshBuilder& b) {
    Tubes(b, {70, 76, 70}, Finish::Cloth, {0.097f, 0.078f, 0.07f, 0.056f, 0.18f});
    Waist(b, {80, 56, 36}, Finish::Leather, 0.1f);
    for (int row = 0; row < 2; ++row) {
        // Rows at 0.84 and 0.72 with plates 0.15 tall overlap by 0.03, and both heights lie on the
        // thigh.
        const float y = 0.84f - 0.12f * static_cast<float>(row);
        EachLeg(b, {120, 140, 120}, Finish::Metal, y, [&](float s) {
            // The tilt takes the sign of the side, so the lower edges flare outward on both legs.
            b.Box(At({s * 0.13f, y, 0.05f}, {0.19f, 0.15f, 0.14f}, {0.0f, 0.0f, s * 6.0f}));
        });
    }
}

void RangerGreaves(MeshBuilder& b) {
    Tubes(b, {60, 100, 60}, Finish::Cloth, {0.097f, 0.078f, 0.07f, 0.056f, 0.2f});
    EachLeg(b, {110, 76, 44}, Finish::Leather, 0.33f, [&](float s) {
        b.Box(At({s * 0.11f, 0.34f, 0.06f}, {0.1f, 0.3f, 0.04f}));
    });
    EachLeg(b, {96, 66, 38}, Finish::Leather, 0.27f, [&](float s) {
        // The cuff widens upward, from 0.16 to 0.2.
        b.Cylinder(At({s * 0.11f, 0.27f, 0.0f}, {0.16f, 0.1f, 0.16f}), 6, 1.25f);
    });
    Waist(b, {90, 62, 36}, Finish::Leather, 0.1f);
    // No Use here: the pouches take their joint, colour and finish from the Waist call just above,
    // so the two must stay in this order.
    for (float s : {-1.0f, 1.0f}) b.Box(At({s * 0.2f, 0.9f, 0.03f}, {0.06f, 0.1f, 0.1f}));  // pouches
}

void PlateGreaves(MeshBuilder& b) {
    const Rgb plate{196, 198, 206};
    Tubes(b, plate, Finish::Metal, {0.102f, 0.087f, 0.079f, 0.063f, 0.14f});
    EachLeg(b, plate, Finish::Metal, 0.45f, [&](float s) {
        b.Sphere(At({s * 0.11f, 0.5f, 0.035f}, Vector3::one() * 0.14f), 6, 3);
    });
    for (float s : {-1.0f, 1.0f}) {
        // EachLeg knows only thighs and shins, so the foot joints are chosen by hand.
        b.Use(s < 0 ? FootL : FootR, plate, Finish::Metal)
            .Box(At({s * 0.11f, 0.1f, 0.08f}, {0.125f, 0.06f, 0.2f}));
    }
    EachLeg(b, kGold, Finish::Gold, 0.45f, [&](float s) {
        // Centred on the kneecap's foremost point, z 0.105, so half of the stud is sunk in and
        // half shows.
        b.Box(At({s * 0.11f, 0.5f, 0.105f}, Vector3::one() * 0.03f));
    });
    Waist(b, plate, Finish::Metal, 0.12f);
}

void WindrunnerLeggings(MeshBuilder& b) {
    Tubes(b, {170, 210, 230}, Finish::Cloth, {0.095f, 0.075f, 0.068f, 0.054f, 0.16f});
    EachLeg(b, {150, 230, 255}, Finish::Glow, 0.3f, [&](float s) {
        b.Box(At({s * 0.17f, 0.32f, -0.05f}, {0.02f, 0.24f, 0.14f}, {20.0f, 0.0f, -s * 18.0f}));
        b.Box(At({s * 0.16f, 0.75f, -0.04f}, {0.02f, 0.14f, 0.1f}, {15.0f, 0.0f, -s * 14.0f}));
    });
    Waist(b, {140, 190, 214}, Finish::Cloth, 0.1f);
}

void MarshstriderGreaves(MeshBuilder& b) {
    const Rgb green{70, 120, 90};
    Tubes(b, green, Finish::Metal, {0.103f, 0.088f, 0.08f, 0.064f, 0.14f});
    EachLeg(b, kGold, Finish::Gold, 0.45f, [&](float s) {
        // Tipped 70 degrees about x, the cone points forward and slightly up, with its base buried
        // in the knee.
        b.Cylinder(At({s * 0.11f, 0.53f, 0.1f}, {0.08f, 0.2f, 0.08f}, {70.0f, 0.0f, 0.0f}), 5, 0.0f);
    });
    Waist(b, green, Finish::Metal, 0.12f);
    // Hung from the hips rather than a thigh, so it stays in the middle while the legs move; the
    // tilt brings its lower edge forward, away from them.
    b.Use(Hips, green, Finish::Metal).Box(At({0.0f, 0.76f, 0.14f}, {0.2f, 0.3f, 0.03f}, {-8.0f, 0.0f, 0.0f}));
    b.Use(Hips, {80, 255, 160}, Finish::Glow).Sphere(At({0.0f, 0.82f, 0.16f}, Vector3::one() * 0.06f), 6, 3);
}

// The middle column is the colour of the piece's Glow shapes and stays black where there are none.
// It repeats the colour written in the build function, so change both together.
constexpr PieceDesign kTrousers[] = {
    {"Pants_LinenTrousers", {}, LinenTrousers},
    {"Pants_ClothLeggings", {}, ClothLeggings},
    {"Pants_LeatherBreeches", {}, LeatherBreeches},
    {"Pants_ReinforcedLeggings", {}, ReinforcedLeggings},
    {"Pants_ChainChausses", {}, ChainChausses},
    {"Pants_ScaleTassets", {}, ScaleTassets},
    {"Pants_RangerGreaves", {}, RangerGreaves},
    {"Pants_PlateGreaves", {}, PlateGreaves},
    {"Pants_WindrunnerLeggings", {150, 230, 255}, WindrunnerLeggings},
    {"Pants_MarshstriderGreaves", {80, 255, 160}, MarshstriderGreaves},
};

}  // namespace

std::span<const PieceDesign> TrouserDesigns() { return kTrousers; }

}  // namespace qm::tools
