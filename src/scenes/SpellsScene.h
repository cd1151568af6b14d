#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class CharacterStats;
class Scene;
class SkillButton;

/// The spells sandbox: the player in the arena with the battle overlay,
/// training opponents that come back when they fall, the level-up choices
/// with every spell and upgrade in their pools, and keys for the three spell
/// buttons (1/2/3, or a controller's X, Y and B; J, Space or A strike).
inline constexpr const char* kSpellsScene = "spells";

/// Keeps the training going: as many opponents as `opponents` in play (one
/// cloned from the bot template, at a spawn point away from the player,
/// whenever one's body is gone), each worth enough experience that the
/// player levels every one or two kills, and the player revived after
/// `reviveDelay` seconds down.
class SpellsRange : public Component {
public:
    Ref<CharacterStats> player;
    std::vector<Ref<Transform>> spawnPoints;
    int opponents = 3;
    float reviveDelay = 3.0f;       ///< seconds the player lies before rising again
    float minSpawnDistance = 6.0f;  ///< units between the player and a new opponent
    /// Experience a kill gives per level of the player: a level L costs 100 × L,
    /// so 60 × L brings the next level every one or two kills.
    int expPerPlayerLevel = 60;
    /// The opponents' share of their outfit's damage: they are there to be beaten.
    float opponentDamageShare = 0.5f;

    /// Opponents cloned so far.
    int opponentsSpawned() const { return spawned_; }
    /// The opponents in play (also those lying dead).
    std::vector<CharacterStats*> opponentsInPlay() const;

protected:
    void Update() override;
    void OnClone(const CloneMap& map) override;

private:
    CharacterStats* SpawnOpponent();
    Transform* ChooseSpawnPoint() const;
    void PriceOpponents(int playerLevel);

    std::vector<Ref<CharacterStats>> inPlay_;
    int spawned_ = 0;
    int pricedForLevel_ = 0;
    float playerDownFor_ = 0.0f;  // seconds
};

/// The sandbox's keys: the attack, and each spell button's press.
class SpellsKeyboard : public Component {
public:
    Ref<CharacterStats> player;
    std::array<Ref<SkillButton>, 3> spellButtons;

protected:
    void Update() override;
    void OnClone(const CloneMap& map) override;
};

void BuildSpellsScene(Scene& scene);

}  // namespace qm
