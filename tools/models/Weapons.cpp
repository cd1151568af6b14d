// Weapons, in the right hand. At rest the hand hangs and the weapon points
// forward (+z) from the grip; widths run along x, thickness along y.

#include "Pieces.h"

namespace qm::tools {
namespace {

// The rig's right hand joint is at (0.25, 0.93, 0), so the grip sits 0.05 below it and 0.02 ahead.
// Every weapon is laid out from this point; moving it moves them all.
constexpr Vector3 kGrip{0.25f, 0.88f, 0.02f};
constexpr Rgb kSteel{186, 188, 196};
constexpr Rgb kWood{122, 92, 62};
constexpr Rgb kWrap{70, 48, 32};
constexpr Rgb kGold{222, 184, 92};

// A prism along the weapon from `z0` to `z1` ahead of the grip.
void Along(MeshBuilder& b, float z0, float z1, float width, float thickness, int sides, float topScale = 1.0f,
           Vector3 offset = {}) {
    // A cylinder's length runs along its own y, and the quarter turn about x lays that along +z.
    // That is why the scale reads width, length, thickness, and why `topScale` shapes the far end.
    // From 0.11 to 0.6 the centre is at 0.355 and the length 0.49. z1 must lie beyond z0, and the
    // colour and finish are those of the last Use.
    b.Cylinder({kGrip + offset + Vector3{0.0f, 0.0f, (z0 + z1) * 0.5f},
                Quaternion::Euler(90.0f, 0.0f, 0.0f),
                {width, z1 - z0, thickness}},
               sides, topScale);
}

// A straight two-edged blade with its point.
void Blade(MeshBuilder& b, float z0, float z1, float width, float thickness, float point) {
    // The body narrows to 0.85 of its width and the point begins at that width, so the outline has
    // no step: 0.065 becomes about 0.055 on the short sword.
    Along(b, z0, z1, width, thickness, 4, 0.85f);
    Along(b, z1, z1 + point, width * 0.85f, thickness, 4, 0.0f);
}

// Also makes the wooden hafts. Like Pommel and Guard it calls Use itself, so a build function has
// to set its blade's colour again after any of the three.
void Grip(MeshBuilder& b, float z0, float z1, Rgb color = kWrap) {
    b.Use(HandR, color, Finish::Leather);
    Along(b, z0, z1, 0.04f, 0.04f, 6);
}

// `z` is measured from the grip, so a pommel behind the hand takes a negative one.
void Pommel(MeshBuilder& b, float z, float size, Rgb color = kSteel, Finish finish = Finish::Metal) {
    b.Use(HandR, color, finish).Sphere(At(kGrip + Vector3{0.0f, 0.0f, z}, Vector3::one() * size), 6, 3);
}

void Guard(MeshBuilder& b, float z, float width, Rgb color = kSteel, Finish finish = Finish::Metal) {
    b.Use(HandR, color, finish).Box(At(kGrip + Vector3{0.0f, 0.0f, z}, {width, 0.035f, 0.035f}));
}

void ShortSword(MeshBuilder& b) {
    Grip(b, -0.07f, 0.08f);
    Pommel(b, -0.09f, 0.05f);
    // The guard covers 0.0775 to 0.1125, hiding both the end of the grip at 0.08 and the start of
    // the blade at 0.11.
    Guard(b, 0.095f, 0.17f);
    b.Use(HandR, kSteel, Finish::Metal);
    Blade(b, 0.11f, 0.6f, 0.065f, 0.018f, 0.1f);
}

void HandAxe(MeshBuilder& b) {
    Grip(b, -0.1f, 0.46f, kWood);
    // The head hangs toward -y, so at rest the edge faces the ground; the edge below overlaps it
    // slightly and runs longer along the haft.
    b.Use(HandR, {150, 150, 158}, Finish::Metal)
        .Box(At(kGrip + Vector3{0.0f, -0.08f, 0.4f}, {0.025f, 0.15f, 0.1f}));
    b.Box(At(kGrip + Vector3{0.0f, -0.16f, 0.4f}, {0.018f, 0.04f, 0.16f}));  // the edge
}

void Dagger(MeshBuilder& b) {
    Grip(b, -0.05f, 0.05f);
    Guard(b, 0.06f, 0.12f);
    b.Use(HandR, {200, 200, 210}, Finish::Metal);
    Blade(b, 0.07f, 0.34f, 0.05f, 0.014f, 0.1f);
}

void Mace(MeshBuilder& b) {
    Grip(b, -0.1f, 0.42f, kWood);
    b.Use(HandR, {110, 110, 118}, Finish::Metal)
        .Sphere(At(kGrip + Vector3{0.0f, 0.0f, 0.48f}, Vector3::one() * 0.13f), 6, 4);
    // Two crossed slabs through the ball make four flanges, each standing 0.045 out of it.
    b.Box(At(kGrip + Vector3{0.0f, 0.0f, 0.48f}, {0.22f, 0.03f, 0.12f}));
    b.Box(At(kGrip + Vector3{0.0f, 0.0f, 0.48f}, {0.03f, 0.22f, 0.12f}));
}

void LongSword(MeshBuilder& b) {
    Grip(b, -0.15f, 0.08f);
    Pommel(b, -0.17f, 0.055f);
    Guard(b, 0.095f, 0.26f);
    b.Use(HandR, {200, 202, 210}, Finish::Metal);
    Blade(b, 0.11f, 0.98f, 0.07f, 0.018f, 0.12f);
}

void BeardedAxe(MeshBuilder& b) {
    Grip(b, -0.15f, 0.72f, kWood);
    b.Use(HandR, {120, 120, 128}, Finish::Metal)
        .Box(At(kGrip + Vector3{0.0f, -0.09f, 0.64f}, {0.028f, 0.16f, 0.1f}));
    b.Box(At(kGrip + Vector3{0.0f, -0.2f, 0.58f}, {0.02f, 0.1f, 0.24f}, {-20.0f, 0.0f, 0.0f}));  // the beard
    // A small block on the side of the haft away from the edge.
    b.Box(At(kGrip + Vector3{0.0f, 0.05f, 0.66f}, {0.03f, 0.06f, 0.05f}));
}

void Rapier(MeshBuilder& b) {
    Grip(b, -0.06f, 0.06f);
    Pommel(b, -0.08f, 0.045f, kGold, Finish::Gold);
    b.Use(HandR, kGold, Finish::Gold)
        .Sphere({kGrip + Vector3{0.0f, 0.0f, 0.1f}, Quaternion::Euler(-90.0f, 0.0f, 0.0f),
                 Vector3::one() * 0.14f},
                8, 3, 0.0f);  // the cup, open toward the hand
    b.Use(HandR, {220, 220, 230}, Finish::Metal);
    Blade(b, 0.1f, 1.02f, 0.026f, 0.012f, 0.08f);
}

void WarHammer(MeshBuilder& b) {
    Grip(b, -0.2f, 0.78f, kWood);
    b.Use(HandR, {90, 90, 98}, Finish::Metal)
        .Box(At(kGrip + Vector3{0.0f, 0.0f, 0.74f}, {0.1f, 0.26f, 0.1f}));
    // Left unturned, the cone points up; its base sits at 0.13, exactly on top of the hammer's
    // block.
    b.Cylinder({kGrip + Vector3{0.0f, 0.2f, 0.74f}, Quaternion::identity(), {0.07f, 0.14f, 0.07f}}, 4, 0.0f);
    // The front spike starts at 0.79, the forward face of that block.
    Along(b, 0.79f, 0.92f, 0.06f, 0.06f, 4, 0.0f);
}

void Glaive(MeshBuilder& b) {
    Grip(b, -0.55f, 1.2f, kWood);
    b.Use(HandR, {150, 150, 158}, Finish::Metal);
    // A collar over the joint, since the haft ends at 1.2 and the blade starts at 1.22.
    Along(b, 1.16f, 1.22f, 0.07f, 0.07f, 6);
    Along(b, 1.22f, 1.48f, 0.1f, 0.02f, 4, 0.8f, {0.02f, 0.0f, 0.0f});
    b.Cylinder(
        {kGrip + Vector3{0.05f, 0.0f, 1.58f}, Quaternion::Euler(90.0f, 0.0f, -18.0f), {0.08f, 0.22f, 0.02f}},
        4, 0.0f);
}

void Claymore(MeshBuilder& b) {
    Grip(b, -0.22f, 0.1f);
    Pommel(b, -0.25f, 0.065f);
    Guard(b, 0.115f, 0.42f);
    b.Use(HandR, kSteel, Finish::Metal);
    // The sign mirrors both place and turn, so the two ends of the guard splay outward and forward
    // alike.
    for (float s : {-1.0f, 1.0f})
        b.Box(At(kGrip + Vector3{s * 0.22f, 0.0f, 0.15f}, {0.04f, 0.035f, 0.1f}, {0.0f, s * 20.0f, 0.0f}));
    b.Use(HandR, {210, 212, 220}, Finish::Metal);
    Blade(b, 0.13f, 1.28f, 0.1f, 0.022f, 0.16f);
}

void Bloodreaver(MeshBuilder& b) {
    Grip(b, -0.15f, 0.3f, {50, 24, 24});
    Guard(b, 0.31f, 0.2f, {90, 26, 26});
    b.Use(HandR, {150, 30, 30}, Finish::Metal);
    Along(b, 0.33f, 0.92f, 0.17f, 0.025f, 4, 0.7f);
    // Starts at 0.12, the width the body has tapered to (0.17 * 0.7 = 0.119).
    Along(b, 0.92f, 1.04f, 0.12f, 0.025f, 4, 0.0f);
    for (int i = 0; i < 5; ++i) {  // saw teeth down one edge
        // Teeth stand at 0.42, 0.52 and so on to 0.82, within the body's length of 0.33 to 0.92.
        const float z = 0.42f + 0.1f * static_cast<float>(i);
        b.Cylinder(
            {kGrip + Vector3{0.09f, 0.0f, z}, Quaternion::Euler(0.0f, 0.0f, -70.0f), {0.05f, 0.08f, 0.02f}},
            4, 0.0f);
    }
    b.Use(HandR, {255, 40, 40}, Finish::Glow);
    // Thicker than the blade, 0.03 against 0.025, so the glowing strip breaks through both faces.
    Along(b, 0.4f, 0.85f, 0.02f, 0.03f, 4);
}

void Fangblade(MeshBuilder& b) {
    Grip(b, -0.07f, 0.07f, {40, 34, 30});
    Guard(b, 0.08f, 0.16f, kGold, Finish::Gold);
    b.Use(HandR, {230, 230, 200}, Finish::Metal);
    // Three lengths, each bent further out: a fang's curve.
    const float bends[3] = {0.0f, 14.0f, 30.0f};
    // The running joint: each length starts here and moves it on to its own far end.
    Vector3 at = kGrip + Vector3{0.0f, 0.0f, 0.09f};
    for (int i = 0; i < 3; ++i) {
        // The angles are measured from straight ahead, not added up. The joints lie at x 0, 0,
        // 0.048 and 0.148 from the grip, with the tip about 0.66 ahead of it.
        const Quaternion turn = Quaternion::Euler(0.0f, bends[i], 0.0f);
        const Vector3 step = turn * Vector3{0.0f, 0.0f, 0.2f};
        // Centred half a step on; the cylinder is first laid along +z and then bent. Only the last
        // length closes to a point.
        b.Cylinder({at + step * 0.5f,
                    turn * Quaternion::Euler(90.0f, 0.0f, 0.0f),
                    {0.075f - 0.012f * static_cast<float>(i), 0.2f, 0.02f}},
                   4, i == 2 ? 0.0f : 0.9f);
        at = at + step;
    }
    b.Use(HandR, {250, 230, 120}, Finish::Glow)
        .Sphere(At(kGrip + Vector3{0.0f, 0.0f, 0.08f}, Vector3::one() * 0.05f), 6, 3);
}

void ThunderMaul(MeshBuilder& b) {
    b.Use(HandR, {60, 66, 90}, Finish::Metal);
    // Grip would give the haft a leather finish, so this metal one is drawn directly.
    Along(b, -0.22f, 0.72f, 0.045f, 0.045f, 6);
    // A quarter turn about z lays the drum across the haft, 0.44 long and 0.26 thick.
    b.Use(HandR, {80, 110, 200}, Finish::Metal)
        .Cylinder(
            {kGrip + Vector3{0.0f, 0.0f, 0.8f}, Quaternion::Euler(0.0f, 0.0f, 90.0f), {0.26f, 0.44f, 0.26f}},
            8);
    b.Use(HandR, {120, 200, 255}, Finish::Glow);
    // Bands of 0.29 around the 0.26 drum stand 0.015 clear, enough to be seen.
    for (float x : {-0.12f, 0.12f})
        b.Cylinder(
            {kGrip + Vector3{x, 0.0f, 0.8f}, Quaternion::Euler(0.0f, 0.0f, 90.0f), {0.29f, 0.04f, 0.29f}}, 8);
    Along(b, 0.93f, 1.1f, 0.06f, 0.06f, 4, 0.0f);
}

void MarshKingsBlade(MeshBuilder& b) {
    Grip(b, -0.15f, 0.08f, {40, 60, 44});
    Pommel(b, -0.17f, 0.06f, {90, 255, 170}, Finish::Glow);
    Guard(b, 0.095f, 0.3f, kGold, Finish::Gold);
    b.Use(HandR, kGold, Finish::Gold);
    for (float s : {-1.0f, 1.0f})
        b.Cylinder({kGrip + Vector3{s * 0.16f, 0.0f, 0.13f},
                    Quaternion::Euler(90.0f, 0.0f, 0.0f),
                    {0.05f, 0.1f, 0.04f}},
                   4, 0.0f);
    b.Use(HandR, {230, 220, 180}, Finish::Metal);
    Blade(b, 0.11f, 1.12f, 0.085f, 0.02f, 0.14f);
    b.Use(HandR, {90, 255, 170}, Finish::Glow);
    // As on the red blade, the strip is thicker than the steel (0.026 against 0.02) so that it
    // shows on both sides.
    Along(b, 0.15f, 1.0f, 0.02f, 0.026f, 4);
}

// The colour is that of the weapon's Glow shapes, written again by hand, and black for those that
// have none.
constexpr PieceDesign kWeapons[] = {
    {"Weapon_ShortSword", {}, ShortSword},
    {"Weapon_HandAxe", {}, HandAxe},
    {"Weapon_Dagger", {}, Dagger},
    {"Weapon_Mace", {}, Mace},
    {"Weapon_LongSword", {}, LongSword},
    {"Weapon_BeardedAxe", {}, BeardedAxe},
    {"Weapon_Rapier", {}, Rapier},
    {"Weapon_WarHammer", {}, WarHammer},
    {"Weapon_Glaive", {}, Glaive},
    {"Weapon_Claymore", {}, Claymore},
    {"Weapon_Bloodreaver", {255, 40, 40}, Bloodreaver},
    {"Weapon_Fangblade", {250, 230, 120}, Fangblade},
    {"Weapon_ThunderMaul", {120, 200, 255}, ThunderMaul},
    {"Weapon_MarshKingsBlade", {90, 255, 170}, MarshKingsBlade},
};

}  // namespace

std::span<const PieceDesign> WeaponDesigns() { return kWeapons; }

}  // namespace qm::tools
