// The procedural primitives and the matrix maths the renderer draws them with.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Matrix4.h"
#include "platform/render/Mesh.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

// Checks the built-in shapes and the matrix code by geometry instead of by stored results. Each
// ShapeCase gives a primitive and its exact bounds, and one parameterised test measures the mesh,
// then walks its triangles for winding and normals. The matrix tests compare TRS products with the
// Transform hierarchy, and check views, projections and normal matrices against values worked out
// by hand.
struct ShapeCase {
    PrimitiveType type;
    Vector3 min;
    Vector3 max;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshTest, HasItsSizeAndOutwardWindingAndNormals) {
    const ShapeCase& c = GetParam();
    const Mesh& mesh = PrimitiveMesh(c.type);
    ASSERT_GT(mesh.triangleCount(), 0u);
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    // Starts inside out, so the first vertex replaces both corners.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vector3& p : mesh.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The mesh has to reach its bounds as well as stay within them, so a shape that is too small
    // fails too.
    for (float d :
         {lo.x - c.min.x, lo.y - c.min.y, lo.z - c.min.z, hi.x - c.max.x, hi.y - c.max.y, hi.z - c.max.z}) {
        EXPECT_NEAR(d, 0.0f, 1e-4f) << PrimitiveName(c.type);
    }

    // Every primitive is convex around its centre (the plane: around a point
    // below it), so each face must wind to point away from it and agree with
    // its vertices' normals.
    const Vector3 inside = c.type == PrimitiveType::Plane ? Vector3{0.0f, -1.0f, 0.0f} : Vector3::zero();
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        // Fatal, because the lines below index positions and normals with these values.
        ASSERT_LT(std::max({ia, ib, ic}), mesh.positions.size());
        const Vector3 a = mesh.positions[ia], b = mesh.positions[ib], cc = mesh.positions[ic];
        // The cross product is twice the triangle's area long, so a sliver or a repeated corner
        // gives almost zero and has no direction to test.
        const Vector3 face = Vector3::Cross(b - a, cc - a);
        ASSERT_GT(face.Magnitude(), 1e-7f) << PrimitiveName(c.type) << " has a degenerate triangle " << t / 3;
        const Vector3 centroid = (a + b + cc) / 3.0f;
        // For the plane, a centroid (x, 0, z) less the inside point gives (x, 1, z), so its faces
        // must point up.
        EXPECT_GT(Vector3::Dot(face, centroid - inside), 0.0f)
            << PrimitiveName(c.type) << " triangle " << t / 3;
        for (auto i : {ia, ib, ic}) {
            EXPECT_NEAR(mesh.normals[i].Magnitude(), 1.0f, 1e-4f);
            // Only the sign matters: on a rounded shape a vertex normal may lean away from the
            // flat face and still agree with it.
            EXPECT_GT(Vector3::Dot(mesh.normals[i], face), 0.0f)
                << PrimitiveName(c.type) << " triangle " << t / 3;
        }
    }
}

// The last argument names each case after its primitive; googletest needs these names to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(ShapeCase{PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      ShapeCase{PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      ShapeCase{PrimitiveType::Cone, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      ShapeCase{PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}}),
    [](const auto& param) { return std::string(PrimitiveName(param.param.type)); });

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Matrix4Test, TrsAgreesWithTheTransformHierarchy) {
    testing::HeadlessWorld world;
    GameObject* parent = world.Create("Parent");
    parent->transform().SetPosition({1.0f, 2.0f, 3.0f});
    parent->transform().SetEulerAngles({10.0f, 40.0f, -20.0f});
    parent->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject* child = parent->CreateChild("Child");
    child->transform().SetLocalPosition({0.5f, -1.0f, 2.0f});
    child->transform().SetLocalEulerAngles({0.0f, 90.0f, 30.0f});
    const Transform& t = child->transform();
    // The child's matrix stands on the right, so a point goes from child space to parent space and
    // then to the world. The parent has no parent of its own, so its local values are its world
    // values.
    const Matrix4 world4 =
        Matrix4::TRS(parent->transform().localPosition(), parent->transform().localRotation(),
                     parent->transform().localScale()) *
        Matrix4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    // The origin tests the translation alone, the unit x adds rotation and scale, and the last
    // point mixes all three axes.
    for (Vector3 p : {Vector3::zero(), Vector3{1, 0, 0}, Vector3{0.3f, -2.0f, 5.0f}}) {
        ExpectNear(world4.MultiplyPoint3x4(p), t.TransformPoint(p));
    }
}

TEST(Matrix4Test, ViewPutsTheCameraAtTheOriginLookingAlongZ) {
    const Vector3 eye{3.0f, 4.0f, -5.0f};
    const Quaternion look = Quaternion::LookRotation(Vector3{0.0f, 0.0f, 0.0f} - eye);
    const Matrix4 view = Matrix4::View(eye, look);
    ExpectNear(view.MultiplyPoint3x4(eye), Vector3::zero());
    // The square root of 9 + 16 + 25, about 7.07: the camera faces the world's origin, so that
    // point lies this far along the view's +z.
    const float distance = eye.Magnitude();
    ExpectNear(view.MultiplyPoint3x4(Vector3::zero()), {0.0f, 0.0f, distance});
    // One unit to the camera's right in the world must be one unit along x in the view.
    ExpectNear(view.MultiplyPoint3x4(eye + look * Vector3::right()), Vector3::right());
}

TEST(Matrix4Test, PerspectiveMapsTheClipPlanesToTheDepthRange) {
    const Matrix4 p = Matrix4::Perspective(60.0f, 2.0f, 0.5f, 100.0f);
    // Points in front of the camera have positive z here, and depth runs from -1 at the near plane
    // to 1 at the far one.
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, 0.5f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, 100.0f}).z, 1.0f, 1e-4f);
    // The top edge of a 60° view at depth 1 is tan(30°) up; the right edge twice that across.
    const float edge = std::tan(30.0f * Mathf::Deg2Rad);
    // tan(30°) is about 0.577, so the top edge is at y = 0.577 and, with an aspect of 2, the right
    // edge at x = 1.155; both must land on 1.
    EXPECT_NEAR(p.MultiplyPoint({0.0f, edge, 1.0f}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({2.0f * edge, 0.0f, 1.0f}).x, 1.0f, 1e-5f);
}

TEST(Matrix4Test, NormalMatrixKeepsNormalsPerpendicularUnderNonUniformScale) {
    const Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(0, 30, 0), {4.0f, 1.0f, 0.5f});
    const auto n = m.NormalMatrix();
    // A 45° slope surface: tangent (1, 1, 0), normal (1, -1, 0) before the transform.
    const Vector3 tangent = m.MultiplyVector({1.0f, 1.0f, 0.0f});
    // The nine values are stored column by column, so this is column 0 less column 1; the normal's
    // z is 0 and the third column drops out.
    const Vector3 normal{n[0] * 1.0f + n[3] * -1.0f, n[1] * 1.0f + n[4] * -1.0f, n[2] * 1.0f + n[5] * -1.0f};
    // Scaling alone takes the tangent to (4, 1, 0). Scaled the same way, the normal would be (4,
    // -1, 0) and the dot product 15; with the inverse scale it is (0.25, -1, 0) and the product 0.
    // The rotation turns both alike and changes nothing.
    EXPECT_NEAR(Vector3::Dot(tangent, normal), 0.0f, 1e-4f);
    // A zero vector would pass the perpendicular check too, so this rules it out.
    EXPECT_GT(normal.Magnitude(), 0.1f);
}

}  // namespace
}  // namespace qm
