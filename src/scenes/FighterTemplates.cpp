#include "scenes/FighterTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "combat/CharacterMechanics.h"
#include "combat/CharacterStats.h"
#include "combat/WeaponTrigger.h"
#include "framework/ConfigsManager.h"
#include "framework/GameAssets.h"
#include "framework/UpdateManager.h"
#include "framework/XMLManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/SkeletonPose.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/FighterPresentation.h"
#include "presentation/ParticleController.h"
#include "profile/CharacterEquipment.h"
#include "profile/CharacterModel.h"
#include "profile/EquipmentPiece.h"
#include "profile/PlayerProfile.h"
#include "profile/StartEquipmentItem.h"
#include "scenes/FighterModel.h"
#include "scenes/KillFeedTemplate.h"
#include "scenes/ProjectileTemplates.h"
#include "scenes/TriggerRelay.h"

namespace qm {
namespace {

constexpr const char* kFighterController = "Animation/Fighter";
constexpr const char* kModelName = "Model";
constexpr const char* kHitVolumeName = "WeaponHitVolume";

// The body collider: a 2-unit fighter standing on its origin.
constexpr Vector3 kBodyCentre{0.0f, 1.0f, 0.0f};
constexpr float kBodyHeight = 2.0f;
constexpr float kBodyRadius = 0.5f;

// The weapon's box reaches a blade's length ahead of the hand, units.
constexpr Vector3 kHitVolumeSize{0.25f, 0.35f, 1.1f};

// The player's contact volume for the striking dashes: a little wider than
// the mover, which keeps its skin's width off what it runs into.
constexpr const char* kDashContactName = "DashContact";
constexpr float kDashContactRadius = 0.7f;
constexpr float kDashContactHeight = 2.2f;
// Its own layer, so no query for fighters or walls ever finds it.
constexpr int kDashContactLayer = 12;

// Numbers a fighter has before it is dressed: alive, able to walk and swing.
constexpr float kUndressedHp = 100.0f;
constexpr float kUndressedDamage = 10.0f;
constexpr float kUndressedSpeed = 4.0f;  // units per second

// Bots walk a little slower than they could run, so the player can get away.
constexpr float kBotAgentSpeed = 3.5f;        // units per second
constexpr float kBotAgentAngularSpeed = 540;  // degrees per second
constexpr float kBotStoppingDistance = 1.1f;  // units: inside the swing's reach

// The model's own pose while the animation states play: the controller has
// no skeleton, so the swing and the fall are shown by turning the weapon's
// anchor and the whole model. Drawing only; no game rule reads it.
class FighterPose : public Component {
public:
    Ref<Animator> animator;
    Ref<Transform> model;
    Ref<Transform> weaponAnchor;

protected:
    void LateUpdate() override {
        Animator* playing = animator.Get();
        if (!playing) return;
        const AnimatorStateInfo state = playing->GetCurrentStateInfo();
        if (Transform* weapon = weaponAnchor.Get()) {
            weapon->SetLocalRotation(state.IsName("Attack") ? SwingRotation(state.phase)
                                                            : Quaternion::identity());
        }
        if (Transform* body = model.Get()) {
            // Falls on its back over the first 40 % of the death clip.
            const float fall = state.IsName("Dead") ? Mathf::Clamp01(state.phase / 0.4f) : 0.0f;
            body->SetLocalRotation(Quaternion::Euler(-82.0f * fall, 0.0f, 0.0f));
        }
    }
    void OnClone(const CloneMap& map) override {
        map.Remap(animator);
        map.Remap(model);
        map.Remap(weaponAnchor);
    }

private:
    // Wind-up out to the right and raised, the cut across the front around
    // the clip's "StartAttack" moment (0.45), then back to the guard.
    static Quaternion SwingRotation(float phase) {
        float yaw = 0.0f;
        float pitch = 0.0f;
        if (phase < 0.35f) {
            const float t = phase / 0.35f;
            yaw = 70.0f * t;
            pitch = -35.0f * t;
        } else if (phase < 0.55f) {
            const float t = (phase - 0.35f) / 0.2f;
            yaw = Mathf::Lerp(70.0f, -75.0f, t);
            pitch = Mathf::Lerp(-35.0f, 15.0f, t);
        } else {
            const float t = (phase - 0.55f) / 0.45f;
            yaw = Mathf::Lerp(-75.0f, 0.0f, t);
            pitch = Mathf::Lerp(15.0f, 0.0f, t);
        }
        return Quaternion::Euler(pitch, yaw, 0.0f);
    }
};

// One renderer under every piece, hidden with its piece until an outfit shows it.
void DrawPieces(const CharacterEquipment& equipment) {
    for (const auto* pieces :
         {&equipment.helmeMass, &equipment.armorMass, &equipment.pantsMass, &equipment.weaponsMass}) {
        for (const Ref<GameObject>& ref : *pieces) {
            if (GameObject* piece = ref.Get()) FighterModel::DrawAsPrimitive(*piece);
        }
    }
}

// The bare fighter under its pieces: skin and undershirt, sized to the
// model's anchors (head at 1.65, chest at 1.25, hips at 0.5), facing +z.
void BuildBareBody(GameObject& model) {
    const Color skin = Color::FromBytes(226, 186, 150);
    const Color linen = Color::FromBytes(205, 196, 178);
    const Color boots = Color::FromBytes(70, 52, 38);
    CreatePrimitive(model, PrimitiveType::Sphere, skin, {0.0f, 1.66f, 0.0f}, Vector3::one() * 0.3f);  // head
    CreatePrimitive(model, PrimitiveType::Capsule, linen, {0.0f, 1.22f, 0.0f},
                    {0.44f, 0.3f, 0.26f});  // torso
    CreatePrimitive(model, PrimitiveType::Cylinder, linen, {-0.31f, 1.2f, 0.0f},
                    {0.12f, 0.27f, 0.12f});  // arms
    CreatePrimitive(model, PrimitiveType::Cylinder, linen, {0.31f, 1.2f, 0.0f}, {0.12f, 0.27f, 0.12f});
    CreatePrimitive(model, PrimitiveType::Sphere, skin, {-0.31f, 0.93f, 0.0f},
                    Vector3::one() * 0.12f);  // hands
    CreatePrimitive(model, PrimitiveType::Sphere, skin, {0.33f, 0.98f, 0.12f}, Vector3::one() * 0.12f);
    CreatePrimitive(model, PrimitiveType::Cylinder, linen, {-0.11f, 0.5f, 0.0f},
                    {0.15f, 0.44f, 0.15f});  // legs
    CreatePrimitive(model, PrimitiveType::Cylinder, linen, {0.11f, 0.5f, 0.0f}, {0.15f, 0.44f, 0.15f});
    CreatePrimitive(model, PrimitiveType::Box, boots, {-0.11f, 0.07f, 0.04f},
                    {0.17f, 0.14f, 0.26f});  // boots
    CreatePrimitive(model, PrimitiveType::Box, boots, {0.11f, 0.07f, 0.04f}, {0.17f, 0.14f, 0.26f});
}

// The look without models: the bare body and the pieces as primitives.
void BuildPrimitiveModel(GameObject& model, CharacterEquipment& equipment) {
    BuildBareBody(model);
    CharacterModel::BuildEquipmentPieces(model, equipment);
    DrawPieces(equipment);
}

// The drawn model under `root`: the skinned body with every piece (hidden)
// from the model files, or the primitives when they are missing, the outfit
// that shows them, and the shadow beneath. Returns the "Model" child;
// `skinned` says which look it got.
GameObject* BuildModel(GameObject& root, bool& skinned) {
    GameObject* model = root.CreateChild(kModelName);
    auto* equipment = root.AddComponent<CharacterEquipment>();
    skinned = FighterModel::Build(*model, *equipment);
    if (!skinned) BuildPrimitiveModel(*model, *equipment);
    root.AddComponent<BlobShadow>(0.7f);
    return model;
}

// What every fighter has, player or bot, on `root`: numbers, animation,
// model and pieces, weapon volume, presentation.
CharacterStats* BuildFighter(GameObject& root, const FighterSounds& sounds) {
    root.SetLayer(kFighterLayer);
    auto* animator = root.AddComponent<Animator>(AnimatorController::Load(kFighterController));

    bool skinned = false;
    GameObject* model = BuildModel(root, skinned);
    auto* equipment = root.GetComponent<CharacterEquipment>();

    Transform* weaponAnchor =
        model->transform().Find(CharacterModel::AnchorName(EquipmentType::EquipmentPart::weapons));
    GameObject* hitVolume = (weaponAnchor ? weaponAnchor->gameObject() : *model).CreateChild(kHitVolumeName);
    hitVolume->SetLayer(kFighterLayer);
    auto* box = hitVolume->AddComponent<BoxCollider>(kHitVolumeSize);
    box->SetCenter({0.0f, 0.0f, kHitVolumeSize.z * 0.5f});
    box->SetIsTrigger(true);
    box->SetEnabled(false);  // switched on only by animation or scene events
    auto* weapon = hitVolume->AddComponent<WeaponTrigger>();
    weapon->collider = box;
    // The volume is what reads the weapon anchor's place, and only while it is on.
    if (auto* pose = skinned && weaponAnchor ? model->GetComponent<SkeletonPose>() : nullptr)
        pose->AddFollower(*weaponAnchor, *box);

    // Presentation before the stats, so their Awake finds the panel,
    // particles and sounds as siblings.
    FighterPresentation::AddAll(root, sounds, {}, &root.transform());

    auto* stats = root.AddComponent<CharacterStats>();
    stats->maxHp = stats->currentHp = kUndressedHp;
    stats->damage = kUndressedDamage;
    stats->movementSpeed = kUndressedSpeed;
    stats->attackSpeed = 1.0f;
    stats->weapon = weapon;
    stats->characterEquipment = equipment;

    if (skinned) {
        FighterModel::AddRunCadence(root);
    } else {
        auto* pose = root.AddComponent<FighterPose>();
        pose->animator = animator;
        pose->model = &model->transform();
        pose->weaponAnchor = weaponAnchor;
    }
    return stats;
}

// Neither body is a trigger, so a dash would make no trigger contact with
// the fighters it runs into: a trigger volume around the player's body, on a
// child without CharacterStats (projectiles and weapons that touch it pass
// on, and the melee query leaves triggers out), hands its contacts to the
// spells on the player's object. The player's body carries it, so it never
// reports the player's own mover.
void AddDashContact(GameObject& player) {
    GameObject* contact = player.CreateChild(kDashContactName);
    contact->SetLayer(kDashContactLayer);
    auto* volume = contact->AddComponent<CapsuleCollider>(kDashContactRadius, kDashContactHeight);
    volume->SetCenter(kBodyCentre);
    volume->SetIsTrigger(true);
    contact->AddComponent<TriggerRelay>()->target = &player;
}

std::shared_ptr<const EquipmentItem> FindItem(const EquipmentList& list, int itemId) {
    std::shared_ptr<const EquipmentItem> found;
    // The whole list is walked: with two definitions of one id the later
    // wins, as when the profile dresses the player.
    for (const auto& item : list) {
        if (item->itemId == itemId) found = item;
    }
    return found;
}

const EquipmentList& ListOf(const StartEquipmentItem& catalogue, EquipmentType::EquipmentPart part) {
    switch (part) {
        case EquipmentType::EquipmentPart::helmet:
            return catalogue.helmetList;
        case EquipmentType::EquipmentPart::armor:
            return catalogue.armorList;
        case EquipmentType::EquipmentPart::pants:
            return catalogue.pantsList;
        case EquipmentType::EquipmentPart::weapons:
            break;
    }
    return catalogue.weaponsList;
}

// The fighter's numbers as the sum of its pieces' at the profile's item
// levels (the profile's UpdatePlayerParam), with full hit points.
void SetNumbersFrom(CharacterStats& stats, const std::array<std::shared_ptr<const EquipmentItem>, 4>& worn) {
    stats.maxHp = stats.damage = stats.movementSpeed = stats.attackSpeed = stats.criticalChance =
        stats.vampirism = stats.chanceBleeding = stats.chanceDodge = stats.regeneration = 0.0f;
    // Looked up without the singleton's complaint: a sandbox opened by name
    // has no profile, and its fighters wear level-1 pieces. The singleton's
    // cache keeps a thousand bots from searching the scene a thousand times.
    const PlayerProfile* profile = PlayerProfile::FindInstance();
    for (const auto& item : worn) {
        if (!item) continue;
        const int level = profile ? profile->ItemLvl(item->itemId) : 1;
        stats.maxHp += item->ReturnMaxHp(level);
        stats.damage += item->ReturnDamage(level);
        stats.movementSpeed += item->movementSpeed;
        stats.attackSpeed += item->attackSpeed;
        stats.criticalChance += item->criticalChance;
        stats.vampirism += item->vampirism;
        stats.chanceBleeding += item->chanceBleeding;
        stats.chanceDodge += item->chanceDodge;
        stats.regeneration += item->regeneration;
    }
    stats.currentHp = stats.maxHp;
    // A fighter already in play redraws its panel; one still being built
    // draws it when it wakes.
    if (stats.isActiveAndEnabled()) stats.StartUpdateCharacterUI();
}

}  // namespace

GameObject* FighterTemplates::CreatePlayer(Scene& scene, const FighterSounds& sounds) {
    GameObject* player = scene.CreateGameObject("Player");
    // Hidden while it is assembled, so in a running scene too every part
    // wakes with its siblings and its scene data already in place.
    player->SetActive(false);
    player->SetTag("Player");
    auto* controller = player->AddComponent<CharacterController>();
    controller->SetCenter(kBodyCentre);
    controller->SetHeight(kBodyHeight);
    controller->SetRadius(kBodyRadius);
    // The mover is the player's body collider; the kinematic body beside it
    // is what a swing's sphere query reads the CharacterStats from. A second
    // collider would be struck a second time by every swing.
    auto* body = player->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);

    CharacterStats* stats = BuildFighter(*player, sounds);
    stats->name = "Player";
    stats->isPlayer = true;
    stats->expForKillingl = kPlayerExpForKilling;
    player->AddComponent<CharacterMechanics>();
    AddDashContact(*player);
    ProjectileTemplates::Wire(scene, *player->GetComponent<ParticleController>());
    player->SetActive(true);
    return player;
}

GameObject* FighterTemplates::CreatePreviewCharacter(Scene& scene) {
    GameObject* preview = scene.CreateGameObject("PreviewCharacter");
    preview->SetActive(false);
    preview->AddComponent<Animator>(AnimatorController::Load(kFighterController));
    bool skinned = false;  // either look stands still on the menu's stone
    BuildModel(*preview, skinned);
    preview->SetActive(true);
    return preview;
}

GameObject* FighterTemplates::CreateBotTemplate(Scene& scene, const FighterSounds& sounds) {
    GameObject* bot = scene.CreateTemplate("Enemy");
    auto* capsule = bot->AddComponent<CapsuleCollider>(kBodyRadius, kBodyHeight);
    capsule->SetCenter(kBodyCentre);
    auto* body = bot->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);  // the agent drives it
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    auto* agent = bot->AddComponent<NavMeshAgent>();
    agent->SetSpeed(kBotAgentSpeed);
    agent->SetAngularSpeed(kBotAgentAngularSpeed);
    agent->SetStoppingDistance(kBotStoppingDistance);
    agent->SetRadius(kBodyRadius);
    agent->SetHeight(kBodyHeight);

    CharacterStats* stats = BuildFighter(*bot, sounds);
    stats->name = "Bot";
    stats->expForKillingl = kBotExpForKilling;
    ProjectileTemplates::Wire(scene, *bot->GetComponent<ParticleController>());
    return bot;
}

GameObject* FighterTemplates::CreateDoll(Scene& scene) {
    GameObject* doll = scene.CreateGameObject("Doll");
    GameObject* model = doll->CreateChild(kModelName);
    auto* equipment = doll->AddComponent<CharacterEquipment>();
    if (FighterModel::Build(*model, *equipment)) {
        // A statue: the fighter's guard, held.
        auto* animator = doll->AddComponent<Animator>(AnimatorController::Load(kFighterController));
        animator->SetSpeed(0.0f);
    } else {
        BuildPrimitiveModel(*model, *equipment);
    }
    return doll;
}

FighterTemplates::Managers FighterTemplates::AddSceneManagers(Scene& scene, GameObject* botTemplate) {
    scene.CreateGameObject("UpdateManager")->AddComponent<UpdateManager>();
    GameObject* configs = scene.CreateGameObject("Configs");
    configs->AddComponent<ConfigsManager>();
    configs->AddComponent<XMLManager>();
    Managers managers;
    managers.catalogue = scene.CreateGameObject("StartEquipmentItem")->AddComponent<StartEquipmentItem>();
    managers.catalogue->StartLoadEquipmentItem();
    managers.assets = scene.CreateGameObject("GameAssets")->AddComponent<GameAssets>();
    managers.assets->pfDamagePopup = FighterPresentation::CreateDamagePopupTemplate(scene);
    managers.assets->mrderReport = CreateKillFeedTemplate(scene);
    managers.assets->enemy = botTemplate;
    return managers;
}

void FighterTemplates::DressPlayer(GameObject& player, StartEquipmentItem& catalogue) {
    auto* equipment = player.GetComponent<CharacterEquipment>();
    auto* stats = player.GetComponent<CharacterStats>();
    if (!equipment || !stats) return;
    PlayerProfile* profile = PlayerProfile::FindInstance();
    if (!profile) {
        Dress(player, catalogue, kStartingOutfit);
        return;
    }
    catalogue.StartEquipmentPlayerCharacter(*equipment);
    SetNumbersFrom(*stats, {profile->currentHelmet, profile->currentArmor, profile->currentPants,
                            profile->currentWeapons});
}

void FighterTemplates::Dress(GameObject& fighter, StartEquipmentItem& catalogue, const OutfitIds& outfit) {
    auto* equipment = fighter.GetComponent<CharacterEquipment>();
    auto* stats = fighter.GetComponent<CharacterStats>();
    if (!equipment || !stats) return;
    std::array<std::shared_ptr<const EquipmentItem>, 4> worn;
    for (std::size_t i = 0; i < worn.size(); ++i) {
        const EquipmentType::EquipmentPart part = EquipmentType::kParts[i];
        worn[i] = FindItem(ListOf(catalogue, part), outfit[i]);
        if (worn[i]) equipment->ActivEquipmentElement(part, worn[i]->equipmentModel);
    }
    SetNumbersFrom(*stats, worn);
}

}  // namespace qm
