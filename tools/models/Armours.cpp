// Armours, over the chest and belly joints, with whatever the shoulders and
// hem carry on the arms and hips.

#include <cmath>

#include "Body.h"
#include "Pieces.h"

namespace qm::tools {
namespace {

// This sets colour alone. The finish is named separately in each Use, so gold parts have to pair
// kGold with Finish::Gold by hand.
constexpr Rgb kGold{222, 184, 92};
constexpr Rgb kSteel{172, 174, 182};

// The torso shell: chest and belly, `grow` wider than the bare body.
void Shell(MeshBuilder& b, Rgb color, Finish finish, float grow = 1.0f) {
    // The chest prism spans y 1.215 to 1.505 and the belly prism 0.96 to 1.24, so they overlap by
    // 0.025 and cover the seam as the spine bends. `grow` scales width and depth but not height:
    // at 1.05 the chest is 0.483 wide at its base and about 0.512 at its top, through the 1.06
    // taper.
    b.Use(Chest, color, finish)
        .Cylinder(At({0.0f, 1.36f, 0.0f}, {0.46f * grow, 0.29f, 0.3f * grow}), 8, 1.06f);
    b.Use(Spine, color, finish)
        .Cylinder(At({0.0f, 1.1f, 0.0f}, {0.4f * grow, 0.28f, 0.27f * grow}), 8, 1.12f);
}

// `length` is the drop in y from the shoulder at 1.47, so 0.14 ends the sleeve at 1.33. The radii
// stay above the bare arm's 0.06 and 0.05, which keeps the skin and shirt from showing through. On
// return the builder is still set to the right arm, so a caller must call Use again before adding
// torso parts.
void Sleeves(MeshBuilder& b, Rgb color, Finish finish, float length) {
    for (float s : {-1.0f, 1.0f}) {
        b.Use(s < 0 ? UpperArmL : UpperArmR, color, finish);
        Limb(b, {s * 0.22f, 1.47f, 0.0f}, {s * 0.23f, 1.47f - length, 0.0f}, 0.085f, 0.075f, 6);
    }
}

// The caps are bound to the upper arms, not the chest, so they swing with the arms. The tilt
// changes sign with `s`, which makes the outer edge dip on both sides.
void Pauldrons(MeshBuilder& b, Rgb color, Finish finish, Vector3 size, float height = 1.47f) {
    for (float s : {-1.0f, 1.0f}) {
        b.Use(s < 0 ? UpperArmL : UpperArmR, color, finish)
            .Sphere(At({s * 0.25f, height, 0.0f}, size, {0.0f, 0.0f, -s * 12.0f}), 8, 3, -0.15f);
    }
}

// The skirt hangs from the hips and must have `bottom` below 0.98. Its top tucks 0.02 under the
// lower edge of the shell.
void Hem(MeshBuilder& b, Rgb color, Finish finish, float bottom, float flare) {
    const float top = 0.98f;
    // `flare` widens the lower edge, and the 1 / flare taper cancels it at the top, so the waist
    // stays 0.42 wide. With bottom 0.76 and flare 1.05 the prism is centred at 0.87, 0.22 tall and
    // 0.441 wide at the hem.
    b.Use(Hips, color, finish)
        .Cylinder(At({0.0f, (top + bottom) * 0.5f, 0.0f}, {0.42f * flare, top - bottom, 0.29f * flare}), 8,
                  1.0f / flare);
}

void PaddedJacket(MeshBuilder& b) {
    Shell(b, {170, 150, 120}, Finish::Cloth);
    b.Use(Chest, {140, 122, 96}, Finish::Cloth);
    // The quilting bars reach from z 0.145 to 0.165, so they straddle the front of an ungrown
    // shell. A larger `grow` would need them moved forward.
    for (float y : {1.26f, 1.36f, 1.46f}) b.Box(At({0.0f, y, 0.155f}, {0.36f, 0.018f, 0.02f}));
    Sleeves(b, {170, 150, 120}, Finish::Cloth, 0.14f);
    // Sleeves left the builder on the right arm, so the collar has to select the chest again.
    b.Use(Chest, {150, 132, 104}, Finish::Cloth).Cylinder(At({0.0f, 1.51f, 0.0f}, {0.28f, 0.05f, 0.23f}), 8);
}

void LeatherVest(MeshBuilder& b) {
    Shell(b, {125, 82, 46}, Finish::Leather, 0.97f);
    b.Use(Chest, {205, 196, 178}, Finish::Cloth).Box(At({0.0f, 1.34f, 0.148f}, {0.07f, 0.32f, 0.02f}));
    b.Use(Spine, {80, 52, 30}, Finish::Leather).Cylinder(At({0.0f, 0.99f, 0.0f}, {0.39f, 0.06f, 0.27f}), 8);
}

void StuddedLeather(MeshBuilder& b) {
    Shell(b, {105, 70, 40}, Finish::Leather);
    b.Use(Chest, kSteel, Finish::Metal);
    // The studs form a grid of three rows by four columns, centred on x = 0: x runs from -0.12 to
    // 0.12 and y from 1.26 to 1.44.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            b.Box(At(
                {-0.12f + 0.08f * static_cast<float>(col), 1.26f + 0.09f * static_cast<float>(row), 0.155f},
                Vector3::one() * 0.03f));
    Pauldrons(b, {95, 62, 36}, Finish::Leather, {0.17f, 0.12f, 0.17f});
}

void ChainShirt(MeshBuilder& b) {
    Shell(b, {150, 152, 158}, Finish::Metal);
    Hem(b, {150, 152, 158}, Finish::Metal, 0.76f, 1.05f);
    Sleeves(b, {150, 152, 158}, Finish::Metal, 0.2f);
    b.Use(Chest, {118, 120, 126}, Finish::Metal);
    for (float y : {1.22f, 1.32f, 1.42f}) b.Box(At({0.0f, y, 0.156f}, {0.38f, 0.012f, 0.02f}));
}

void ScaleMail(MeshBuilder& b) {
    const Rgb scale{120, 140, 120};
    for (int row = 0; row < 5; ++row) {  // rows overlapping downward: a stepped outline
        // Rows are 0.1 apart but 0.12 tall, so neighbours overlap by 0.02. The 0.86 taper makes
        // each top narrower than its base: row 0 ends 0.47 wide, over a row 1 that starts at about
        // 0.394, which leaves the visible step.
        const float y = 1.47f - 0.1f * static_cast<float>(row);
        // The upper three rows follow the chest and the lower two the belly, so the coat bends at
        // the waist as Shell does.
        b.Use(row < 3 ? Chest : Spine, scale, Finish::Metal)
            .Cylinder(At({0.0f, y, 0.0f}, {0.47f - 0.012f * static_cast<float>(row), 0.12f, 0.31f}), 8,
                      0.86f);
    }
    for (int row = 0; row < 2; ++row) {
        b.Use(Hips, {104, 124, 104}, Finish::Metal)
            .Cylinder(At({0.0f, 0.93f - 0.1f * static_cast<float>(row), 0.0f}, {0.44f, 0.12f, 0.3f}), 8,
                      0.86f);
    }
    Pauldrons(b, scale, Finish::Metal, {0.18f, 0.13f, 0.19f});
}

void Brigandine(MeshBuilder& b) {
    Shell(b, {110, 40, 40}, Finish::Cloth, 1.03f);
    b.Use(Chest, kGold, Finish::Gold);
    // Four rows of five rivets, set at z 0.16 because this shell is grown by 1.03 and its front
    // lies further out.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            b.Box(
                At({-0.14f + 0.07f * static_cast<float>(col), 1.2f + 0.085f * static_cast<float>(row), 0.16f},
                   Vector3::one() * 0.022f));
    Pauldrons(b, kSteel, Finish::Metal, {0.22f, 0.18f, 0.22f});
    b.Use(Spine, {70, 30, 26}, Finish::Leather).Cylinder(At({0.0f, 0.99f, 0.0f}, {0.42f, 0.06f, 0.29f}), 8);
    b.Use(Spine, kGold, Finish::Gold).Box(At({0.0f, 0.99f, 0.15f}, {0.07f, 0.06f, 0.03f}));
}

void SplintMail(MeshBuilder& b) {
    Shell(b, {70, 50, 36}, Finish::Leather);
    b.Use(Chest, {160, 160, 168}, Finish::Metal);
    for (int i = 0; i < 7; ++i) {
        // Seven strips run from -0.6 to 0.6. The last sits at x 0.136, z 0.128, on an ellipse just
        // outside the shell, and is yawed by 34.4 degrees (57.2958 turns radians into degrees) so
        // that it faces outward.
        const float a = -0.6f + 0.2f * static_cast<float>(i);  // around the front, radians
        b.Box(At({0.24f * std::sin(a), 1.3f, 0.155f * std::cos(a)}, {0.04f, 0.44f, 0.03f},
                 {0.0f, a * 57.2958f, 0.0f}));
    }
    // Two caps at different heights read as overlapping plates, the lower one darker.
    Pauldrons(b, {160, 160, 168}, Finish::Metal, {0.21f, 0.11f, 0.21f}, 1.5f);
    Pauldrons(b, {140, 140, 148}, Finish::Metal, {0.21f, 0.1f, 0.21f}, 1.42f);
}

void PlateCuirass(MeshBuilder& b) {
    const Rgb plate{196, 198, 206};
    Shell(b, plate, Finish::Metal, 1.05f);
    // A four-sided prism half sunk into the breastplate, so only its front shows, as a ridge. The
    // gorget below reuses this Use.
    b.Use(Chest, plate, Finish::Metal).Cylinder(At({0.0f, 1.36f, 0.16f}, {0.06f, 0.3f, 0.06f}), 4, 1.0f);
    b.Cylinder(At({0.0f, 1.53f, 0.0f}, {0.31f, 0.07f, 0.27f}), 8);  // gorget
    Pauldrons(b, plate, Finish::Metal, {0.25f, 0.22f, 0.25f});
    b.Use(Spine, plate, Finish::Metal).Cylinder(At({0.0f, 0.95f, 0.0f}, {0.45f, 0.14f, 0.31f}), 8, 0.9f);
    b.Use(Spine, kGold, Finish::Gold).Cylinder(At({0.0f, 1.03f, 0.0f}, {0.44f, 0.025f, 0.305f}), 8);
}

void MarshwardenPlate(MeshBuilder& b) {
    const Rgb green{70, 120, 90};
    Shell(b, green, Finish::Metal, 1.06f);
    // Built here rather than through Pauldrons, whose tilt is fixed at 12 degrees; these dip by
    // 25.
    for (float s : {-1.0f, 1.0f}) {  // leaf pauldrons
        b.Use(s < 0 ? UpperArmL : UpperArmR, green, Finish::Metal)
            .Sphere(At({s * 0.29f, 1.5f, 0.0f}, {0.32f, 0.1f, 0.24f}, {0.0f, 0.0f, -s * 25.0f}), 8, 3);
    }
    b.Use(Chest, green, Finish::Metal).Cylinder(At({0.0f, 1.56f, -0.01f}, {0.34f, 0.13f, 0.3f}), 8, 1.25f);
    b.Use(Chest, kGold, Finish::Gold).Cylinder(At({0.0f, 1.22f, 0.0f}, {0.49f, 0.03f, 0.33f}), 8);
    b.Use(Chest, {80, 255, 160}, Finish::Glow).Sphere(At({0.0f, 1.38f, 0.17f}, Vector3::one() * 0.08f), 6, 3);
    Hem(b, green, Finish::Metal, 0.8f, 1.08f);
}

void DrakescaleHauberk(MeshBuilder& b) {
    const Rgb scale{150, 40, 30};
    for (int row = 0; row < 5; ++row) {
        const float y = 1.47f - 0.1f * static_cast<float>(row);
        b.Use(row < 3 ? Chest : Spine, scale, Finish::Metal)
            .Cylinder(At({0.0f, y, 0.0f}, {0.48f, 0.12f, 0.32f}), 8, 0.85f);
    }
    // Each row is wider and deeper than the one above, 0.44, 0.47 and then 0.5 across, so the
    // skirt spreads as it falls.
    for (int row = 0; row < 3; ++row) {  // the coat falls to the knees
        b.Use(Hips, {128, 34, 26}, Finish::Metal)
            .Cylinder(
                At({0.0f, 0.93f - 0.11f * static_cast<float>(row), 0.0f},
                   {0.44f + 0.03f * static_cast<float>(row), 0.13f, 0.31f + 0.02f * static_cast<float>(row)}),
                8, 0.88f);
    }
    for (float s : {-1.0f, 1.0f}) {
        for (int spike = 0; spike < 3; ++spike) {
            // Gives -0.06, 0 and 0.06: three spikes from back to front. The zero taper brings each
            // to a point, and the tilt leans the points outward.
            const float along = static_cast<float>(spike) * 0.06f - 0.06f;
            b.Use(s < 0 ? UpperArmL : UpperArmR, {230, 210, 170}, Finish::Gold)
                .Cylinder(At({s * 0.27f, 1.56f, along}, {0.07f, 0.22f, 0.07f}, {0.0f, 0.0f, -s * 32.0f}), 5,
                          0.0f);
        }
    }
    Pauldrons(b, scale, Finish::Metal, {0.2f, 0.14f, 0.2f});
    b.Use(Chest, {255, 120, 40}, Finish::Glow);
    // The opposite tilts bring the two slashes together towards the neck: the right one runs from
    // x 0.101 at its foot to 0.059 at its top.
    for (float s : {-1.0f, 1.0f})
        b.Box(At({s * 0.08f, 1.34f, 0.165f}, {0.025f, 0.2f, 0.02f}, {0.0f, 0.0f, s * 12.0f}));
}

// The middle field repeats the colour of the piece's Finish::Glow parts and is left empty where
// there are none, so change the two together.
constexpr PieceDesign kArmours[] = {
    {"Armor_PaddedJacket", {}, PaddedJacket},
    {"Armor_LeatherVest", {}, LeatherVest},
    {"Armor_StuddedLeather", {}, StuddedLeather},
    {"Armor_ChainShirt", {}, ChainShirt},
    {"Armor_ScaleMail", {}, ScaleMail},
    {"Armor_Brigandine", {}, Brigandine},
    {"Armor_SplintMail", {}, SplintMail},
    {"Armor_PlateCuirass", {}, PlateCuirass},
    {"Armor_MarshwardenPlate", {80, 255, 160}, MarshwardenPlate},
    {"Armor_DrakescaleHauberk", {255, 120, 40}, DrakescaleHauberk},
};

}  // namespace

// The span views a static table, so it stays valid for the whole run and the caller owns nothing.
std::span<const PieceDesign> ArmourDesigns() { return kArmours; }

}  // namespace qm::tools
