// A new bot: its level draws, its outfit band around the account level, and
// numbers made from its four pieces.
#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "battle/BotOutfit.h"
#include "profile/EquipmentItem.h"

namespace qm::testing {
namespace {

// Starts each test with a player in a battle that has run one step. LastBot and Worn read a bot
// back from the scene: the newest child of the spawn parent, and the catalogue piece whose model
// name matches the one shown.
class EnemySpawnTest : public BattleTest {
protected:
    EnemySpawnTest() {
        player = Player();
        battle = Battle(player, 4, 1);
        world.Step();
    }

    /// The bot the last EnemySpawn made.
    CharacterStats* LastBot() const {
        // Relies on a new bot being the last child of transformSpawn, so read it before the next
        // spawn.
        const auto& bots = battle->transformSpawn->children();
        return bots.empty() ? nullptr : bots.back()->GetComponent<CharacterStats>();
    }

    /// The catalogue piece a bot shows for `part`, or nullptr.
    std::shared_ptr<const EquipmentItem> Worn(const CharacterStats& bot, std::size_t part) const {
        const CharacterEquipment& outfit = *bot.characterEquipment;
        // Both arrays are indexed by part in the same order: 0 helmet, 1 armour, 2 pants, 3
        // weapon. Reordering one alone would look a model up in the wrong list.
        const Ref<GameObject>* selected[] = {&outfit.selectHelme, &outfit.selectArmor, &outfit.selectPants,
                                             &outfit.selectWeapons};
        const GameObject* shown = selected[part]->Get();
        if (!shown || !shown->activeSelf()) return nullptr;
        const EquipmentList* lists[] = {&catalogue->helmetList, &catalogue->armorList, &catalogue->pantsList,
                                        &catalogue->weaponsList};
        // The model's name is the link back to the catalogue; if two items of a list share a
        // model, the earlier one is returned.
        for (const auto& item : *lists[part]) {
            if (item->equipmentModel == shown->name()) return item;
        }
        return nullptr;
    }

    static std::shared_ptr<const EquipmentItem> Piece(int lockId, float startMaxHp = 0.0f,
                                                      float maxHpPerLvl = 0.0f, float startDamage = 0.0f) {
        auto item = std::make_shared<EquipmentItem>();
        item->lockId = lockId;
        item->itemId = lockId;
        item->startMaxHp = startMaxHp;
        item->maxHpPerLvl = maxHpPerLvl;
        item->startDamage = startDamage;
        return item;
    }

    CharacterStats* player = nullptr;
    BattleSceneManager* battle = nullptr;
};

TEST_F(EnemySpawnTest, BandsAroundTheAccountLevelStayOpenAtTheTop) {
    struct Case {
        int accountLevel, firstLock, lastLock;
    };
    // In these rows the top is the account level plus 3, while the bottom is the level minus 4 up
    // to level 10 and 21 for both 30 and 40. Level 10 gives 6 to 13; level 40 gives 21 to 43, not
    // 36 to 43.
    const Case cases[] = {{1, -3, 4}, {3, -1, 6}, {10, 6, 13}, {30, 21, 33}, {40, 21, 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE("account level " + std::to_string(c.accountLevel));
        const BotOutfit::Band band = BotOutfit::LevelBand(c.accountLevel);
        EXPECT_FALSE(band.Contains(c.firstLock - 1));
        EXPECT_TRUE(band.Contains(c.firstLock));
        EXPECT_TRUE(band.Contains(c.lastLock));
        EXPECT_FALSE(band.Contains(c.lastLock + 1));
    }
}

// Every piece of every bot comes from the band, with the game's own catalogue.
TEST_F(EnemySpawnTest, BotsWearOnlyPiecesOfTheirAccountLevelsBand) {
    for (int accountLevel : {1, 3, 10, 30, 40}) {
        SCOPED_TRACE("account level " + std::to_string(accountLevel));
        profile->accountLevel = accountLevel;
        const BotOutfit::Band band = BotOutfit::LevelBand(accountLevel);
        // Restarting from the same seed gives every account level the same raw sequence; the
        // multiplication wraps at 32 bits, which is well defined for an unsigned type.
        std::uint32_t raw = 12345u;
        for (int k = 0; k < 12; ++k) {
            // Varied draws, so the picks range over the whole band.
            for (int d = 0; d < 24; ++d) script.push_back(raw = raw * 1664525u + 1013904223u);
            battle->EnemySpawn(k % 4);
            CharacterStats* bot = LastBot();
            ASSERT_NE(bot, nullptr);
            for (std::size_t part = 0; part < 4; ++part) {
                const auto piece = Worn(*bot, part);
                ASSERT_NE(piece, nullptr) << "part " << part;
                EXPECT_TRUE(band.Contains(piece->lockId))
                    << piece->equipmentModel << " lock " << piece->lockId;
            }
        }
        EXPECT_FALSE(Log::Contains("BotOutfit")) << "the shipped catalogue fills every band";
    }
}

TEST_F(EnemySpawnTest, LevelDrawsFollowThePlayersLevel) {
    struct Case {
        int playerLevel, draw, n;
    };
    // a is drawn in [L − 1, L + 1): L − 1 or L; n = max(1, a).
    const Case cases[] = {{1, 0, 1}, {1, 1, 1}, {2, 1, 1}, {2, 2, 2}, {4, 3, 3}, {4, 4, 4}, {7, 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("L " + std::to_string(c.playerLevel) + ", a " + std::to_string(c.draw));
        // Queues one raw value that makes a draw over [L − 1, L + 1) land on c.draw. For L = 1 the
        // range holds 0 and 1, and both end at level 1; for L = 2 a draw of 1 gives 1 and a draw
        // of 2 gives 2.
        Script({Random::RawFor(c.draw, c.playerLevel - 1, c.playerLevel + 1)});
        EXPECT_EQ(BotOutfit::DrawLevel(c.playerLevel), c.n);
    }
}

TEST_F(EnemySpawnTest, ABotDrawnAtLevelNTakesNMinusOneChoicesAndWearsLowerItemLevels) {
    struct Case {
        int playerLevel, n, spells;
    };
    // Spells at the draws 2, 4 and 6; every other draw is a passive upgrade.
    const Case cases[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 1}, {5, 5, 2}, {7, 7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n));
        player->lvl = c.playerLevel;
        // The bot's first target, then its level.
        Script({0u, Random::RawFor(c.n, c.playerLevel - 1, c.playerLevel + 1)});
        battle->EnemySpawn(0);
        CharacterStats* bot = LastBot();
        // One point is taken off for each choice: n = 5 leaves -4, with spells at choices 2 and 4
        // and passives at 1 and 3.
        EXPECT_EQ(bot->levelingPoints, -(c.n - 1));
        EXPECT_EQ(bot->spellList.size(), static_cast<std::size_t>(c.spells));
        EXPECT_EQ(bot->lvl, 1) << "its own level is not changed";
        // A fresh set of draws, not the levels this bot wears, so it checks the range alone. At n
        // = 7 that is 1 to 6, and at n = 1 or 2 just level 1.
        for (int level : BotOutfit::DrawItemLevels(c.n)) {
            EXPECT_GE(level, 1);
            EXPECT_LE(level, std::max(1, c.n - 1));
        }
    }
}

TEST_F(EnemySpawnTest, NumbersAreThoseOfTheFourPiecesAtTheirItemLevels) {
    BotOutfit::Pieces pieces;
    // Damage 100 in all at level 1; a helmet of 40 + 10 a level, at level 3.
    pieces.items = {Piece(1, 40.0f, 10.0f, 10.0f), Piece(1, 30.0f, 0.0f, 20.0f), Piece(1, 20.0f, 0.0f, 30.0f),
                    Piece(1, 0.0f, 0.0f, 40.0f)};
    // Casting const away is allowed here because Piece created the item as a non-const object. The
    // extra fields must be set before ApplyStats reads them.
    auto helmet = std::const_pointer_cast<EquipmentItem>(pieces.items[0]);
    helmet->movementSpeed = 0.5f;
    helmet->attackSpeed = 0.1f;
    helmet->chanceDodge = 2.0f;
    helmet->regeneration = 1.0f;
    auto weapon = std::const_pointer_cast<EquipmentItem>(pieces.items[3]);
    weapon->movementSpeed = 0.5f;
    weapon->attackSpeed = 0.7f;
    weapon->criticalChance = 5.0f;
    weapon->vampirism = 3.0f;
    weapon->chanceBleeding = 4.0f;
    // Matched to the items by index, so the helmet is the one at level 3: 40 + 10 * (3 - 1) = 60
    // health.
    pieces.levels = {3, 1, 1, 1};

    CharacterStats& bot = *Fighter("Bot");
    // Starts away from the maximum, so the check below proves that ApplyStats fills the health up.
    bot.currentHp = 1.0f;
    BotOutfit::ApplyStats(bot, pieces);
    EXPECT_FLOAT_EQ(bot.maxHp, 60.0f + 30.0f + 20.0f);
    EXPECT_FLOAT_EQ(bot.currentHp, bot.maxHp);
    // Health and the two speeds are plain sums over the pieces, but damage is not: 10 + 20 + 30 +
    // 40 = 100 gives the bot 70.
    EXPECT_FLOAT_EQ(bot.damage, 70.0f);
    EXPECT_FLOAT_EQ(bot.movementSpeed, 1.0f);
    EXPECT_FLOAT_EQ(bot.attackSpeed, 0.8f);
    EXPECT_FLOAT_EQ(bot.criticalChance, 5.0f);
    EXPECT_FLOAT_EQ(bot.vampirism, 3.0f);
    EXPECT_FLOAT_EQ(bot.chanceBleeding, 4.0f);
    EXPECT_FLOAT_EQ(bot.chanceDodge, 2.0f);
    EXPECT_FLOAT_EQ(bot.regeneration, 1.0f);
}

// A catalogue edited so that a band holds none of a part: the nearest
// pieces are worn instead, and the gap is reported once.
TEST_F(EnemySpawnTest, AnEmptyBandFallsBackToTheNearestPiecesAndSaysSo) {
    const EquipmentList helmets = {Piece(1), Piece(2), Piece(30)};
    const BotOutfit::Band band = BotOutfit::LevelBand(10);  // 6 to 13
    // Passed by reference and kept over both spawns: the first fallback sets it, and the second
    // then stays silent.
    bool reported = false;
    for (int spawn = 0; spawn < 2; ++spawn) {
        const auto piece =
            BotOutfit::PickPiece(helmets, band, EquipmentType::EquipmentPart::helmet, reported);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->lockId, 2) << "4 below the band beats 17 above it";
    }
    // The message names the levels just outside the band, so 6 to 13 reads as between 5 and 14.
    EXPECT_EQ(Log::Count("no helmet has a lock level between 5 and 14"), 1);

    // Cleared so that the flag set above cannot hold back the next report.
    reported = false;
    EXPECT_EQ(BotOutfit::PickPiece({}, band, EquipmentType::EquipmentPart::helmet, reported), nullptr);
    EXPECT_TRUE(Log::Contains("the catalogue has no helmet at all"));
}

TEST_F(EnemySpawnTest, TheBotIsNamedListedAndPlacedUnderTheSpawnParent) {
    const std::size_t before = battle->CharacterList.size();
    battle->EnemySpawn(2);
    CharacterStats* bot = LastBot();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(battle->CharacterList.size(), before + 1);
    EXPECT_EQ(battle->CharacterList.back().Get(), bot);
    EXPECT_NE(std::find(names->nicknameMass.begin(), names->nicknameMass.end(), bot->name),
              names->nicknameMass.end());
    EXPECT_EQ(bot->GetComponent<EnemyAI>()->targetСharacterStats.Get(), player)
        << "its target is chosen among the fighters alive before it";
    EXPECT_LT(Vector3::Distance(bot->transform().position(), battle->enemySpawnPos[2]->position()), 0.1f);

    battle->EnemySpawn(7);  // no such point: a random one, and a line in the log
    EXPECT_TRUE(Log::Contains("EnemySpawn(7)"));
    // The call with a bad index still adds a bot, making two since the count was taken.
    EXPECT_EQ(battle->CharacterList.size(), before + 2);
}

}  // namespace
}  // namespace qm::testing
