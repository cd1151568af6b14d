// The remembered answer to "whose collider is this": the fighter on the
// collider's body, none for a collider without one, never a destroyed
// fighter's, and a table that does not grow with every fighter that ever was.
#include "combat/FighterLookup.h"

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"

namespace qm::testing {
namespace {

class FighterLookupTest : public CombatTest {
protected:
    FighterLookup lookup;
};

TEST_F(FighterLookupTest, AColliderNamesTheFighterOnItsBodyOrNone) {
    CharacterStats* fighter = Fighter("Heron");
    // A collider on a child of the body belongs to the body's fighter.
    GameObject* shield = fighter->gameObject().CreateChild("Shield");
    auto* shieldBox = shield->AddComponent<BoxCollider>(Vector3{1.0f, 1.0f, 0.2f});
    GameObject* rock = world.Create("Rock");
    auto* rockBox = rock->AddComponent<BoxCollider>(Vector3{1.0f, 1.0f, 1.0f});

    const auto* capsule = fighter->GetComponent<CapsuleCollider>();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "asked" : "remembered");
        EXPECT_EQ(lookup.FighterOf(*capsule), fighter);
        EXPECT_EQ(lookup.FighterOf(*shieldBox), fighter);
        EXPECT_EQ(lookup.FighterOf(*rockBox), nullptr);
    }
    EXPECT_EQ(lookup.size(), 3u);
}

TEST_F(FighterLookupTest, ADestroyedFighterIsNeverNamedAndItsEntryIsSweptOut) {
    CharacterStats* first = Fighter("Грач");
    auto* shield =
        first->gameObject().CreateChild("Shield")->AddComponent<BoxCollider>(Vector3{1.0f, 1.0f, 1.0f});
    ASSERT_EQ(lookup.FighterOf(*shield), first);
    // The fighter's numbers go while the shield's collider stays.
    Object::DestroyImmediate(first);
    EXPECT_EQ(lookup.FighterOf(*shield), nullptr);

    // Fighters come and go; the table keeps about the living ones.
    for (int i = 0; i < 500; ++i) {
        CharacterStats* fighter = Fighter("Bot");
        const auto* capsule = fighter->GetComponent<CapsuleCollider>();
        ASSERT_EQ(lookup.FighterOf(*capsule), fighter) << i;
        Object::DestroyImmediate(&fighter->gameObject());
    }
    EXPECT_LT(lookup.size(), 140u);
}

}  // namespace
}  // namespace qm::testing
