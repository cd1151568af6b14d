/*
 * Generates the built-in shapes as indexed triangles with normals and hands them out as shared
 * constant meshes. Each Make function fills a Mesh through Builder, which adds vertices and turns
 * each triangle to face outward. Round shapes describe a profile that AddRevolution sweeps around
 * y, and AddDisc closes the flat ends. PrimitiveMesh builds the whole set on its first call and
 * afterwards only looks shapes up.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Mathf.h"

namespace qm {
namespace {

// Tessellation: enough for smooth silhouettes at fighter size, little enough
// that a hundred fighters stay cheap on a software rasteriser.
constexpr int kSegments = 16;
// Keep this even: MakeCapsule gives each hemisphere half of it.
constexpr int kRings = 10;

class Builder {
public:
    explicit Builder(Mesh& mesh) : mesh_(mesh) {}
    std::uint32_t Vertex(Vector3 p, Vector3 n) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n.Normalized());
        return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    }
    // Adds (a, b, c) turned so that its winding agrees with the outward direction `out`.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 out) {
        const Vector3 pa = mesh_.positions[a], pb = mesh_.positions[b], pc = mesh_.positions[c];
        // A negative dot product means that the winding faces inward; swapping two corners
        // reverses it. Callers can therefore give corners in either order, as long as `out` points
        // to the right side.
        if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), out) < 0.0f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // Splits along the diagonal from a to c, so the corners must run around the edge in order.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vector3 out) {
        Triangle(a, b, c, out);
        Triangle(a, c, d, out);
    }

private:
    Mesh& mesh_;
};

Mesh MakeBox() {
    Mesh mesh;
    Builder b(mesh);
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        const Vector3 v = Vector3::Cross(n, u);
        const Vector3 c = n * 0.5f;
        // Faces do not share corners, so each keeps its own flat normal: 24 vertices and 36
        // indices in all.
        const auto p0 = b.Vertex(c - u * 0.5f - v * 0.5f, n);
        const auto p1 = b.Vertex(c + u * 0.5f - v * 0.5f, n);
        const auto p2 = b.Vertex(c + u * 0.5f + v * 0.5f, n);
        const auto p3 = b.Vertex(c - u * 0.5f + v * 0.5f, n);
        b.Quad(p0, p1, p2, p3, n);
    }
    return mesh;
}

// A surface of revolution around y: `profile` gives (radius, height, normal
// radial part, normal y part) from bottom to top. The poles collapse to one
// ring of coincident points, which costs a few degenerate triangles and keeps
// the code to one loop.
struct ProfilePoint {
    float radius;
    float y;
    float nr;
    float ny;
};

void AddRevolution(Builder& b, Mesh& mesh, const std::vector<ProfilePoint>& profile) {
    // Indices count from the vertices already in the mesh, so a surface can be added after other
    // parts.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    // The seam is stored twice, at angle 0 and at the full turn, which gives 17 columns for 16
    // segments and lets the last segment use a + 1 without wrapping.
    const int columns = kSegments + 1;
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= kSegments; ++s) {
            const float angle = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(kSegments);
            const float cx = std::cos(angle), cz = std::sin(angle);
            b.Vertex({p.radius * cx, p.y, p.radius * cz}, {p.nr * cx, p.ny, p.nr * cz});
        }
    }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < kSegments; ++s) {
            // With base 0, r = 1 and s = 2, the rows start at 17 and 34, so the corners are 19,
            // 20, 36 and 37.
            const auto row0 = base + static_cast<std::uint32_t>(r) * columns;
            const auto row1 = row0 + columns;
            const auto a = row0 + static_cast<std::uint32_t>(s), bb = a + 1;
            const auto c = row1 + static_cast<std::uint32_t>(s), d = c + 1;
            // Outward is the average of the corner normals.
            const Vector3 out = mesh.normals[a] + mesh.normals[bb] + mesh.normals[c] + mesh.normals[d];
            // In a row of radius 0 neighbouring points coincide, so the triangle with its edge on
            // that row has no area and is left out. The other one still closes the tip.
            const bool degenerateBottom = profile[r].radius < 1e-6f;
            const bool degenerateTop = profile[r + 1].radius < 1e-6f;
            if (!degenerateBottom) b.Triangle(a, bb, d, out);
            if (!degenerateTop) b.Triangle(a, d, c, out);
        }
    }
}

void AddDisc(Builder& b, float radius, float y, Vector3 normal) {
    // The disc has its own vertices instead of using the side's rim, so the edge between them is
    // shaded sharp.
    const auto centre = b.Vertex({0.0f, y, 0.0f}, normal);
    std::uint32_t previous = 0;
    for (int s = 0; s <= kSegments; ++s) {
        const float angle = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(kSegments);
        const auto v = b.Vertex({radius * std::cos(angle), y, radius * std::sin(angle)}, normal);
        // The first rim point has no predecessor; 17 rim points give 16 triangles.
        if (s > 0) b.Triangle(centre, previous, v, normal);
        previous = v;
    }
}

Mesh MakeSphere() {
    Mesh mesh;
    Builder b(mesh);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= kRings; ++r) {
        const float phi = Mathf::PI * (static_cast<float>(r) / static_cast<float>(kRings) - 0.5f);
        const float c = std::cos(phi), s = std::sin(phi);
        // Rounding can make the cosine at a pole slightly negative, which would put the radius
        // across the axis.
        profile.push_back({0.5f * std::max(c, 0.0f), 0.5f * s, c, s});
    }
    profile.front().radius = profile.back().radius = 0.0f;
    AddRevolution(b, mesh, profile);
    return mesh;
}

Mesh MakeCapsule() {
    Mesh mesh;
    Builder b(mesh);
    std::vector<ProfilePoint> profile;
    const int half = kRings / 2;
    for (int r = 0; r <= half; ++r) {  // bottom hemisphere, centred at y = -0.5
        const float phi = Mathf::PI * 0.5f * (static_cast<float>(r) / static_cast<float>(half) - 1.0f);
        // The last row here and the first of the top half both have radius 0.5, at y = -0.5 and
        // +0.5. AddRevolution joins them like any other rows, and that band is the straight wall.
        profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    for (int r = 0; r <= half; ++r) {  // top hemisphere, centred at y = +0.5
        const float phi = Mathf::PI * 0.5f * static_cast<float>(r) / static_cast<float>(half);
        profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    profile.front().radius = profile.back().radius = 0.0f;
    AddRevolution(b, mesh, profile);
    return mesh;
}

Mesh MakeCylinder() {
    Mesh mesh;
    Builder b(mesh);
    AddRevolution(b, mesh, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}});
    AddDisc(b, 0.5f, 1.0f, Vector3::up());
    AddDisc(b, 0.5f, -1.0f, Vector3::down());
    return mesh;
}

Mesh MakeCone() {
    Mesh mesh;
    Builder b(mesh);
    // Side normals lean up by the slope: radius 0.5 over height 2.
    const float len = std::sqrt(2.0f * 2.0f + 0.5f * 0.5f);
    // The length is about 2.06, so the normal is about 0.97 outward and 0.24 up. The tip uses the
    // same slope, so each column keeps its own normal there.
    const float nr = 2.0f / len, ny = 0.5f / len;
    AddRevolution(b, mesh, {{0.5f, -1.0f, nr, ny}, {0.0f, 1.0f, nr, ny}});
    AddDisc(b, 0.5f, -1.0f, Vector3::down());
    return mesh;
}

Mesh MakePlane() {
    Mesh mesh;
    Builder b(mesh);
    const Vector3 n = Vector3::up();
    const auto p0 = b.Vertex({-5.0f, 0.0f, -5.0f}, n);
    const auto p1 = b.Vertex({5.0f, 0.0f, -5.0f}, n);
    const auto p2 = b.Vertex({5.0f, 0.0f, 5.0f}, n);
    const auto p3 = b.Vertex({-5.0f, 0.0f, 5.0f}, n);
    // A single quad of 10 by 10 units at y = 0, facing up only.
    b.Quad(p0, p1, p2, p3, n);
    return mesh;
}

}  // namespace

std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return "Box";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cone:
            return "Cone";
        case PrimitiveType::Plane:
            return "Plane";
    }
    // Reached by a value cast from a number that matches no enumerator.
    return "Unknown";
}

// Measures from the mesh's origin, not from its centre: the box gives about 0.87, and a mesh
// without vertices gives 0.
float Mesh::BoundingRadius() const {
    float r = 0.0f;
    for (const Vector3& p : positions) r = std::max(r, p.Magnitude());
    return r;
}

const Mesh& PrimitiveMesh(PrimitiveType type) {
    // The order must follow the enum's values, as `type` is the index, and a new shape needs its
    // place here. The array lives until the program ends, so callers may keep the reference.
    static const std::array<Mesh, kPrimitiveTypeCount> meshes = {MakeBox(),      MakeSphere(), MakeCapsule(),
                                                                 MakeCylinder(), MakeCone(),   MakePlane()};
    return meshes[static_cast<std::size_t>(type)];
}

}  // namespace qm
