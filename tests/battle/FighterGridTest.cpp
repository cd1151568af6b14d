// The bots' search for a closer target read from where the fighters stand:
// it must name the very fighter the physics world's sphere query over the
// fighters' bodies names, in a crowd, after the crowd has moved a little,
// at the sphere's edge and for the fighters the query never lists.
#include "battle/FighterGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "combat/CombatFixture.h"
#include "combat/FighterLookup.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace qm::testing {
namespace {

constexpr float kRadius = 5.0f;
constexpr float kFar = std::numeric_limits<float>::infinity();
const std::uint32_t kFighters = Physics::LayerBit(kFighterLayer);

class FighterGridTest : public CombatTest {
protected:
    // The search as the physics world answers it: every collider the sphere
    // touches, oldest first, each nearer fighter replacing the one before.
    CharacterStats* ByQuery(Vector3 here, float nearest, const CharacterStats* skip,
                            std::uint32_t layers = kFighters) {
        CharacterStats* best = nullptr;
        for (Collider* collider : Physics::OverlapSphere(here, kRadius, layers)) {
            CharacterStats* candidate = lookup.FighterOf(*collider);
            if (!candidate || candidate == skip) continue;
            const float distance = Vector3::Distance(candidate->transform().position(), here);
            if (distance < nearest) {
                best = candidate;
                nearest = distance;
            }
        }
        return best;
    }
    CharacterStats* ByGrid(Vector3 here, float nearest, const CharacterStats* skip,
                           std::uint32_t layers = kFighters) {
        return grid.Closest(here, kRadius, layers, nearest, skip);
    }
    void Rebuild() {
        Physics::SyncTransforms();
        grid.Rebuild(fighters);
    }
    // Every fighter searching from where it stands, with no target yet, a
    // near one and a middling one: both ways must agree.
    void ExpectSameAsQuery() {
        for (const Ref<CharacterStats>& ref : fighters) {
            CharacterStats& me = *ref;
            const Vector3 here = me.transform().position();
            for (const float nearest : {kFar, 2.0f, 4.5f}) {
                SCOPED_TRACE(me.name + " nearest " + std::to_string(nearest));
                CharacterStats* expected = ByQuery(here, nearest, &me);
                CharacterStats* found = ByGrid(here, nearest, &me);
                EXPECT_EQ(found, expected) << (found ? found->name : "none") << " instead of "
                                           << (expected ? expected->name : "none");
            }
        }
    }

    FighterLookup lookup;
    FighterGrid grid;
    std::vector<Ref<CharacterStats>> fighters;
};

TEST_F(FighterGridTest, ACrowdGivesWhatTheSphereQueryGivesAlsoAfterItMoved) {
    std::mt19937 draw(7);
    std::uniform_real_distribution<float> across(-12.0f, 12.0f);
    std::uniform_real_distribution<float> up(0.0f, 3.0f);
    std::uniform_real_distribution<float> step(-0.35f, 0.35f);
    for (int i = 0; i < 90; ++i) {
        // A third stand raised (on a ledge, in a jump): the body's reach is 3D.
        const float y = i % 3 == 0 ? up(draw) : 0.0f;
        fighters.emplace_back(Fighter("F" + std::to_string(i), {across(draw), y, across(draw)}));
    }
    Rebuild();
    {
        SCOPED_TRACE("where the positions were taken");
        ExpectSameAsQuery();
    }
    // Each moves up to half a unit, as between two searches of a frame no
    // bot does; the physics world sees the new poses, the grid keeps the old ones.
    for (const Ref<CharacterStats>& fighter : fighters) {
        Transform& transform = fighter->transform();
        transform.SetPosition(transform.position() + Vector3{step(draw), 0.0f, step(draw)});
    }
    Physics::SyncTransforms();
    SCOPED_TRACE("after the crowd moved");
    ExpectSameAsQuery();
}

// The player walks and dashes during the frame's searches: however far it
// went since the taking, it is found where it stands.
TEST_F(FighterGridTest, AFighterDrivenByACharacterControllerIsFoundWhereItStandsNow) {
    fighters.emplace_back(Fighter("Far", {4.0f, 0.0f, 0.0f}));
    GameObject* object = world.Create("Player");
    object->SetActive(false);
    object->SetLayer(kFighterLayer);
    auto* controller = object->AddComponent<CharacterController>();
    controller->SetCenter({0.0f, 1.0f, 0.0f});
    object->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* player = object->AddComponent<CharacterStats>();
    player->name = "Player";
    object->transform().SetPosition({-12.0f, 0.0f, 0.0f});
    object->SetActive(true);
    fighters.emplace_back(player);
    Rebuild();
    const Vector3 here{0.0f, 0.0f, 0.0f};
    ASSERT_EQ(ByGrid(here, kFar, nullptr), ByQuery(here, kFar, nullptr));
    // Eleven units since the taking, more than any allowance.
    object->transform().SetPosition({-1.0f, 0.0f, 0.5f});
    Physics::SyncTransforms();
    EXPECT_EQ(ByQuery(here, kFar, nullptr), player);
    EXPECT_EQ(ByGrid(here, kFar, nullptr), player);
}

// Between two takings the registry changes as a battle changes it: fighters
// fall out of it, newcomers join at its end, a fighter's body is replaced;
// and should its order ever change, the answers must not.
TEST_F(FighterGridTest, TheRegistryChangingBetweenTakingsChangesNoAnswer) {
    std::mt19937 draw(3);
    std::uniform_real_distribution<float> across(-8.0f, 8.0f);
    for (int i = 0; i < 40; ++i)
        fighters.emplace_back(Fighter("F" + std::to_string(i), {across(draw), 0.0f, across(draw)}));
    Rebuild();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int i = 0; i < 4; ++i) {
            // Fallen: out of the registry, lying with its body off, or gone.
            const auto at = fighters.begin() + 3 + 7 * i;
            if (i % 2 == 0) {
                Object::DestroyImmediate(&(*at)->gameObject());
            } else {
                (*at)->GetComponent<CapsuleCollider>()->SetEnabled(false);
            }
            fighters.erase(at);
        }
        for (int i = 0; i < 3; ++i) {
            const std::string name = "New" + std::to_string(round) + "." + std::to_string(i);
            fighters.emplace_back(Fighter(name, {across(draw), 0.0f, across(draw)}));
        }
        GameObject& replaced = fighters[5]->gameObject();
        Object::DestroyImmediate(replaced.GetComponent<CapsuleCollider>());
        replaced.AddComponent<CapsuleCollider>(0.5f, 2.0f)->SetCenter({0.0f, 1.0f, 0.0f});
        if (round == 2) std::shuffle(fighters.begin(), fighters.end(), draw);
        Rebuild();
        ExpectSameAsQuery();
    }
}

// A capsule of radius 0.5 and height 2 is touched while its axis (0.5 to 1.5
// above its feet) comes within 5.5 units: on the searcher's floor out to
// sqrt(30) ≈ 5.477, 3 units aside up to 4.11 above and 6.11 below.
TEST_F(FighterGridTest, TheSpheresEdgeIsWhereTheBodysSurfaceIs) {
    struct Case {
        Vector3 at;
        bool noticed;
    };
    const Case cases[] = {
        {{5.47f, 0.0f, 0.0f}, true},  {{5.49f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, -5.47f}, true},
        {{3.0f, 4.0f, 0.0f}, true},   {{3.0f, 4.2f, 0.0f}, false},  {{3.0f, -6.0f, 0.0f}, true},
        {{3.0f, -6.2f, 0.0f}, false}, {{3.86f, 0.0f, 3.86f}, true}, {{3.89f, 0.0f, 3.89f}, false},
    };
    CharacterStats* me = Fighter("Me");
    fighters.emplace_back(me);
    for (const Case& c : cases) {
        CharacterStats* other = Fighter("Other", c.at);
        fighters.emplace_back(other);
        Rebuild();
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + ", " + std::to_string(c.at.z));
        EXPECT_EQ(ByQuery({}, kFar, me), c.noticed ? other : nullptr);
        EXPECT_EQ(ByGrid({}, kFar, me), c.noticed ? other : nullptr);
        Object::DestroyImmediate(&other->gameObject());
        fighters.pop_back();
    }
}

TEST_F(FighterGridTest, FightersTheQueryNeverListsAreNeverNamed) {
    CharacterStats* me = Fighter("Me");
    CharacterStats* hidden = Fighter("Collider off", {1.0f, 0.0f, 0.0f});
    CharacterStats* elsewhere = Fighter("Other layer", {2.0f, 0.0f, 0.0f});
    CharacterStats* ghost = Fighter("Trigger only", {1.5f, 0.0f, 0.0f});
    CharacterStats* gone = Fighter("Destroyed", {0.5f, 0.0f, 0.0f});
    CharacterStats* far = Fighter("Far", {3.0f, 0.0f, 0.0f});
    elsewhere->gameObject().SetLayer(kFighterLayer + 1);
    ghost->GetComponent<CapsuleCollider>()->SetIsTrigger(true);
    fighters = {me, hidden, elsewhere, ghost, gone, far};
    Rebuild();
    hidden->GetComponent<CapsuleCollider>()->SetEnabled(false);
    Object::DestroyImmediate(&gone->gameObject());

    EXPECT_EQ(ByQuery({}, kFar, me), far);
    EXPECT_EQ(ByGrid({}, kFar, me), far);
    EXPECT_EQ(ByGrid({}, kFar, me, Physics::kAllLayers), elsewhere) << "its layer asked for";
    EXPECT_EQ(ByGrid({}, 3.0f, me), nullptr) << "none nearer than the target";
    EXPECT_EQ(ByGrid({}, kFar, far), me) << "the searcher itself is skipped, not the others";
}

TEST_F(FighterGridTest, OfTwoAtTheSameDistanceTheOlderColliderWinsAndLateComersCount) {
    CharacterStats* me = Fighter("Me");
    CharacterStats* older = Fighter("Older", {-3.0f, 0.0f, 0.0f});
    CharacterStats* younger = Fighter("Younger", {3.0f, 0.0f, 0.0f});
    // Listed youngest first: the order of the registry must not decide.
    fighters = {younger, me, older};
    Rebuild();
    EXPECT_EQ(ByQuery({}, kFar, me), older);
    EXPECT_EQ(ByGrid({}, kFar, me), older);

    CharacterStats* late = Fighter("Late", {0.0f, 0.0f, 2.0f});
    Physics::SyncTransforms();
    EXPECT_EQ(ByGrid({}, kFar, me), older) << "not held yet";
    grid.Add(*late);
    EXPECT_EQ(ByQuery({}, kFar, me), late);
    EXPECT_EQ(ByGrid({}, kFar, me), late);
}

// Fighters scattered far apart do not stretch the cells into millions, and
// one thrown to infinity is still read.
TEST_F(FighterGridTest, FarFlungFightersAreStillFound) {
    CharacterStats* me = Fighter("Me", {5000.0f, 0.0f, -5000.0f});
    CharacterStats* near = Fighter("Near", {5002.0f, 0.0f, -5000.0f});
    CharacterStats* lost = Fighter("Lost", {-5000.0f, 0.0f, 5000.0f});
    CharacterStats* thrown = Fighter("Thrown", {-5000.0f, 0.0f, 5000.0f});
    fighters = {me, near, lost, thrown};
    Rebuild();
    thrown->transform().SetPosition({kFar, 0.0f, 0.0f});
    grid.Rebuild(fighters);
    EXPECT_EQ(grid.size(), 4u);
    EXPECT_EQ(ByGrid(me->transform().position(), kFar, me), near);
    EXPECT_EQ(ByGrid(lost->transform().position(), kFar, lost), nullptr);
    EXPECT_EQ(ByGrid({kFar, 0.0f, 0.0f}, kFar, nullptr), nullptr) << "a search from nowhere finds none";
}

}  // namespace
}  // namespace qm::testing
