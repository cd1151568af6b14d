// The duel sandbox run headless: blows land both ways, a sparring fighter
// that dies is removed by the rules and replaced so the duel goes on.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/CharacterStats.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "presentation/DamagePopup.h"
#include "scenes/DuelScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"
#include "scenes/SparringPartner.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

struct DuelWorld : testing::HeadlessWorld {
    DuelReferee* referee = nullptr;
    CharacterStats* player = nullptr;

    DuelWorld() {
        AddSimulationSystems(engine);
        RegisterGameScenes();
        EXPECT_TRUE(engine.LoadSceneNow(kDuelScene));
        Step();  // the first sparring fighter comes in
        referee = FindObjectOfType<DuelReferee>();
        if (GameObject* tagged = FindWithTag("Player")) player = tagged->GetComponent<CharacterStats>();
        player->chanceDodge = -1.0f;  // a chance below 0 never wins its roll
    }

    CharacterStats& Partner() { return *referee->partner(); }

    // Puts `fighter` `ahead` units in front of the player (behind for a
    // negative value), facing the player.
    void PlaceBeforePlayer(CharacterStats& fighter, float ahead) {
        const Vector3 at = player->transform().position() + player->transform().forward() * ahead;
        fighter.transform().SetPosition(at);
        fighter.transform().SetRotation(Quaternion::LookRotation(player->transform().position() - at));
        fighter.chanceDodge = -1.0f;
        Physics::SyncTransforms();
    }
};

TEST(DuelScene, SparringFighterSwingsLandOnAPlayerStandingInReach) {
    DuelWorld world;
    ASSERT_NE(world.referee->partner(), nullptr);
    EXPECT_EQ(world.referee->partnersSpawned(), 1);
    world.PlaceBeforePlayer(world.Partner(), 1.2f);
    const float start = world.player->currentHp;
    ASSERT_GT(start, 0.0f);
    world.StepSeconds(3.0f);
    EXPECT_LT(world.player->currentHp, start);
    EXPECT_EQ(world.player->lastDamageCharacter.Get(), &world.Partner());
    EXPECT_FALSE(FindObjectsOfType<DamagePopup>().empty()) << "each blow shows its number";
}

TEST(DuelScene, PlayerStrikeLandsInFrontAndMissesBehind) {
    DuelWorld world;
    CharacterStats& front = world.Partner();
    front.GetComponent<SparringPartner>()->SetEnabled(false);  // a dummy that does not hit back
    world.PlaceBeforePlayer(front, 1.2f);
    CharacterStats* behind = world.referee->SpawnPartner();
    ASSERT_NE(behind, nullptr);
    behind->GetComponent<SparringPartner>()->SetEnabled(false);
    world.PlaceBeforePlayer(*behind, -1.2f);
    world.Step();

    world.player->StartAttackAnimation();
    world.StepSeconds(0.9f);  // one swing: its blow comes at 0.36 s
    EXPECT_LT(front.currentHp, front.maxHp);
    EXPECT_EQ(front.lastDamageCharacter.Get(), world.player);
    EXPECT_EQ(behind->currentHp, behind->maxHp);
}

TEST(DuelScene, DeadSparringFighterIsRemovedAfterThreeSecondsAndReplaced) {
    DuelWorld world;
    CharacterStats& partner = world.Partner();
    const Ref<GameObject> body = &partner.gameObject();
    CharacterStats::DamageInfo blow;
    blow.damageValue = 1e6f;
    blow.cantВodge = true;
    blow.attackCharacter = world.player;
    partner.TakeDamage(blow);
    ASSERT_TRUE(partner.isDead);
    EXPECT_EQ(world.player->killCount, 1);

    world.StepSeconds(2.9f);
    EXPECT_TRUE(body) << "the body stays for 3 s";
    EXPECT_EQ(world.referee->partnersSpawned(), 1);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(body);
    world.Step();
    EXPECT_EQ(world.referee->partnersSpawned(), 2);
    CharacterStats* next = world.referee->partner();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isDead);
    EXPECT_FLOAT_EQ(next->currentHp, next->maxHp);
    EXPECT_GE(Vector3::Distance(next->transform().position(), world.player->transform().position()),
              world.referee->minSpawnDistance);
}

TEST(DuelScene, SparringFighterWalksUpToThePlayer) {
    DuelWorld world;
    const float before =
        Vector3::Distance(world.Partner().transform().position(), world.player->transform().position());
    ASSERT_GT(before, 3.0f);
    world.StepSeconds(4.0f);
    const float after =
        Vector3::Distance(world.Partner().transform().position(), world.player->transform().position());
    EXPECT_LT(after, 2.0f);
}

}  // namespace
}  // namespace qm

#include "platform/render/GlWorld.h"

namespace qm {
namespace {

class DuelPictureTest : public testing::GlWorld {
protected:
    static constexpr int kW = 640;
    static constexpr int kH = 360;
    DuelPictureTest() : GlWorld(kW, kH) {}
};

// The camera keeps the player in the middle of the picture: hiding the
// player's model changes pixels there and hardly anywhere else.
TEST_F(DuelPictureTest, PlayerIsDrawnNearTheCentre) {
    AddSimulationSystems(*engine);
    RegisterGameScenes();
    ASSERT_TRUE(engine->LoadSceneNow(kDuelScene));
    engine->Run(10, 1.0f / 60.0f);
    // Alone on the field, so only the player's own pixels differ.
    FindObjectOfType<DuelReferee>()->SetEnabled(false);
    for (CharacterStats* fighter : FindObjectsOfType<CharacterStats>()) {
        if (!fighter->isPlayer) fighter->gameObject().SetActive(false);
    }
    GameObject* player = FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    Bitmap shown = Frame();
    player->transform().Find("Model")->gameObject().SetActive(false);
    Bitmap hidden = Frame();

    int centre = 0, elsewhere = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            Color a = shown.GetPixel(x, y), b = hidden.GetPixel(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.1f) continue;
            const bool middle = std::abs(x - kW / 2) < kW / 8 && std::abs(y - kH / 2) < kH / 4;
            ++(middle ? centre : elsewhere);
        }
    }
    EXPECT_GT(centre, 400) << "the player covers a good part of the middle";
    EXPECT_LT(elsewhere, centre / 5);
}

}  // namespace
}  // namespace qm
