/*
 * Builds the arena's props out of boxes, cylinders and spheres and turns them into model files. A
 * caller takes a design from the table behind PropDesigns and hands it to MakeProp, which runs the
 * design's build function on a fresh MeshBuilder and then makes a material and a primitive from
 * each part the builder holds. The build functions share the builder's current colour and finish:
 * what Use sets holds for the shapes that follow until the next Use. Scattered props draw from a
 * seeded sequence, so they come out the same on every run.
 */
#include "Props.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace qm::tools {
namespace {

// Wood and stone use the matte finishes; names below say what they are.
constexpr Finish kWood = Finish::Leather;
// Borrowed for its material slot: PropMaterial gives Skin the name "Stone" and Leather the name
// "Wood", so these aliases and that switch have to change together.
constexpr Finish kStone = Finish::Skin;
constexpr Finish kCloth = Finish::Cloth;
constexpr Finish kIron = Finish::Metal;
constexpr Finish kFire = Finish::Glow;

constexpr Rgb kPlank{148, 106, 64}, kDarkWood{98, 68, 40}, kIronPaint{62, 60, 58}, kEmber{255, 118, 36},
    kFlame{255, 184, 72}, kFlameCore{255, 232, 150}, kGold{214, 170, 70};

// A little fixed sequence for the scatter of reeds and stones.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    // Each call moves the sequence on, so adding, dropping or reordering a draw changes everything
    // drawn after it.
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value from 0 up to but not including 1, and 24 bits fit
        // a float exactly: a state of 0x80000000 gives 0.5.
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    std::uint32_t state_;
};

void Crate(MeshBuilder& b) {
    // h serves both as half the width and as the height of the centre, which puts the crate's
    // underside at y = 0.
    const float s = 0.9f, h = s * 0.5f, t = 0.09f;
    // The boards measure 0.86 against the frame's 0.9, so the frame stands 0.02 proud on every
    // side.
    b.Use(0, kPlank, kWood).Box(At({0.0f, h, 0.0f}, {s - 0.04f, s - 0.04f, s - 0.04f}));
    b.Use(0, kDarkWood, kWood);
    // The frame: four posts and the rims top and bottom, a little proud of the boards.
    for (float x : {-1.0f, 1.0f}) {
        // Pulling the centre in by half a post, to 0.405, keeps the outer faces flush at 0.45.
        for (float z : {-1.0f, 1.0f}) b.Box(At({x * (h - t * 0.5f), h, z * (h - t * 0.5f)}, {t, s, t}));
    }
    for (float y : {t * 0.5f, s - t * 0.5f}) {
        for (float z : {-1.0f, 1.0f}) b.Box(At({0.0f, y, z * (h - t * 0.5f)}, {s, t, t}));
        for (float x : {-1.0f, 1.0f}) b.Box(At({x * (h - t * 0.5f), y, 0.0f}, {t, t, s}));
    }
    // A brace across the front and the back.
    for (float z : {-1.0f, 1.0f})
        b.Box(At({0.0f, h, z * (h - 0.01f)}, {s * 1.25f, t * 0.8f, 0.05f}, {0, 0, 45}));
}

void Barrel(MeshBuilder& b) {
    b.Use(0, {132, 92, 56}, kWood);
    // Two tapered halves meet at y = 0.4: the lower widens from 0.56 to about 0.64, and the upper
    // starts at 0.64 and narrows back, which makes the belly.
    b.Cylinder(At({0.0f, 0.2f, 0.0f}, {0.56f, 0.4f, 0.56f}), 10, 1.15f);
    b.Cylinder(At({0.0f, 0.6f, 0.0f}, {0.64f, 0.4f, 0.64f}), 10, 1.0f / 1.15f);
    b.Use(0, kIronPaint, kIron);
    for (float y : {0.12f, 0.4f, 0.72f}) b.Cylinder(At({0.0f, y, 0.0f}, {0.62f, 0.05f, 0.62f}), 10);
}

// `at` is the foot of the fire. The main cone starts 0.05 * size below it, so no gap shows over
// the fuel: the brazier's runs from y 0.925 to 1.425. The builder is left on the fire finish, so a
// shape added after this call needs its own Use.
void Flames(MeshBuilder& b, Vector3 at, float size) {
    b.Use(0, kFlame, kFire)
        .Cylinder(At(at + Vector3{0.0f, size * 0.45f, 0.0f}, {size * 0.5f, size, size * 0.5f}), 6, 0.0f);
    b.Use(0, kFlameCore, kFire)
        .Cylinder(At(at + Vector3{0.04f * size, size * 0.4f, 0.0f}, {size * 0.3f, size * 0.7f, size * 0.3f}),
                  5, 0.0f, 0.5f);
    b.Use(0, kFlame, kFire)
        .Cylinder(At(at + Vector3{-0.1f * size, size * 0.3f, 0.08f * size},
                     {size * 0.28f, size * 0.55f, size * 0.28f}, {0, 0, 18}),
                  5, 0.0f);
}

void Brazier(MeshBuilder& b) {
    b.Use(0, kIronPaint, kIron);
    for (int leg = 0; leg < 3; ++leg) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(leg) / 3.0f;
        // This is the middle of the leg, not its lower end.
        const Vector3 foot{0.32f * std::cos(a), 0.36f, 0.32f * std::sin(a)};
        // Negated because a positive yaw turns +x toward -z; this way the leg's own x axis points
        // out from the centre.
        const float yaw = -a * Mathf::Rad2Deg;
        // The lean is applied first and the yaw second, so the three legs tilt alike toward the
        // centre. The lower end lands about 0.41 out at floor height, the upper about 0.23 out.
        b.Box(Xf{foot,
                 Quaternion::Euler(0.0f, yaw, 0.0f) * Quaternion::Euler(0.0f, 0.0f, 14.0f),
                 {0.06f, 0.74f, 0.06f}});
    }
    b.Cylinder(At({0.0f, 0.8f, 0.0f}, {0.5f, 0.2f, 0.5f}), 8, 1.5f);
    b.Cylinder(At({0.0f, 0.92f, 0.0f}, {0.78f, 0.05f, 0.78f}), 8);
    b.Use(0, kEmber, kFire).Sphere(At({0.0f, 0.9f, 0.0f}, {0.62f, 0.22f, 0.62f}), 8, 2, 0.0f);
    Flames(b, {0.0f, 0.95f, 0.0f}, 0.5f);
}

void Torch(MeshBuilder& b) {
    // Mounted where it meets the wall (the origin); the wall is behind, at -z.
    b.Use(0, kIronPaint, kIron).Box(At({0.0f, 0.0f, 0.03f}, {0.12f, 0.22f, 0.06f}));
    b.Box(At({0.0f, 0.02f, 0.13f}, {0.05f, 0.05f, 0.2f}));
    b.Cylinder(At({0.0f, 0.06f, 0.22f}, {0.11f, 0.05f, 0.11f}), 6);
    // Twelve degrees about x tips the top away from the wall; the wrap and the flame below are
    // placed further along that same slant.
    b.Use(0, kDarkWood, kWood).Cylinder(At({0.0f, 0.14f, 0.24f}, {0.06f, 0.5f, 0.06f}, {12, 0, 0}), 6);
    b.Use(0, {60, 44, 30}, kCloth).Cylinder(At({0.0f, 0.4f, 0.3f}, {0.1f, 0.12f, 0.1f}, {12, 0, 0}), 6, 1.2f);
    Flames(b, {0.0f, 0.45f, 0.31f}, 0.3f);
}

void Banner(MeshBuilder& b, Rgb cloth, Rgb trim) {
    // Hung from a rod at the origin, against the wall behind it (-z).
    b.Use(0, kDarkWood, kWood).Cylinder(At({0.0f, 0.0f, 0.08f}, {0.06f, 1.3f, 0.06f}, {0, 0, 90}), 6);
    b.Use(0, kGold, kIron);
    for (float x : {-0.68f, 0.68f}) b.Sphere(At({x, 0.0f, 0.08f}, {0.1f, 0.1f, 0.1f}), 6, 3);
    b.Box(At({0.0f, 0.04f, 0.03f}, {0.08f, 0.12f, 0.06f}));
    b.Use(0, cloth, kCloth).Box(At({0.0f, -0.8f, 0.08f}, {1.0f, 1.5f, 0.04f}));
    // A swallowtail: two points below the square.
    for (float x : {-0.25f, 0.25f})
        b.Cylinder(At({x, -1.67f, 0.08f}, {0.5f, 0.26f, 0.04f}, {180, 0, 0}), 4, 0.0f, 0.5f);
    b.Use(0, trim, kCloth);
    // Trim and emblem reach z 0.115, in front of the cloth's face at 0.1, so the surfaces never
    // share a plane and flicker.
    b.Box(At({0.0f, -0.12f, 0.105f}, {1.0f, 0.1f, 0.02f}));
    for (float x : {-0.46f, 0.46f}) b.Box(At({x, -0.8f, 0.105f}, {0.06f, 1.5f, 0.02f}));
    // The emblem: a heron's diamond.
    b.Use(0, kGold, kCloth).Box(At({0.0f, -0.75f, 0.105f}, {0.34f, 0.34f, 0.02f}, {0, 0, 45}));
    // A smaller diamond in the cloth's colour, a little further forward still, leaves the gold one
    // showing as an outline.
    b.Use(0, cloth, kCloth).Box(At({0.0f, -0.75f, 0.112f}, {0.18f, 0.18f, 0.02f}, {0, 0, 45}));
}

// The table's build pointer takes only a builder, so each colouring needs a function of its own.
void BannerCrimson(MeshBuilder& b) { Banner(b, {150, 36, 32}, {226, 190, 96}); }
void BannerTeal(MeshBuilder& b) { Banner(b, {30, 96, 100}, {214, 196, 140}); }

void Reeds(MeshBuilder& b) {
    Scatter dice(7u);
    const Rgb greens[] = {{96, 122, 52}, {124, 136, 60}, {150, 140, 72}, {84, 104, 46}};
    for (int i = 0; i < 16; ++i) {
        // The square root spreads the reeds evenly over the disc; a plain draw would crowd them at
        // the centre. A draw of 0.25 gives r = 0.275, half the radius.
        const float a = dice.Range(0.0f, 2.0f * Mathf::PI), r = 0.55f * std::sqrt(dice.Next());
        const float height = dice.Range(1.1f, 2.1f);
        const Vector3 foot{r * std::cos(a), 0.0f, r * std::sin(a)};
        // Braces evaluate their draws left to right, which keeps the sequence the same on every
        // compiler.
        const Vector3 lean{dice.Range(-9.0f, 9.0f), 0.0f, dice.Range(-9.0f, 9.0f)};
        const Quaternion turn = Quaternion::Euler(lean);
        // The centre is set half a height along the leaned stem, so the reed pivots at its root
        // and the foot stays on the ground.
        b.Use(0, greens[i % 4], kCloth)
            .Cylinder(Xf{foot + turn * Vector3{0.0f, height * 0.5f, 0.0f}, turn, {0.06f, height, 0.06f}}, 4,
                      0.0f, dice.Next());
        if (i % 3 == 0) {  // a cattail's brown head, below its tip
            b.Use(0, {92, 58, 34}, kCloth)
                .Cylinder(Xf{foot + turn * Vector3{0.0f, height * 0.78f, 0.0f}, turn, {0.09f, 0.24f, 0.09f}},
                          6);
        }
    }
    // A few flat blades bent outward at the foot.
    for (int i = 0; i < 6; ++i) {
        // Six blades 60 degrees apart, each pushed on by up to 0.6 radians so the ring looks
        // uneven.
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / 6.0f + dice.Range(0.0f, 0.6f);
        b.Use(0, greens[(i + 1) % 4], kCloth)
            .Box(
                Xf{{0.3f * std::cos(a), 0.32f, 0.3f * std::sin(a)},
                   Quaternion::Euler(0.0f, -a * Mathf::Rad2Deg, 0.0f) * Quaternion::Euler(0.0f, 0.0f, -30.0f),
                   {0.03f, 0.7f, 0.1f}});
    }
}

void Stones(MeshBuilder& b, std::uint32_t seed, int count) {
    Scatter dice(seed);
    const Rgb greys[] = {{118, 114, 104}, {100, 98, 92}, {132, 124, 108}};
    for (int i = 0; i < count; ++i) {
        // The first stone is full size at the centre and the rest are smaller and lie around it.
        // `count` must be at least 1, or the moss would have no stone beneath it.
        const float size = i == 0 ? 1.0f : dice.Range(0.35f, 0.7f);
        const float a = dice.Range(0.0f, 2.0f * Mathf::PI), r = i == 0 ? 0.0f : dice.Range(0.45f, 0.75f);
        const Vector3 at{r * std::cos(a), size * 0.22f, r * std::sin(a)};
        const Vector3 euler{dice.Range(-12.0f, 12.0f), dice.Range(0.0f, 360.0f), dice.Range(-12.0f, 12.0f)};
        b.Use(0, greys[i % 3], kStone)
            .Sphere(At(at, {size * dice.Range(0.9f, 1.3f), size * 0.7f, size}, euler), 6, 3, -0.4f);
    }
    // Moss on the big one's crown.
    b.Use(0, {82, 98, 48}, kStone).Sphere(At({0.05f, 0.5f, 0.0f}, {0.62f, 0.12f, 0.58f}), 6, 2, 0.0f);
}

void Rocks(MeshBuilder& b) { Stones(b, 3u, 4); }
void Boulder(MeshBuilder& b) { Stones(b, 11u, 2); }

// Keep the 9 in step with the list: one entry too many does not compile, and one too few leaves a
// null build pointer at the end.
constexpr std::array<PropDesign, 9> kDesigns = {{
    {"Crate", Crate},
    {"Barrel", Barrel},
    {"Brazier", Brazier},
    {"Torch", Torch},
    {"BannerCrimson", BannerCrimson},
    {"BannerTeal", BannerTeal},
    {"Reeds", Reeds},
    {"Rocks", Rocks},
    {"Boulder", Boulder},
}};

ModelMaterial PropMaterial(Finish finish) {
    switch (finish) {
        case Finish::Skin:
            return {"Stone", 0.0f, 0.95f, {}};
        case Finish::Cloth:
            return {"Cloth", 0.0f, 0.95f, {}};
        case Finish::Leather:
            return {"Wood", 0.0f, 0.85f, {}};
        case Finish::Metal:
            return {"Iron", 0.5f, 0.6f, {}};
        case Finish::Gold:
            return {"Gold", 0.9f, 0.4f, {}};
        case Finish::Glow:
            break;
    }
    // Glow ends up here rather than in its case, so the function returns a value on every path.
    return {"Fire", 0.0f, 1.0f, {1.0f, 0.55f, 0.18f}};
}

}  // namespace

std::span<const PropDesign> PropDesigns() { return kDesigns; }

ModelFile MakeProp(const PropDesign& design) {
    MeshBuilder b;
    design.build(b);
    ModelFile model;
    model.meshName = std::string(design.name);
    model.rigged = false;
    for (const auto& [finish, triangles] : b.parts()) {
        model.materials.push_back(PropMaterial(finish));
        // The material was pushed just before, so its index is the size less one and each
        // primitive points at its own.
        model.primitives.push_back({static_cast<int>(model.materials.size()) - 1, triangles});
    }
    return model;
}

}  // namespace qm::tools
