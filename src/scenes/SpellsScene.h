#pragma once

#include <array>
#include <vector>

#include "combat/FighterRegistry.h"
#include "combat/RevivalOffer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"

namespace qm {

class CharacterStats;
class LvlUpUpgradManager;
class StartEquipmentItem;
class Scene;
class SkillButton;
class Transform;

/// The spells sandbox: the player in the arena with the battle overlay,
/// training opponents that come back when they fall, the level-up choices
/// with every spell the game has and every upgrade in their pools, and keys
/// for the three spell buttons (1/2/3, or a controller's X, Y and B; J, Space
/// or A strike). It opens with the first spell choice waiting.
inline constexpr const char* kSpellsScene = "spells";
/// The environment variable that gives the sandbox a scripted round
/// (SpellsPlan, e.g. "iceBall@90 shield@120"); unset, the sandbox is played by hand.
inline constexpr const char* kSpellsPlayVariable = "QM_SPELLS_PLAY";

/// The sandbox's registry of living fighters and its referee: it keeps
/// `opponents` training opponents in play (a fallen one is replaced at once,
/// at a spawn point away from the player), prices each kill so that the
/// player levels every one or two kills, and raises the fallen player after
/// `reviveDelay` seconds: here the player's death ends nothing.
class SpellsRange : public FighterRegistry {
public:
    Ref<CharacterStats> player;
    /// The catalogue the player is dressed from when the sandbox starts.
    Ref<StartEquipmentItem> catalogue;
    std::vector<Ref<Transform>> spawnPoints;
    int opponents = 3;
    /// The level the player starts at; every level above 1 is a choice
    /// waiting when the sandbox opens (2: the first spell choice).
    int startLevel = 2;
    float reviveDelay = 3.0f;       ///< seconds the player lies before rising again
    float minSpawnDistance = 6.0f;  ///< units between the player and a new opponent
    /// Experience a kill gives per level of the player: a level L costs 100 × L,
    /// so 60 × L brings the next level every one or two kills.
    int expPerPlayerLevel = 60;
    /// The opponents' share of their outfit's damage: they are there to be beaten.
    float opponentDamageShare = 0.5f;

    /// Lists a fighter that came into play (or rose again).
    void AddCharacterToList(CharacterStats* _character) override;
    /// Takes a fallen fighter off the list.
    void RemoveCharacterToList(CharacterStats* _character) override;
    /// The player fell and no revival was offered: the player rises after
    /// `reviveDelay` seconds; the training goes on.
    void EndBattle() override;
    /// Clones one opponent from the bot template at spawn point `numPos`, or
    /// at a random one away from the player for −1 (or an index out of range).
    void EnemySpawn(int numPos) override;
    /// Every opponent that falls is replaced at once.
    bool ReplacesFallenBots() const override { return true; }

    /// Opponents cloned so far.
    int opponentsSpawned() const { return spawned_; }
    /// The living fighters, the player included while standing.
    std::vector<CharacterStats*> livingFighters() const;

protected:
    void Start() override;
    void Update() override;
    void OnClone(const CloneMap& map) override;

private:
    Transform* ChooseSpawnPoint(int numPos) const;
    void PriceOpponents(int playerLevel);

    std::vector<Ref<CharacterStats>> living_;
    int spawned_ = 0;
    int pricedForLevel_ = 0;
    bool playerDown_ = false;
    float playerDownFor_ = 0.0f;  // seconds
};

/// The sandbox has no rewarded videos: the player's death offers no revival,
/// and the range raises the player itself.
class SpellsRevival : public RevivalOffer {
public:
    bool CanResurrection() const override { return false; }
    void PlayerResurrection() override {}
    void RenewResurrection() override {}
};

/// The sandbox's keys: the attack, and each spell button's press. While the
/// level-up choice panel is shown the same keys pick choice 1, 2 or 3, so a
/// controller alone can play.
class SpellsKeyboard : public Component {
public:
    /// The swing: J, Space, or the controller's bottom face button.
    static constexpr std::array<KeyCode, 3> kAttackKeys{KeyCode::J, KeyCode::Space, KeyCode::JoystickButton0};
    /// Spell button (and choice) i: the number row, and the controller's
    /// left, top and right face buttons.
    static constexpr std::array<std::array<KeyCode, 2>, 3> kSpellKeys{{
        {KeyCode::Alpha1, KeyCode::JoystickButton2},
        {KeyCode::Alpha2, KeyCode::JoystickButton3},
        {KeyCode::Alpha3, KeyCode::JoystickButton1},
    }};

    Ref<CharacterStats> player;
    Ref<LvlUpUpgradManager> choices;
    std::array<Ref<SkillButton>, 3> spellButtons;

protected:
    void Update() override;
    void OnClone(const CloneMap& map) override;
};

void BuildSpellsScene(Scene& scene);

}  // namespace qm
