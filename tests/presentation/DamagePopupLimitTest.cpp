#include "presentation/DamagePopupLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PresentationWorld.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextMesh.h"
#include "presentation/DamagePopup.h"

namespace qm {
namespace {

using testing::PresentationWorld;
constexpr std::size_t kLimit = DamagePopupLimit::kMaxLive;

TextMesh& TextOf(const DamagePopup& popup) { return *popup.GetComponentInChildren<TextMesh>(true); }

// A scene at the limit: one popup for each place in `at`, in that order.
std::vector<Ref<DamagePopup>> Fill(const std::vector<Vector3>& at) {
    std::vector<Ref<DamagePopup>> made;
    for (Vector3 point : at) made.emplace_back(DamagePopup::Create(point, 1, DamagePopup::normal));
    return made;
}

std::vector<Vector3> Row(std::size_t count, float z) {
    std::vector<Vector3> points;
    for (std::size_t i = 0; i < count; ++i) points.push_back({static_cast<float>(i % 16) - 8.0f, 2.5f, z});
    return points;
}

// The battle camera's view: from above and behind the origin, looking at it.
void AddCamera(PresentationWorld& world) {
    GameObject* object = world.Create("Main Camera");
    object->SetTag("MainCamera");
    object->transform().SetPosition({0.0f, 7.0f, -6.0f});
    object->transform().SetRotation(Quaternion::LookRotation(Vector3{0.0f, -7.0f, 6.0f}));
    object->AddComponent<Camera>();
}

TEST(DamagePopupLimit, BelowItEveryEventGetsAPopupOfItsOwn) {
    PresentationWorld world;
    std::vector<Ref<DamagePopup>> made = Fill(Row(kLimit, 0.0f));
    for (const auto& popup : made) ASSERT_TRUE(popup);
    EXPECT_EQ(world.Popups().size(), kLimit);
}

TEST(DamagePopupLimit, WithoutACameraTheOldestStartsOverAsTheNewNumber) {
    PresentationWorld world;
    Ref<DamagePopup> oldest = DamagePopup::Create({5, 2.5f, 5}, 99, DamagePopup::critically);
    world.Step(40);  // risen, swollen and shrinking, its size set for a critical blow
    std::vector<Ref<DamagePopup>> rest = Fill(Row(kLimit - 1, 0.0f));
    ASSERT_TRUE(oldest);
    const DamagePopup& look = world.templatePopup();
    const TextMesh& fresh = TextOf(look);

    DamagePopup* next = DamagePopup::Create({-3, 2.5f, 4}, 12, DamagePopup::healing);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Ref<DamagePopup>(next), oldest) << "no object made: the oldest took the number";
    EXPECT_EQ(world.Popups().size(), kLimit);
    EXPECT_EQ(next->transform().position(), (Vector3{-3, 2.5f, 4}));
    const TextMesh& text = TextOf(*next);
    EXPECT_EQ(text.text(), "+12");
    EXPECT_EQ(text.color(), look.healingColor);
    EXPECT_EQ(text.fontSize(), fresh.fontSize()) << "not the critical size it had";
    EXPECT_EQ(text.transform().localPosition(), fresh.transform().localPosition());
    EXPECT_EQ(text.transform().localScale(), fresh.transform().localScale());
    for (const auto& popup : rest) EXPECT_TRUE(popup);

    // It lives a whole popup's life from here, like a new one.
    int frames = 0;
    Ref<DamagePopup> restarted = next;
    while (restarted && frames < 200) {
        world.Step();
        ++frames;
    }
    EXPECT_GE(frames, 79);
    EXPECT_LE(frames, 82);
}

TEST(DamagePopupLimit, WithACameraNumbersOffTheScreenGiveWayAndAreNotShown) {
    PresentationWorld world;
    AddCamera(world);
    // Half in front of the camera, then (newer) half behind it.
    std::vector<Ref<DamagePopup>> seen = Fill(Row(kLimit / 2, 2.0f));
    std::vector<Ref<DamagePopup>> behind = Fill(Row(kLimit / 2, -20.0f));

    // A number in view takes over one of those behind, not the oldest.
    Ref<DamagePopup> inView = DamagePopup::Create({0, 2.5f, 1}, 7, DamagePopup::normal);
    ASSERT_TRUE(inView);
    EXPECT_NE(std::find(behind.begin(), behind.end(), inView), behind.end());
    for (const auto& popup : seen) EXPECT_NE(popup, inView);

    // Once every live popup is in view, a number behind the camera is not shown.
    for (std::size_t i = 1; i < kLimit / 2; ++i)
        ASSERT_NE(DamagePopup::Create({0, 2.5f, 1}, 7, DamagePopup::normal), nullptr);
    EXPECT_EQ(DamagePopup::Create({0, 2.5f, -30}, 7, DamagePopup::normal), nullptr);
    // A nearer one in view takes the place of the farthest: an end of the row, at x = -8.
    Ref<DamagePopup> near = DamagePopup::Create({0, 2.5f, 0}, 8, DamagePopup::normal);
    ASSERT_TRUE(near);
    const auto taken = std::find(seen.begin(), seen.end(), near);
    ASSERT_NE(taken, seen.end());
    EXPECT_EQ((taken - seen.begin()) % 16, 0);
    EXPECT_EQ(world.Popups().size(), kLimit);
}

TEST(DamagePopupLimit, PopupsThatEndedLeaveTheirRoom) {
    PresentationWorld world;
    AddCamera(world);
    std::vector<Ref<DamagePopup>> first = Fill(Row(kLimit, 2.0f));
    world.StepSeconds(1.5f);
    for (const auto& popup : first) ASSERT_FALSE(popup);
    // Behind the camera, but with room to spare: shown, as a new object.
    std::vector<Ref<DamagePopup>> second = Fill(Row(kLimit, -20.0f));
    for (const auto& popup : second) EXPECT_TRUE(popup);
    EXPECT_EQ(world.Popups().size(), kLimit);
}

}  // namespace
}  // namespace qm
