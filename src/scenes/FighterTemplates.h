#pragma once

#include <array>

#include "profile/EquipmentType.h"

namespace qm {

class CharacterEquipment;
class CharacterStats;
class GameAssets;
class GameObject;
class Scene;
class StartEquipmentItem;
struct FighterSounds;

/// Every fighter's colliders sit on this physics layer, apart from the
/// level's walls (8) and floor (9), so queries can ask for fighters alone.
inline constexpr int kFighterLayer = 10;

/// Item ids of an outfit, one per part in EquipmentType::EquipmentPart order
/// (helmet, armour, trousers, weapon).
using OutfitIds = std::array<int, EquipmentType::kParts.size()>;

/// What a new account wears: wool hood, padded jacket, linen trousers, short sword.
inline constexpr OutfitIds kStartingOutfit{20, 0, 40, 60};

/// The fighters of a scene as the game builds them in code. Every fighter has
/// the same parts: CharacterStats on its root, an Animator playing
/// "Animation/Fighter", the overhead panel, particles and sounds of
/// FighterPresentation, a CharacterEquipment with the model's pieces under a
/// "Model" child (each piece drawn by its own renderers, so showing a piece
/// shows it on screen), and a "WeaponHitVolume" with a WeaponTrigger whose box
/// starts switched off. Melee swings find a fighter through its body collider
/// and the kinematic Rigidbody on the same object as its CharacterStats.
struct FighterTemplates {
    /// Experience a fighter's killer receives, by kind.
    static constexpr int kPlayerExpForKilling = 100;
    static constexpr int kBotExpForKilling = 50;

    /// The player's fighter, tagged "Player", in the scene: walks with a
    /// CharacterController (centre (0, 1, 0), height 2, radius 0.5) under
    /// CharacterMechanics. Numbers start at one hit point until dressed.
    static GameObject* CreatePlayer(Scene& scene, const FighterSounds& sounds);

    /// The menu's preview character: the fighters' model with every piece and
    /// its outfit (CharacterEquipment on the root), standing idle; no numbers,
    /// body, controls or sounds. Undressed until an outfit shows its pieces.
    static GameObject* CreatePreviewCharacter(Scene& scene);

    /// The bot, as a template (Scene::CreateTemplate) for Instantiate: a
    /// CapsuleCollider body and a Rigidbody kept kinematic while its
    /// NavMeshAgent drives it; no CharacterMechanics, not tagged "Player".
    static GameObject* CreateBotTemplate(Scene& scene, const FighterSounds& sounds);

    /// A figure that only shows an outfit (the battle's doll): the bare model
    /// under a "Model" child with every piece hidden until an outfit shows it,
    /// and a CharacterEquipment on the root; no numbers or body, and its
    /// Animator holds the guard pose still, as a statue would.
    static GameObject* CreateDoll(Scene& scene);

    /// The managers a scene with fighters needs: the UpdateManager for their
    /// tick, XMLManager and ConfigsManager (level-ups read MaxHpLvlUp from
    /// "XML/MainConfigs"), the catalogue (StartEquipmentItem, loaded), and a
    /// GameAssets holding the damage-popup and kill-feed templates and
    /// `botTemplate` as `enemy`.
    struct Managers {
        GameAssets* assets = nullptr;
        StartEquipmentItem* catalogue = nullptr;
    };
    static Managers AddSceneManagers(Scene& scene, GameObject* botTemplate);

    /// Dresses the player: from the profile's worn pieces when a PlayerProfile
    /// is loaded (StartEquipmentPlayerCharacter), else with kStartingOutfit;
    /// then sets its numbers to the sum of the pieces' (as the profile's
    /// UpdatePlayerParam) with full hit points.
    static void DressPlayer(GameObject& player, StartEquipmentItem& catalogue);

    /// Shows the pieces of `outfit` on `fighter` and sets its numbers to their
    /// sum at the profile's item levels (level 1 without a profile), with full
    /// hit points. An id the catalogue does not have leaves that part bare and
    /// adds nothing.
    static void Dress(GameObject& fighter, StartEquipmentItem& catalogue, const OutfitIds& outfit);
};

}  // namespace qm
