// BattleSceneManager::EnemySpawn: one new bot, from the template to its
// numbers. Kept apart from the rest of the manager because it is the one
// place that knows how a bot is outfitted.
#include <string>

#include "battle/BattleSceneManager.h"
#include "battle/BotOutfit.h"
#include "battle/NicknameGenerator.h"
#include "combat/CharacterStats.h"
#include "combat/LevelChoices.h"
#include "framework/GameAssets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Quaternion.h"
#include "profile/CharacterEquipment.h"
#include "profile/EquipmentItem.h"
#include "profile/PlayerProfile.h"
#include "profile/StartEquipmentItem.h"

namespace qm {
namespace {

// The array follows the part order of EquipmentType::kParts (helmet, armour, trousers, weapon), so
// an index means the same part here, in the pieces and in bandReported_. `part` must be below 4.
const EquipmentList& ListOf(const StartEquipmentItem& catalogue, std::size_t part) {
    const EquipmentList* lists[] = {&catalogue.helmetList, &catalogue.armorList, &catalogue.pantsList,
                                    &catalogue.weaponsList};
    return *lists[part];
}

}  // namespace

// Places one bot at spawn point `numPos`, or at a random one for -1. The clone is created and
// registered first; level, pieces, name, models and numbers are then written to the live object.
void BattleSceneManager::EnemySpawn(int numPos) {
    const int points = static_cast<int>(enemySpawnPos.size());
    if (points == 0) {
        Log::Error("BattleSceneManager::EnemySpawn: no spawn points; no bot comes");
        return;
    }
    if (numPos != -1 && (numPos < 0 || numPos >= points)) {
        Log::Error("BattleSceneManager::EnemySpawn(" + std::to_string(numPos) +
                   "): the spawn points are 0 to " + std::to_string(points - 1) + "; a random one is used");
        numPos = -1;
    }
    if (numPos == -1) numPos = Random::Range(0, points);

    GameAssets* assets = GameAssets::instance();
    const GameObject* original = assets ? assets->enemy.Get() : nullptr;
    if (!original) {
        // Only a missing template is logged; a missing GameAssets ends the call silently.
        if (assets) Log::Error("BattleSceneManager::EnemySpawn: GameAssets has no enemy template");
        return;
    }
    const Transform* point = enemySpawnPos[static_cast<std::size_t>(numPos)].Get();
    // An empty spawn point reference puts the bot at the zero position rather than cancelling it.
    const Vector3 at = point ? point->position() : Vector3::zero();
    // The clone's controller picks its first target while it is created,
    // among the fighters alive before it.
    GameObject* clone = Instantiate(original, at, Quaternion::identity(), transformSpawn.Get());
    auto* bot = clone->GetComponent<CharacterStats>();
    if (!bot) {
        Log::Error("BattleSceneManager::EnemySpawn: the enemy template has no CharacterStats");
        return;
    }
    AddCharacterToList(bot);

    const CharacterStats* player = playerStats.Get();
    const int n = BotOutfit::DrawLevel(player ? player->lvl : 1);
    if (n > 1) {
        if (LevelChoices* choices = LevelChoices::instance()) {
            // Level n brings n - 1 passive upgrades: for n = 4 the calls are made with d = 1, 2
            // and 3.
            for (int d = 1; d < n; ++d) choices->PassiveUpgradeDefinition(d, bot);
        }
    }

    BotOutfit::Pieces pieces;
    pieces.levels = BotOutfit::DrawItemLevels(n);
    if (const StartEquipmentItem* catalogue = startEquipmentItem.Get()) {
        const PlayerProfile* profile = PlayerProfile::instance();
        // Account level 10 gives bounds 5 and 14, so lock levels 6 to 13; level 30 gives 20 and
        // 34, because the lower bound is capped. No profile counts as level 1.
        const BotOutfit::Band band = BotOutfit::LevelBand(profile ? profile->accountLevel : 1);
        for (std::size_t i = 0; i < pieces.items.size(); ++i) {
            // The flag belongs to the manager, so a part's fallback is logged for one bot and not
            // again for those after it.
            pieces.items[i] =
                BotOutfit::PickPiece(ListOf(*catalogue, i), band, EquipmentType::kParts[i], bandReported_[i]);
        }
    }

    if (const NicknameGenerator* names = nicknameGenerator.Get()) bot->name = names->ReturnRandomNickname();
    bot->ChangeCharacterName();

    if (CharacterEquipment* outfit = bot->characterEquipment.Get()) {
        for (std::size_t i = 0; i < pieces.items.size(); ++i) {
            if (const EquipmentItem* item = pieces.items[i].get()) {
                outfit->ActivEquipmentElement(EquipmentType::kParts[i], item->equipmentModel);
            }
        }
    }
    // Works from the pieces, so the numbers are set even if the bot has no CharacterEquipment to
    // dress. The interface update comes after it, when the final numbers are in place.
    BotOutfit::ApplyStats(*bot, pieces);
    bot->StartUpdateCharacterUI();
}

}  // namespace qm
