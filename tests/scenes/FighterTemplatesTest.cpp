// The fighters as the scenes build them: every part wired, clones owning
// their own parts, the outfit visible and the numbers those of the pieces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "combat/CharacterMechanics.h"
#include "combat/CharacterStats.h"
#include "combat/WeaponTrigger.h"
#include "framework/GameAssets.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonPose.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CharacterAudioSourceController.h"
#include "presentation/CharacterUI.h"
#include "presentation/FighterPresentation.h"
#include "presentation/ParticleController.h"
#include "profile/CharacterEquipment.h"
#include "profile/CharacterModel.h"
#include "profile/StartEquipmentItem.h"
#include "scenes/FighterTemplates.h"
#include "scenes/GameSystems.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using Part = EquipmentType::EquipmentPart;

// A running scene with the fighters' managers, the bot template and the
// player dressed in the starting outfit.
struct FighterWorld : testing::HeadlessWorld {
    // The template that CloneBot copies. Tests dress and move the clones and leave this one as it
    // was built.
    GameObject* bot = nullptr;
    GameObject* player = nullptr;
    FighterTemplates::Managers managers;

    // The order matters: the managers need the finished bot template, and the player is dressed
    // from the catalogue that the managers bring.
    FighterWorld() {
        AddSimulationSystems(engine);
        const FighterSounds sounds = FighterSounds::Load();
        bot = FighterTemplates::CreateBotTemplate(*scene, sounds);
        managers = FighterTemplates::AddSceneManagers(*scene, bot);
        player = FighterTemplates::CreatePlayer(*scene, sounds);
        FighterTemplates::DressPlayer(*player, *managers.catalogue);
    }

    GameObject* CloneBot(Vector3 at) { return Object::Instantiate(bot, at, Quaternion::identity()); }
};

// What draws a piece: its model, or its primitive shape without one.
const Component* DrawnBy(const GameObject& piece) {
    // The skinned renderer sits on the piece itself, while a primitive may sit on a child. The
    // search includes inactive children, so the renderer of a hidden piece is found too and can be
    // asked whether it draws.
    if (const auto* skinned = piece.GetComponent<SkinnedMeshRenderer>()) return skinned;
    return piece.GetComponentInChildren<MeshRenderer>(true);
}

// A part may be a component or a game object, so both casts are tried. Null passes through both
// casts as null and gives false, so a reference that was never set fails the same check as one
// that leads elsewhere.
bool Inside(const Object* part, const GameObject& root) {
    const auto* component = dynamic_cast<const Component*>(part);
    const GameObject* object = component ? &component->gameObject() : dynamic_cast<const GameObject*>(part);
    return object && object->transform().IsChildOf(root.transform());
}

// Every part a fighter's components point at lies in the fighter's own tree.
void ExpectOwnParts(const GameObject& fighter) {
    // The fatal checks leave only this function, so the calling test goes on with its own checks
    // after one of them fails. On a clone, a reference still leading to the template it was copied
    // from is what these checks catch.
    auto* stats = fighter.GetComponent<CharacterStats>();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->weapon);
    EXPECT_TRUE(Inside(stats->weapon.Get(), fighter));
    ASSERT_TRUE(stats->characterEquipment);
    EXPECT_EQ(&stats->characterEquipment->gameObject(), &fighter);

    auto* ui = fighter.GetComponent<CharacterUI>();
    ASSERT_NE(ui, nullptr);
    for (const Object* part :
         std::initializer_list<const Object*>{ui->characterUiCanvas.Get(), ui->healthBar.Get(),
                                              ui->characterName.Get(), ui->healthText.Get()}) {
        EXPECT_TRUE(Inside(part, fighter)) << "an overhead panel part outside " << fighter.name();
    }
    auto* particles = fighter.GetComponent<ParticleController>();
    ASSERT_NE(particles, nullptr);
    for (const Ref<ParticleSystem>* effect :
         {&particles->lvlUpParticle, &particles->healStream, &particles->shield, &particles->stun,
          &particles->deafeningWave}) {
        EXPECT_TRUE(Inside(effect->Get(), fighter)) << "an effect outside " << fighter.name();
    }
    auto* equipment = fighter.GetComponent<CharacterEquipment>();
    ASSERT_NE(equipment, nullptr);
    for (Part part : EquipmentType::kParts) {
        // Selects the equipment list for the part; whatever is not a helmet, armor or pants falls
        // through to the weapons.
        const auto& pieces = part == Part::helmet  ? equipment->helmeMass
                             : part == Part::armor ? equipment->armorMass
                             : part == Part::pants ? equipment->pantsMass
                                                   : equipment->weaponsMass;
        // An empty list would let the loop below pass without checking anything, so its size is
        // first held against the model's table of pieces.
        ASSERT_EQ(pieces.size(), CharacterModel::Pieces(part).size());
        for (const Ref<GameObject>& piece : pieces) {
            ASSERT_TRUE(Inside(piece.Get(), fighter));
            const auto* skinned = piece->GetComponent<SkinnedMeshRenderer>();
            ASSERT_NE(skinned, nullptr) << piece->name() << " is drawn from its model";
            // Compared by address: an equal pose on another fighter is not enough, since a clone's
            // clothes would then bend with the template's movements.
            EXPECT_EQ(skinned->pose(), fighter.GetComponentInChildren<SkeletonPose>())
                << piece->name() << " bends with its own fighter's skeleton";
        }
    }
}

// What a swing's sphere query finds of `fighter`: each collider reported
// with the fighter's stats on its body.
int TimesFoundBySwing(const CharacterStats& fighter) {
    // Fighters may have been created or moved since the last physics step. This brings the
    // colliders up to their transforms before the query.
    Physics::SyncTransforms();
    int found = 0;
    // Colliders are counted, not fighters: one with two colliders on its body would return 2,
    // meaning that a single swing finds it twice. The sphere has a radius of 0.8 around the
    // fighter's origin.
    for (Collider* collider : Physics::OverlapSphere(fighter.transform().position(), 0.8f)) {
        Rigidbody* body = collider->attachedRigidbody();
        if (body && body->GetComponent<CharacterStats>() == &fighter) ++found;
    }
    return found;
}

TEST(FighterTemplates, PlayerHasEveryPartWired) {
    FighterWorld world;
    GameObject& player = *world.player;
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(player.layer(), kFighterLayer);
    auto* stats = player.GetComponent<CharacterStats>();
    EXPECT_TRUE(stats->isPlayer);
    EXPECT_GT(stats->expForKillingl, 0);
    EXPECT_NE(player.GetComponent<CharacterMechanics>(), nullptr);
    EXPECT_NE(player.GetComponent<Animator>()->controller(), nullptr);
    auto* controller = player.GetComponent<CharacterController>();
    ASSERT_NE(controller, nullptr);
    // A center at 1 with a height of 2 makes the capsule reach from 0 to 2, so the fighter's
    // origin is at its feet.
    EXPECT_EQ(controller->center(), (Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(controller->height(), 2.0f);
    EXPECT_FLOAT_EQ(controller->radius(), 0.5f);
    ASSERT_NE(player.GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(player.GetComponent<Rigidbody>()->isKinematic());
    ExpectOwnParts(player);
    EXPECT_EQ(TimesFoundBySwing(*stats), 1) << "struck once per swing, through its kinematic body";

    auto* sounds = player.GetComponent<CharacterAudioSourceController>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_FALSE(sounds->audioClipAttack.empty());
    EXPECT_TRUE(sounds->audioClipMiss);
    auto* ui = player.GetComponent<CharacterUI>();
    EXPECT_EQ(ui->characterName->text(), "Player");

    // The weapon volume starts off and, switched on, strikes for its owner.
    BoxCollider* box = stats->weapon->collider.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_FALSE(box->enabled());
    // The victim stands one unit from the player along z, within reach of the weapon volume.
    GameObject* victim = world.CloneBot(player.transform().position() + Vector3{0.0f, 0.0f, 1.0f});
    auto* victimStats = victim->GetComponent<CharacterStats>();
    victimStats->chanceDodge = -1.0f;  // never dodges
    // These steps run with the weapon still off: full health after them shows that standing this
    // close costs nothing, so the loss below comes from switching the volume on.
    world.Step(2);
    EXPECT_EQ(victimStats->currentHp, victimStats->maxHp);
    stats->weapon->WeaponColliderActiv(true);
    // The hit comes through the trigger, which is noticed when physics steps; nothing is expected
    // from the switching alone.
    world.Step(3);
    EXPECT_LT(victimStats->currentHp, victimStats->maxHp);
    EXPECT_EQ(victimStats->lastDamageCharacter.Get(), stats);
}

// Adds up the starting pieces straight from the catalogue and compares the sums with the stats, so
// the test holds no numbers of its own and survives a change of balance.
TEST(FighterTemplates, PlayerNumbersAreTheSumOfTheStartingPieces) {
    FighterWorld world;
    const StartEquipmentItem& catalogue = *world.managers.catalogue;
    float hp = 0.0f, damage = 0.0f, speed = 0.0f, attackSpeed = 0.0f;
    int found = 0;
    for (const EquipmentList* list :
         {&catalogue.helmetList, &catalogue.armorList, &catalogue.pantsList, &catalogue.weaponsList}) {
        for (const auto& item : *list) {
            // Each catalogue item is held against the ids of the outfit, and `found` counts the
            // matches over all four lists.
            for (int id : kStartingOutfit) {
                if (item->itemId != id) continue;
                hp += item->ReturnMaxHp(1), damage += item->ReturnDamage(1);
                speed += item->movementSpeed, attackSpeed += item->attackSpeed;
                ++found;
            }
        }
    }
    // Four matches are needed before the sums mean anything. An id missing from the lists or
    // listed twice shifts the count, and with no match at all the sums would be zero.
    ASSERT_EQ(found, 4);
    auto* stats = world.player->GetComponent<CharacterStats>();
    EXPECT_FLOAT_EQ(stats->maxHp, hp);
    // Dressing must also fill the health to the new maximum, so the player does not start out
    // wounded.
    EXPECT_FLOAT_EQ(stats->currentHp, hp);
    EXPECT_FLOAT_EQ(stats->damage, damage);
    EXPECT_FLOAT_EQ(stats->movementSpeed, speed);
    EXPECT_FLOAT_EQ(stats->attackSpeed, attackSpeed);
    auto* equipment = world.player->GetComponent<CharacterEquipment>();
    ASSERT_TRUE(equipment->selectHelme);
    EXPECT_EQ(equipment->selectHelme->name(), "Helmet_WoolHood");
    ASSERT_TRUE(equipment->selectWeapons);
    EXPECT_EQ(equipment->selectWeapons->name(), "Weapon_ShortSword");
}

TEST(FighterTemplates, BotCloneOwnsItsParts) {
    FighterWorld world;
    // The template handed to the managers must be the very object that GameAssets gives out as the
    // enemy, not a copy of it.
    EXPECT_EQ(GameAssets::instance()->enemy.Get(), world.bot);
    EXPECT_TRUE(GameAssets::instance()->pfDamagePopup);
    GameObject* clone = world.CloneBot({3.0f, 0.0f, 3.0f});
    EXPECT_NE(clone->tag(), "Player");
    EXPECT_EQ(clone->layer(), kFighterLayer);
    // What sets a bot apart from the player: no CharacterMechanics, but a NavMeshAgent. The body,
    // the layer and the wired parts follow the same rules for both.
    EXPECT_EQ(clone->GetComponent<CharacterMechanics>(), nullptr);
    EXPECT_NE(clone->GetComponent<NavMeshAgent>(), nullptr);
    EXPECT_TRUE(clone->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(clone->GetComponent<CharacterStats>()->isPlayer);
    ExpectOwnParts(*clone);
    EXPECT_EQ(TimesFoundBySwing(*clone->GetComponent<CharacterStats>()), 1);

    // Dressing the clone shows its pieces, not the template's.
    FighterTemplates::Dress(*clone, *world.managers.catalogue, kStartingOutfit);
    auto* equipment = clone->GetComponent<CharacterEquipment>();
    ASSERT_TRUE(equipment->selectArmor);
    EXPECT_TRUE(equipment->selectArmor->activeInHierarchy());
    EXPECT_TRUE(Inside(equipment->selectArmor.Get(), *clone));
    // The template must stay undressed; a piece selected on it would show that the clone shares
    // its equipment.
    EXPECT_FALSE(world.bot->GetComponent<CharacterEquipment>()->selectArmor);
}

TEST(FighterTemplates, ActivEquipmentElementChangesWhichPiecesAreDrawn) {
    FighterWorld world;
    auto* equipment = world.player->GetComponent<CharacterEquipment>();
    // An unknown name is recorded as a failure and not just returned as false; otherwise a
    // misspelt piece would satisfy the EXPECT_FALSE checks below.
    auto drawn = [&](const char* pieceName) {
        for (const Ref<GameObject>& piece : equipment->helmeMass) {
            if (piece->name() == pieceName) return DrawnBy(*piece)->isActiveAndEnabled();
        }
        ADD_FAILURE() << "no piece " << pieceName;
        return false;
    };
    EXPECT_TRUE(drawn("Helmet_WoolHood"));
    EXPECT_FALSE(drawn("Helmet_GreatHelm"));
    equipment->ActivEquipmentElement(Part::helmet, "Helmet_GreatHelm");
    EXPECT_FALSE(drawn("Helmet_WoolHood"));
    EXPECT_TRUE(drawn("Helmet_GreatHelm"));
    // The two names checked above leave the other helmets open, so all of them are counted: one
    // drawn in total means that the change left nothing else on the head.
    int helmetsDrawn = 0;
    for (const Ref<GameObject>& piece : equipment->helmeMass) {
        helmetsDrawn += DrawnBy(*piece)->isActiveAndEnabled() ? 1 : 0;
    }
    EXPECT_EQ(helmetsDrawn, 1);
}

// The game's content less some of its files, in use while it lives.
class ContentWithout {
public:
    // Works on a copy in the temporary directory, so the real content is never touched. Whatever
    // stands at that path is removed first, then the copy is thinned out and made the content
    // root. The cache is cleared last, as models loaded earlier from the full content would hide
    // the missing files.
    explicit ContentWithout(std::initializer_list<const char*> removed) {
        namespace fs = std::filesystem;
        fs::remove_all(root_);
        fs::copy(Resources::ContentRoot(), root_, fs::copy_options::recursive);
        // Takes a whole directory such as "Models" as well as a single file, relative to the
        // content root.
        for (const char* path : removed) fs::remove_all(root_ / path);
        Resources::SetContentRoot(root_);
        ModelAsset::ClearCache();
    }
    // The root is set back and the cached models are dropped before the copy is deleted, so a
    // later load does not look in a directory that is gone.
    ~ContentWithout() {
        Resources::SetContentRoot({});
        ModelAsset::ClearCache();
        std::filesystem::remove_all(root_);
    }

private:
    // The process id keeps test processes running side by side apart. Within one process the path
    // is always the same, so two of these must not be alive at once.
    std::filesystem::path root_ =
        std::filesystem::temp_directory_path() / ("qm_content_without_" + std::to_string(::getpid()));
};

// Content without the models: the fighters keep the primitive look, and say so.
TEST(FighterTemplates, WithoutTheModelsFightersAreDrawnWithPrimitives) {
    // Declared before the world, which loads its models while it is being built. Locals are
    // destroyed in reverse order, so the world is also gone before the files are.
    ContentWithout content({"Models"});
    FighterWorld world;
    EXPECT_TRUE(Log::Contains("Models/Fighter"));
    // Without the model there is no skeleton, so the absence of a pose shows that the body itself
    // fell back and not just its pieces.
    EXPECT_EQ(world.player->GetComponentInChildren<SkeletonPose>(), nullptr);
    auto* equipment = world.player->GetComponent<CharacterEquipment>();
    for (const Ref<GameObject>& piece : equipment->helmeMass) {
        // Inactive children are included, because the helmets that are not worn are hidden but
        // must still have their primitive.
        ASSERT_NE(piece->GetComponentInChildren<MeshRenderer>(true), nullptr) << piece->name();
        EXPECT_EQ(piece->GetComponent<SkinnedMeshRenderer>(), nullptr);
    }
    EXPECT_TRUE(DrawnBy(*equipment->selectHelme)->isActiveAndEnabled()) << "the worn hood still shows";
}

// One piece's file missing: that piece alone is a primitive, and it still
// moves with the body (its anchor rides the head).
TEST(FighterTemplates, APieceWithoutItsFileIsItsPrimitiveOnTheSkinnedBody) {
    ContentWithout content({"Models/Helmet_WoolHood.glb"});
    FighterWorld world;
    EXPECT_TRUE(Log::Contains("Helmet_WoolHood"));
    auto* equipment = world.player->GetComponent<CharacterEquipment>();
    ASSERT_NE(world.player->GetComponentInChildren<SkeletonPose>(), nullptr);
    for (const Ref<GameObject>& piece : equipment->helmeMass) {
        const bool missing = piece->name() == "Helmet_WoolHood";
        // Compares two truths: the hood must lack a skinned renderer and each other helmet must
        // have one, so a fallback that spread to its neighbours fails here as well.
        EXPECT_EQ(piece->GetComponent<SkinnedMeshRenderer>() == nullptr, missing) << piece->name();
    }
    GameObject* hood = equipment->selectHelme.Get();
    ASSERT_NE(hood, nullptr);
    ASSERT_EQ(hood->name(), "Helmet_WoolHood");
    // One step poses the body before the standing height is read, so that both heights come from a
    // stepped frame.
    world.Step();
    const Vector3 standing = hood->transform().position();
    // Phase 1 is the end of the state, with the fighter down. The primitive hood is not bent by
    // the skeleton, so its own transform has to be carried along; a drop of more than one unit
    // shows that it was.
    world.player->GetComponent<Animator>()->Play("Dead", 1.0f);
    world.Step();
    EXPECT_LT(hood->transform().position().y, standing.y - 1.0f) << "the hood lies down with its fighter";
}

}  // namespace
}  // namespace qm
