/*
 * Builds small object trees in a headless world, copies them with Object::Instantiate and checks
 * the copy's lifecycle, pose and handles. Holder and Caster carry handles and rewrite those that
 * point into their own tree from OnClone, through the CloneMap they are given. The templates are
 * the source of most copies, and the tests also check that they stay dormant while their copies
 * wake. The InterfaceRef tests cover handles held through a plain C++ interface instead of a
 * component type.
 */
#include <gtest/gtest.h>

#include "platform/core/Find.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;

// Holds a reference into its own tree (remapped on clone) and one outside
// it (kept), and notes when its lifecycle runs.
class Holder : public Component {
public:
    Ref<Transform> ownChild;
    Ref<GameObject> outside;
    int value = 0;
    bool awoken = false;
    bool enabledNow = false;

    void Awake() override { awoken = true; }
    void OnEnable() override { enabledNow = true; }
    void OnClone(const CloneMap& map) override { map.Remap(ownChild); }
};

TEST(Instantiate, CloneRunsAwakeDuringTheCallAndRemapsItsOwnTree) {
    HeadlessWorld world;
    GameObject* outside = world.Create("Outside");
    GameObject* original = world.scene->CreateTemplate("Bot");
    original->SetTag("Enemy");
    original->SetLayer(9);
    GameObject* bar = original->CreateChild("Bar");
    bar->transform().SetLocalPosition({0, 2, 0});
    auto* holder = original->AddComponent<Holder>();
    holder->ownChild = &bar->transform();
    holder->outside = outside;
    holder->value = 42;
    EXPECT_FALSE(holder->awoken) << "templates never run their lifecycle";

    // Passing a component copies its whole object and returns the matching component of the copy,
    // so the result is a Holder and not a GameObject.
    auto* clone = Object::Instantiate(holder, Vector3{5, 0, 1}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->awoken);
    EXPECT_TRUE(clone->enabledNow);
    EXPECT_EQ(clone->value, 42);
    EXPECT_EQ(clone->name(), "Bot");
    EXPECT_TRUE(clone->CompareTag("Enemy"));
    EXPECT_EQ(clone->gameObject().layer(), 9);
    EXPECT_FALSE(clone->gameObject().isTemplate());
    ASSERT_TRUE(clone->ownChild);
    EXPECT_NE(clone->ownChild.Get(), &bar->transform()) << "points at the clone's own child";
    EXPECT_EQ(clone->ownChild->parent(), &clone->transform());
    EXPECT_EQ(clone->outside.Get(), outside) << "references outside the tree are kept";

    // Bar sits at local (0, 2, 0), on the axis of the 90 degree turn, so the turn does not move
    // it: (5, 0, 1) + (0, 2, 0) = (5, 2, 1). The tolerance absorbs rounding in the rotation.
    Vector3 barWorld = clone->ownChild->position();
    EXPECT_NEAR(barWorld.x, 5.0f, 1e-5f);
    EXPECT_NEAR(barWorld.y, 2.0f, 1e-5f);
    EXPECT_NEAR(barWorld.z, 1.0f, 1e-5f);
    // Two Holders exist, but the search leaves out the one on the template.
    EXPECT_EQ(FindObjectsOfType<Holder>().size(), 1u);
}

TEST(Instantiate, UnderAParentKeepsLocalPose) {
    HeadlessWorld world;
    GameObject* parent = world.Create("Canvas");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* line = world.scene->CreateTemplate("Line");
    line->transform().SetLocalPosition({0, -30, 0});
    GameObject* copy = Object::Instantiate(line, &parent->transform());
    // The template's local offset is kept and read against the new parent: (10, 0, 0) + (0, -30,
    // 0) = (10, -30, 0).
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_EQ(copy->transform().position(), (Vector3{10, -30, 0}));
}

TEST(Instantiate, InactiveTemplateRootGivesAnInactiveClone) {
    HeadlessWorld world;
    GameObject* original = world.scene->CreateTemplate("Hidden");
    original->SetActive(false);
    auto* holder = original->AddComponent<Holder>();
    GameObject* copy = Object::Instantiate(original);
    auto* cloned = copy->GetComponent<Holder>();
    EXPECT_FALSE(cloned->awoken);
    // The copy inherited the inactive flag, which held Awake back; it runs inside this call,
    // without a Step.
    copy->SetActive(true);
    EXPECT_TRUE(cloned->awoken);
    EXPECT_FALSE(holder->awoken);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// An interface a component implements, held through a handle to it.
class Castable {
public:
    virtual ~Castable() = default;
    virtual int Power() const = 0;
};

class Charm : public Component, public Castable {
public:
    int power = 3;
    int Power() const override { return power; }
};

class Caster : public Component {
public:
    std::vector<Ref<Castable>> known;
    void OnClone(const CloneMap& map) override {
        // Taken by reference so that Remap rewrites the handles in the list; a loop by value would
        // change only temporaries.
        for (Ref<Castable>& charm : known) map.Remap(charm);
    }
};

TEST(InterfaceRef, ReadsEmptyOnceItsComponentIsDestroyedAlone) {
    HeadlessWorld world;
    GameObject* owner = world.Create("Owner");
    auto* first = owner->AddComponent<Charm>();
    auto* second = owner->AddComponent<Charm>();
    second->power = 5;
    const Ref<Castable> a(first), b(second);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Power(), 3);
    // Castable is Charm's second base, so its address can differ from the Charm's; the cast
    // adjusts the pointer before the comparison.
    EXPECT_EQ(static_cast<Charm*>(b.Get()), second);

    Object::DestroyImmediate(first);
    EXPECT_FALSE(a) << "a component destroyed on its own reads as gone";
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Power(), 5);
    EXPECT_FALSE(Ref<Castable>(nullptr));
}

TEST(InterfaceRef, CloneListPointsAtTheClonesOwnComponents) {
    HeadlessWorld world;
    GameObject* original = world.scene->CreateTemplate("Mage");
    auto* caster = original->AddComponent<Caster>();
    // Added after the Caster, so the remap has to find a component that comes later on the object
    // than the one holding the handle.
    auto* charm = original->AddComponent<Charm>();
    caster->known.emplace_back(charm);

    auto* clone = Object::Instantiate(caster, Vector3{}, Quaternion::identity());
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->known.size(), 1u);
    ASSERT_TRUE(clone->known[0]);
    EXPECT_EQ(static_cast<Charm*>(clone->known[0].Get()), clone->GetComponent<Charm>());
    EXPECT_NE(static_cast<Charm*>(clone->known[0].Get()), charm);
}

}  // namespace
}  // namespace qm
