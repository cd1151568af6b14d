/*
 * Turns placed unit shapes into loose triangles, grouped by finish. Use sets the joint, colour and
 * finish, and each shape that follows stamps them on its vertices. Box, Cylinder and Sphere
 * compute corner points, pass them through the Xf, and hand faces to Quad and Triangle with a
 * point inside the solid. Triangle alone decides the winding from that point, so the shapes may
 * list corners in either direction, but each solid has to be convex.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace qm::tools {

// The settings last until the next Use. The shape methods return nothing, so a chain ends at its
// first shape.
MeshBuilder& MeshBuilder::Use(int joint, Rgb color, Finish finish) {
    joint_ = joint;
    color_ = color;
    finish_ = finish;
    return *this;
}

std::size_t MeshBuilder::triangleCount() const {
    std::size_t n = 0;
    for (const auto& [finish, vertices] : parts_) n += vertices.size() / 3;
    return n;
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // The cross product is twice the triangle's area, so this drops areas below about 5e-8. It has
    // to come before Normalize, as a collapsed triangle has no direction.
    if (n.SqrMagnitude() < 1e-14f) return;  // collapsed at a pole or a cone's tip
    const Vector3 centre = (a + b + c) * (1.0f / 3.0f);
    // A normal facing the inside point means the winding is backwards. Swapping b and c reverses
    // the cross product, so n is negated to match. With a at the origin, b = (1,0,0), c = (0,1,0)
    // and inside = (0,0,1), n turns from (0,0,1) to (0,0,-1).
    if (Vector3::Dot(n, centre - inside) < 0.0f) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    n.Normalize();
    auto& list = parts_[finish_];
    for (const Vector3& p : {a, b, c}) list.push_back({p, n, color_, joint_});
}

// The corners must go round the edge in order, since the split runs from a to c. Where two
// neighbouring corners meet at a sphere's pole, one half collapses and is dropped while the other
// closes the surface.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
    Triangle(a, b, c, inside);
    Triangle(a, c, d, inside);
}

void MeshBuilder::Box(const Xf& xf) {
    Vector3 p[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the side in x, y and z, so p[5] is (0.5, -0.5, 0.5)
        // before placing.
        p[i] = xf.Apply({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    }
    const Vector3 inside = xf.Apply({});
    Quad(p[0], p[1], p[3], p[2], inside);  // back
    Quad(p[4], p[5], p[7], p[6], inside);  // front
    Quad(p[0], p[1], p[5], p[4], inside);  // bottom
    Quad(p[2], p[3], p[7], p[6], inside);  // top
    Quad(p[0], p[2], p[6], p[4], inside);  // left
    Quad(p[1], p[3], p[7], p[5], inside);  // right
}

void MeshBuilder::Cylinder(const Xf& xf, int sides, float topScale, float turn) {
    std::vector<Vector3> bottom, top;
    for (int s = 0; s < sides; ++s) {
        const float angle = 2.0f * Mathf::PI * (static_cast<float>(s) + turn) / static_cast<float>(sides);
        const float cx = 0.5f * std::cos(angle), cz = 0.5f * std::sin(angle);
        bottom.push_back(xf.Apply({cx, -0.5f, cz}));
        top.push_back(xf.Apply({cx * topScale, 0.5f, cz * topScale}));
    }
    // A point inside the solid even for a cone: a quarter up its axis.
    const Vector3 inside = xf.Apply({0.0f, -0.25f, 0.0f});
    const Vector3 bottomCentre = xf.Apply({0.0f, -0.5f, 0.0f});
    const Vector3 topCentre = xf.Apply({0.0f, 0.5f, 0.0f});
    for (int s = 0; s < sides; ++s) {
        const auto next = static_cast<std::size_t>((s + 1) % sides);
        const auto i = static_cast<std::size_t>(s);
        if (topScale > 0.0f) {
            Quad(bottom[i], bottom[next], top[next], top[i], inside);
            Triangle(topCentre, top[i], top[next], inside);
        } else {
            Triangle(bottom[i], bottom[next], topCentre, inside);
        }
        Triangle(bottomCentre, bottom[i], bottom[next], inside);
    }
}

void MeshBuilder::Sphere(const Xf& xf, int segments, int rings, float fromY) {
    // fromY is the sine of the latitude where the sphere is cut: 0 starts at the equator, -0.3
    // about 17.5 degrees below it.
    const float lowest = std::asin(std::clamp(fromY, -1.0f, 1.0f));
    const float highest = 0.5f * Mathf::PI;
    std::vector<std::vector<Vector3>> rows;
    for (int r = 0; r <= rings; ++r) {
        const float phi = lowest + (highest - lowest) * static_cast<float>(r) / static_cast<float>(rings);
        std::vector<Vector3> row;
        for (int s = 0; s < segments; ++s) {
            const float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            row.push_back(xf.Apply({0.5f * std::cos(phi) * std::cos(theta), 0.5f * std::sin(phi),
                                    0.5f * std::cos(phi) * std::sin(theta)}));
        }
        rows.push_back(std::move(row));
    }
    // Halfway up what is kept: inside the solid however low the cut.
    const Vector3 inside = xf.Apply({0.0f, 0.25f * fromY + 0.25f, 0.0f});
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto i = static_cast<std::size_t>(s), next = static_cast<std::size_t>((s + 1) % segments);
            const auto& lo = rows[static_cast<std::size_t>(r)];
            const auto& hi = rows[static_cast<std::size_t>(r + 1)];
            Quad(lo[i], lo[next], hi[next], hi[i], inside);
        }
    }
    // At -1 the first row is already the pole and needs no lid. Otherwise the lid's centre is at
    // 0.5 * fromY, the same height as that row, which keeps it flat.
    if (fromY > -1.0f) {  // the flat cut
        const Vector3 centre = xf.Apply({0.0f, 0.5f * fromY, 0.0f});
        const auto& lo = rows.front();
        for (int s = 0; s < segments; ++s) {
            Triangle(centre, lo[static_cast<std::size_t>(s)],
                     lo[static_cast<std::size_t>((s + 1) % segments)], inside);
        }
    }
}

}  // namespace qm::tools
