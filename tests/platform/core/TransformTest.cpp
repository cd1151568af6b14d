/*
 * Checks how local and world poses follow from each other through parent links, with numbers small
 * enough to work out by hand. Each test builds a few objects in its own headless world, sets some
 * values on one side and reads the derived ones back. Reparenting, refusing a cycle and finding
 * children by path are covered as well.
 */
#include <gtest/gtest.h>

#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;

// Compares each component with a tolerance, because turning by quaternions leaves small rounding
// errors that exact equality would reject.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Transform, WorldValuesComeThroughTheParents) {
    HeadlessWorld world;
    GameObject* parent = world.Create("Parent");
    GameObject* child = parent->CreateChild("Child");
    parent->transform().SetPosition({1, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});

    // Scale, then rotation, then translation: (0,0,1) doubles to (0,0,2), a yaw of 90 turns it to
    // (2,0,0), and the parent's (1,0,0) makes it (3,0,0).
    ExpectNear(child->transform().position(), {3, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    ExpectNear(parent->transform().InverseTransformPoint({3, 0, 0}), {0, 0, 1});
    // A direction is only rotated. With the parent's scale applied it would be (2,0,0).
    ExpectNear(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0});

    child->transform().SetPosition({1, 5, 0});
    // The world offset from the parent is (0,5,0). The yaw leaves it alone and the scale of 2
    // halves it to 2.5.
    ExpectNear(child->transform().localPosition(), {0, 2.5f, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalPoseAsAsked) {
    HeadlessWorld world;
    GameObject* a = world.Create("A");
    GameObject* b = world.Create("B");
    a->transform().SetPosition({10, 0, 0});
    b->transform().SetPosition({0, 0, 5});

    // By default the world pose is kept, so the local x becomes 0 - 10 = -10.
    b->transform().SetParent(&a->transform());
    ExpectNear(b->transform().position(), {0, 0, 5});
    ExpectNear(b->transform().localPosition(), {-10, 0, 5});

    // With false the local pose is kept instead, so (-10,0,5) now counts as the world position.
    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), {-10, 0, 5});

    a->transform().SetParent(&b->transform());
    // A is already under B, so this would close a loop. It is logged and refused, and B stays a
    // root.
    b->transform().SetParent(&a->transform());
    EXPECT_TRUE(Log::Contains("can't become a child of its own descendant"));
    EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST(Transform, LookAtRotateAndFind) {
    HeadlessWorld world;
    GameObject* object = world.Create("Fighter");
    object->transform().SetPosition({0, 0, 0});
    object->transform().LookAt(Vector3{5, 0, 0});
    ExpectNear(object->transform().forward(), {1, 0, 0});
    ExpectNear(object->transform().eulerAngles(), {0, 90, 0});

    object->transform().Rotate({0, 90, 0});
    // The yaw of 90 from LookAt plus 90 more makes 180, so forward and right both point backwards.
    ExpectNear(object->transform().forward(), {0, 0, -1});
    ExpectNear(object->transform().right(), {-1, 0, 0});

    GameObject* panel = object->CreateChild("Panel");
    panel->CreateChild("Bar");
    EXPECT_EQ(object->transform().Find("Panel/Bar")->name(), "Bar");
    // Find follows a path from the direct children and doesn't search deeper, so a grandchild
    // needs its full path.
    EXPECT_EQ(object->transform().Find("Bar"), nullptr);
    EXPECT_EQ(object->transform().Find("Panel/Missing"), nullptr);
}

}  // namespace
}  // namespace qm
