/*
 * Tests the two ways a fighter lands a blow: the swing of StartAttack, which strikes whoever
 * stands in front within reach, and the weapon, a trigger volume that strikes a body on entering
 * it. Swing tests place fighters, attack directly or through the animation, and read the hit
 * points. Weapon tests move bodies or switch the volume and call Settle before reading, because
 * contacts come from the physics step; some hand the contact straight to OnTriggerEnter instead.
 * Fighters start at 100 hit points and a blow without scripted draws takes 10.
 */
#include <algorithm>
#include <vector>

#include "CombatFixture.h"
#include "combat/BleedingEffect.h"
#include "combat/WeaponTrigger.h"
#include "platform/physics/BoxCollider.h"

namespace qm::testing {
namespace {

class AttackTest : public CombatTest {
protected:
    /// A fighter holding a weapon whose box volume reaches from 0.7 to 1.7
    /// units in front of it, switched on.
    CharacterStats* Armed(const std::string& name, Vector3 feet = {}) {
        return Fighter(name, feet, 0.0f, GiveWeapon);
    }

    // Serves both live fighters, through Armed, and a template, through Outfit, so it must build
    // everything from the fighter it is given.
    static void GiveWeapon(CharacterStats& s) {
        GameObject* blade = s.gameObject().CreateChild("Weapon");
        blade->SetLayer(kFighterLayer);
        // The box is 1 unit deep and centred 1.2 ahead, which gives the reach of 0.7 to 1.7; the
        // targets below are moved to 1.5 to stand inside it.
        blade->transform().SetLocalPosition({0.0f, 1.0f, 1.2f});
        auto* box = blade->AddComponent<BoxCollider>(Vector3{0.4f, 0.4f, 1.0f});
        box->SetIsTrigger(true);
        auto* trigger = blade->AddComponent<WeaponTrigger>();
        trigger->collider = box;
        s.weapon = trigger;
    }

    /// Lets the physics step see where things now stand.
    void Settle() { world.Step(3); }
};

TEST_F(AttackTest, TheSwingStrikesEveryFighterInFrontWithinReachEachWithItsOwnRolls) {
    CharacterStats* attacker = Fighter("Attacker");
    // Front has to be struck before FrontSide, because the script below is consumed in that order,
    // four draws per fighter.
    CharacterStats* front = Fighter("Front", {0.0f, 0.0f, 1.0f});
    CharacterStats* frontSide = Fighter("FrontSide", {0.6f, 0.0f, 0.9f});
    CharacterStats* beside = Fighter("Beside", {1.1f, 0.0f, 0.0f});
    // As close as Front, so its direction alone spares it.
    CharacterStats* behind = Fighter("Behind", {0.0f, 0.0f, -1.0f});
    // The mirror image of FrontSide's place, so nothing but isDead can keep this fighter from
    // being struck.
    CharacterStats* dead =
        Fighter("Dead", {-0.6f, 0.0f, 0.9f}, 0.0f, [](CharacterStats& s) { s.isDead = true; });
    CharacterStats* far = Fighter("Far", {0.0f, 0.0f, 2.5f});

    // Front: 9, bleeding on a chance of 0 drawn 0. FrontSide: 11, no bleeding.
    Script({kLowestFloat, Draw(0), Draw(kUnlucky), Draw(kUnlucky),  //
            kHighestFloat, Draw(kUnlucky), Draw(kUnlucky), Draw(kUnlucky)});
    attacker->StartAttack();

    EXPECT_EQ(front->currentHp, 91.0f);
    EXPECT_NE(front->gameObject().GetComponent<BleedingEffect>(), nullptr);
    EXPECT_EQ(frontSide->currentHp, 89.0f);
    EXPECT_EQ(frontSide->gameObject().GetComponent<BleedingEffect>(), nullptr);
    for (CharacterStats* untouched : {beside, behind, dead, far}) {
        EXPECT_EQ(untouched->currentHp, 100.0f) << untouched->name;
        EXPECT_FALSE(untouched->lastDamageCharacter) << untouched->name;
    }
    EXPECT_EQ(attacker->currentHp, 100.0f);
    EXPECT_TRUE(script.empty()) << "one blow's draws per fighter struck, none for the others";
}

TEST_F(AttackTest, TheFrontHalfFollowsTheFacing) {
    struct Case {
        float yaw;
        Vector3 offset;
        bool struck;
    };
    // What counts is the part of the offset along the facing. At yaw 90 the facing is +x, so
    // {-0.3, 0, 1} lies slightly behind and is missed; at yaw 0 a target exactly sideways has a
    // part of 0 and is missed too. The last row shows that a small shift up and aside does not
    // matter.
    const Case cases[] = {
        {0.0f, {0.0f, 0.0f, 1.0f}, true},    {0.0f, {1.0f, 0.0f, 0.0f}, false},
        {90.0f, {1.0f, 0.0f, 0.0f}, true},   {90.0f, {-0.3f, 0.0f, 1.0f}, false},
        {180.0f, {0.0f, 0.0f, -1.0f}, true}, {-90.0f, {-1.0f, 0.3f, 0.2f}, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "yaw " << c.yaw << ", target at " << c.offset.x << ", " << c.offset.z);
        const Vector3 at{x += 10.0f, 0.0f, 0.0f};  // each pair well apart from the others
        CharacterStats* attacker = Fighter("Attacker", at, c.yaw);
        CharacterStats* target = Fighter("Target", at + c.offset);
        attacker->StartAttack();
        EXPECT_EQ(target->currentHp < 100.0f, c.struck);
    }
}

TEST_F(AttackTest, TheAttackAnimationSwingsAtItsStartAttackEventUnlessStunned) {
    for (bool stunned : {false, true}) {
        SCOPED_TRACE(stunned ? "stunned" : "free");
        // The first pair is still standing when the second run starts, so the stunned pair is
        // placed 20 units away.
        const Vector3 at{stunned ? 20.0f : 0.0f, 0.0f, 0.0f};
        CharacterStats* attacker =
            Fighter("Attacker", at, 0.0f, [&](CharacterStats& s) { s.stun = stunned; });
        CharacterStats* target = Fighter("Target", at + Vector3{0.0f, 0.0f, 1.0f});
        auto* animator = attacker->gameObject().GetComponent<Animator>();

        attacker->StartAttackAnimation();
        world.StepSeconds(0.3f);  // the swing's moment is 0.36 s into the 0.8 s clip
        EXPECT_EQ(target->currentHp, 100.0f);
        EXPECT_EQ(animator->currentStateName(), stunned ? "Idle" : "Attack");
        // Now 0.5 s in, past the swing's moment at 0.36 s. The next wait ends at 1.5 s, well after
        // the 0.8 s clip, so a second blow or a looping clip would show.
        world.StepSeconds(0.2f);
        EXPECT_EQ(target->currentHp, stunned ? 100.0f : 90.0f);
        world.StepSeconds(1.0f);
        EXPECT_EQ(target->currentHp, stunned ? 100.0f : 90.0f) << "one swing, one blow";
        EXPECT_EQ(animator->currentStateName(), "Idle");
    }
}

TEST_F(AttackTest, TheWeaponStrikesABodyOnceWhenItEntersAndAgainAfterASwitch) {
    CharacterStats* owner = Armed("Owner");
    // Starts outside the volume, so that the later move is a real entry and not an overlap present
    // from the beginning.
    CharacterStats* target = Fighter("Target", {0.0f, 0.0f, 6.0f});
    Settle();
    EXPECT_EQ(target->currentHp, 100.0f);

    target->transform().SetPosition({0.0f, 0.0f, 1.5f});
    Settle();
    EXPECT_EQ(target->currentHp, 90.0f);
    EXPECT_EQ(target->lastDamageCharacter.Get(), owner);
    world.Step(30);
    EXPECT_EQ(target->currentHp, 90.0f) << "staying inside is not a new blow";

    // The step between the two switches lets physics see the volume off; the body still inside
    // then counts as entering anew.
    owner->weapon->WeaponColliderActiv(false);
    Settle();
    owner->weapon->WeaponColliderActiv(true);
    Settle();
    EXPECT_EQ(target->currentHp, 80.0f);
}

TEST_F(AttackTest, ASwitchedOffWeaponStrikesOnlyOnceSwitchedOn) {
    CharacterStats* owner = Armed("Owner");
    CharacterStats* target = Fighter("Target", {0.0f, 0.0f, 6.0f});
    owner->weapon->WeaponColliderActiv(false);
    target->transform().SetPosition({0.0f, 0.0f, 1.5f});
    Settle();
    EXPECT_EQ(target->currentHp, 100.0f);
    owner->weapon->WeaponColliderActiv(true);
    Settle();
    // Extra steps show that the blow is not repeated while the body stays inside.
    world.Step(10);
    EXPECT_EQ(target->currentHp, 90.0f);
}

TEST_F(AttackTest, TheWeaponPassesOverItsOwnerAndTheDead) {
    CharacterStats* owner = Armed("Owner");
    CharacterStats* dead =
        Fighter("Dead", {0.0f, 0.0f, 6.0f}, 0.0f, [](CharacterStats& s) { s.isDead = true; });
    dead->transform().SetPosition({0.0f, 0.0f, 1.5f});
    Settle();
    EXPECT_EQ(dead->currentHp, 100.0f);

    // The owner's body never reaches its own weapon through physics; hand the
    // contact over directly, as a body on another object would.
    owner->weapon->OnTriggerEnter(*owner->gameObject().GetComponent<CapsuleCollider>());
    EXPECT_EQ(owner->currentHp, 100.0f);
    // Stands far out of the weapon's reach, yet is struck, because the contact is handed over by
    // hand. This shows that the owner was spared for being the owner, not because a direct call
    // has no effect.
    CharacterStats* other = Fighter("Other", {0.0f, 0.0f, 9.0f});
    owner->weapon->OnTriggerEnter(*other->gameObject().GetComponent<CapsuleCollider>());
    EXPECT_EQ(other->currentHp, 90.0f);
}

TEST_F(AttackTest, TwoFightersEnteringTogetherAreEachStruckOnceWithTheirOwnRolls) {
    Armed("Owner");
    CharacterStats* left = Fighter("Left", {-0.5f, 0.0f, 6.0f});
    CharacterStats* right = Fighter("Right", {0.5f, 0.0f, 6.0f});
    Settle();
    Script({kLowestFloat, Draw(kUnlucky), Draw(kUnlucky), Draw(kUnlucky),  //
            kHighestFloat, Draw(kUnlucky), Draw(kUnlucky), Draw(kUnlucky)});
    left->transform().SetPosition({-0.5f, 0.0f, 1.5f});
    right->transform().SetPosition({0.5f, 0.0f, 1.5f});
    Settle();
    world.Step(10);
    // Which of the two is reported first is left open, so the values are compared sorted. A shared
    // roll would make them equal, and a second blow would push one lower.
    std::vector<float> hp{left->currentHp, right->currentHp};
    std::sort(hp.begin(), hp.end());
    EXPECT_EQ(hp, (std::vector<float>{89.0f, 91.0f}));
}

TEST_F(AttackTest, AWeaponWhoseOwnerIsGoneStrikesNobody) {
    CharacterStats* owner = Armed("Owner");
    // The weapon outlives its owner's component (a model dresser keeps it).
    WeaponTrigger* weapon = owner->weapon.Get();
    // The weapon pointer is fetched first because the owner cannot be read after this. Destroying
    // the component leaves its game object and the child carrying the weapon in place.
    Object::DestroyImmediate(owner);
    CharacterStats* target = Fighter("Target", {0.0f, 0.0f, 9.0f});
    weapon->OnTriggerEnter(*target->gameObject().GetComponent<CapsuleCollider>());
    EXPECT_EQ(target->currentHp, 100.0f);
}

TEST_F(AttackTest, ACloneOfAnArmedTemplateSwingsItsOwnWeapon) {
    GameObject* bot = world.scene->CreateTemplate("Bot");
    Outfit(*bot, GiveWeapon);
    CharacterStats* clone =
        Object::Instantiate(bot->GetComponent<CharacterStats>(), {}, Quaternion::identity());
    ASSERT_NE(clone, nullptr);
    WeaponTrigger* weapon = clone->weapon.Get();
    ASSERT_NE(weapon, nullptr);
    // The clone's reference must lead to the copied child; one still pointing into the template
    // would have another parent.
    EXPECT_EQ(weapon->transform().parent(), &clone->transform());
    CharacterStats* target = Fighter("Target", {0.0f, 0.0f, 9.0f});
    ASSERT_TRUE(weapon->collider);
    EXPECT_EQ(&weapon->collider->gameObject(), &weapon->gameObject()) << "its own volume, not the template's";
    weapon->OnTriggerEnter(*target->gameObject().GetComponent<CapsuleCollider>());
    // The blow is credited to the clone, so the copied weapon has found its new owner and not the
    // template's fighter.
    EXPECT_EQ(target->lastDamageCharacter.Get(), clone);
}

}  // namespace
}  // namespace qm::testing
