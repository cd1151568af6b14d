// Checks the shipped equipment catalogue under content/Item/ against what the
// rest of the game relies on: the profile's level table, the starting outfit,
// bot outfitting's level bands, the level-up window's slots, the icons and the
// character model's pieces. Every failure names the file and the field.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/SpriteAtlas.h"
#include "profile/CharacterModel.h"
#include "profile/EquipmentCatalogue.h"

namespace qm {
namespace {

using Part = EquipmentType::EquipmentPart;

// One catalogue file that could be read as an item. The part is held twice on purpose: folderPart
// is where the file lies, item.equipmentPart is what its text claims, and the first test compares
// the two.
struct Entry {
    std::string path;  ///< resource path, e.g. "Item/Armor/0"
    Part folderPart;
    EquipmentItem item;
};

// The account levels a player can reach for bot outfitting to be checked at.
constexpr int kHighestCheckedAccountLevel = 1000;
// LvLUpWindow's item slots: no account level may unlock more pieces.
constexpr int kLevelUpWindowSlots = 6;

// Both ends belong to the block, so {0, 19} holds twenty ids.
struct IdBlock {
    int first, last;
};
// The id range reserved for a part. Weapons leave the switch and take the final return, which also
// gives the function a result on every path; their block is forty ids wide where the others have
// twenty.
IdBlock BlockOf(Part part) {
    switch (part) {
        case Part::armor:
            return {0, 19};
        case Part::helmet:
            return {20, 39};
        case Part::pants:
            return {40, 59};
        case Part::weapons:
            break;
    }
    return {60, 99};
}

std::string PartName(Part part) { return std::string(EquipmentType::Name(part)); }

// "Weapon_MarshKingsBlade" → "item_weapon_marsh_kings_blade".
std::string IconFor(std::string_view model) {
    // An underscore goes in only where a capital follows a lower-case letter. The "M" after
    // "Weapon_" follows an underscore and so gets no second one, and a run of capitals stays
    // together: "ABCd" would give "abcd".
    std::string icon = "item_";
    for (std::size_t i = 0; i < model.size(); ++i) {
        const char c = model[i];
        // The casts matter because the character functions are undefined for negative values,
        // which a plain char can hold.
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0 &&
            std::islower(static_cast<unsigned char>(model[i - 1]))) {
            icon += '_';
        }
        icon += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return icon;
}

// Reads the catalogue once for the whole suite and shares it between the tests, which only read
// it. Files are read one by one through ReadItem, not through the game's loader, so that a file
// the loader would drop still shows up here.
class ContentItemsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Log::SetEcho(false);
        entries_ = new std::vector<Entry>;
        problems_ = new std::vector<std::string>;
        for (Part part : EquipmentType::kParts) {
            for (const TextResource& resource : Resources::LoadAll(EquipmentCatalogue::Folder(part))) {
                EquipmentItemReading reading = EquipmentCatalogue::ReadItem(resource.text, resource.path);
                // Warnings are kept beside the problems, so a file that still yields an item fails
                // the suite if the reader had anything to say about it. Both lists are copied
                // before the item is moved out below.
                problems_->insert(problems_->end(), reading.problems.begin(), reading.problems.end());
                problems_->insert(problems_->end(), reading.warnings.begin(), reading.warnings.end());
                // A file without a readable item never reaches entries_, so the other tests do not
                // see it; only its recorded problems speak for it.
                if (reading.item) entries_->push_back({resource.path, part, std::move(*reading.item)});
            }
        }
    }
    static void TearDownTestSuite() {
        delete entries_;
        delete problems_;
    }

    // Selects by the part the item claims, not by its folder. The pointers lead into entries_, and
    // they hold because that vector does not grow once the suite is set up.
    static std::vector<const Entry*> OfPart(Part part) {
        std::vector<const Entry*> found;
        for (const Entry& entry : *entries_) {
            if (entry.item.equipmentPart == part) found.push_back(&entry);
        }
        return found;
    }

    static inline std::vector<Entry>* entries_ = nullptr;
    static inline std::vector<std::string>* problems_ = nullptr;
};

TEST_F(ContentItemsTest, EveryFileIsAWholeItemOfItsFoldersPart) {
    // ADD_FAILURE does not stop the test, so one run lists every problem and every misplaced file
    // together.
    for (const std::string& problem : *problems_) ADD_FAILURE() << problem;
    for (const Entry& entry : *entries_) {
        if (entry.item.equipmentPart != entry.folderPart) {
            ADD_FAILURE() << entry.path << ": field 'equipmentPart' is \""
                          << PartName(entry.item.equipmentPart) << "\" but the file is in "
                          << EquipmentCatalogue::Folder(entry.folderPart);
        }
        if (entry.item.lockType != Lock::LockType::rank) {
            ADD_FAILURE() << entry.path << ": field 'lockType' must be \"rank\"";
        }
    }
    // What the game's own loader keeps is every file: nothing is left out
    // (a second file with an id, for one), and it has nothing to say.
    for (Part part : EquipmentType::kParts) {
        // Clearing first leaves only this part's messages in the log, so that a complaint is
        // reported under the part that caused it and setup messages do not count.
        Log::Clear();
        EXPECT_EQ(EquipmentCatalogue::LoadPart(part).size(), OfPart(part).size()) << PartName(part);
        for (const LogEntry& entry : Log::Entries()) {
            if (entry.level != LogLevel::Info) ADD_FAILURE() << entry.message;
        }
    }
    // Guards the loops above: with an empty catalogue they would have nothing to check and would
    // pass.
    EXPECT_FALSE(entries_->empty());
}

TEST_F(ContentItemsTest, IdsAreUniqueAndInTheirPartsBlock) {
    // Maps an id to the first file that used it. emplace leaves an existing entry alone and
    // returns it, so the message can name the earlier owner as well as the newcomer.
    std::map<int, std::string> owner;
    for (const Entry& entry : *entries_) {
        const int id = entry.item.itemId;
        const IdBlock block = BlockOf(entry.item.equipmentPart);
        if (id < block.first || id > block.last) {
            ADD_FAILURE() << entry.path << ": field 'itemId' is " << id << ", outside the "
                          << PartName(entry.item.equipmentPart) << " block " << block.first << ".."
                          << block.last;
        }
        if (auto [at, fresh] = owner.emplace(id, entry.path); !fresh) {
            ADD_FAILURE() << entry.path << ": field 'itemId' " << id << " is already used by " << at->second;
        }
    }
}

TEST_F(ContentItemsTest, TheStartingPiecesExistAtLockLevelOne) {
    // The ids are the first of each block in BlockOf; a change to those blocks must be carried
    // over here.
    const struct {
        int id;
        Part part;
    } starting[] = {{0, Part::armor}, {20, Part::helmet}, {40, Part::pants}, {60, Part::weapons}};
    for (const auto& s : starting) {
        const Entry* found = nullptr;
        for (const Entry& entry : *entries_) {
            if (entry.item.itemId == s.id) found = &entry;
        }
        if (!found) {
            ADD_FAILURE() << "no item has itemId " << s.id << ": the starting " << PartName(s.part)
                          << " must exist";
            // Goes on to the next part, since the checks below would dereference a null pointer.
            continue;
        }
        EXPECT_EQ(found->item.equipmentPart, s.part) << found->path << ": field 'equipmentPart'";
        EXPECT_EQ(found->item.lockId, 1) << found->path << ": field 'lockId' of a starting piece";
    }
}

TEST_F(ContentItemsTest, EveryPartHasAllFourRarities) {
    for (Part part : EquipmentType::kParts) {
        // Gathers the rarities that occur in this part; how many pieces share one does not matter,
        // only that none of the four is absent.
        std::set<Rarity::RarityType> seen;
        for (const Entry* entry : OfPart(part)) seen.insert(entry->item.rarityType);
        for (Rarity::RarityType rarity : Rarity::kValues) {
            EXPECT_TRUE(seen.count(rarity)) << "no " << PartName(part) << " piece has field 'rarityType' \""
                                            << Rarity::Name(rarity) << "\"";
        }
    }
}

// Bot outfitting picks, per part, a piece whose lockId lies strictly between
// min(level − 5, 20) and level + 4; an empty band would leave a bot with
// nothing to wear, so every reachable account level must find one.
TEST_F(ContentItemsTest, BotOutfittingFindsAPieceOfEveryPartAtEveryAccountLevel) {
    for (Part part : EquipmentType::kParts) {
        const std::vector<const Entry*> pieces = OfPart(part);
        // Stops after five failing levels for a part. A gap at the top of the catalogue could
        // otherwise fail at hundreds of levels and bury the other messages.
        int reported = 0;
        for (int level = 1; level <= kHighestCheckedAccountLevel && reported < 5; ++level) {
            // At level 1 the limits are -4 and 5, so lockId 1 to 4 will do; at level 10 they are 5
            // and 14, giving 6 to 13. From level 25 the lower limit stays at 20 while the upper
            // one keeps rising, so a piece that fits level 25, with lockId 21 to 28, fits every
            // later level too.
            const int lower = std::min(level - 5, 20);
            const int upper = level + 4;
            const bool found = std::any_of(pieces.begin(), pieces.end(), [&](const Entry* entry) {
                return entry->item.lockId > lower && entry->item.lockId < upper;
            });
            if (!found) {
                ++reported;
                // Both limits are exclusive, so the message prints lower + 1 and upper - 1, the
                // values that would really count.
                ADD_FAILURE() << "at account level " << level << " no " << PartName(part) << " piece under "
                              << EquipmentCatalogue::Folder(part) << " has field 'lockId' in " << lower + 1
                              << ".." << upper - 1;
            }
        }
    }
}

TEST_F(ContentItemsTest, NoAccountLevelUnlocksMorePiecesThanTheLevelUpWindowShows) {
    // Groups the files of all four parts by lockId, because the window shows everything a level
    // unlocks, whatever its part.
    std::map<int, std::vector<std::string>> unlocked;
    for (const Entry& entry : *entries_) {
        if (entry.item.lockId < 1) {
            ADD_FAILURE() << entry.path << ": field 'lockId' is " << entry.item.lockId
                          << "; account levels start at 1";
        }
        unlocked[entry.item.lockId].push_back(entry.path);
    }
    for (const auto& [level, paths] : unlocked) {
        // Six pieces still fit; the seventh fails, and the message lists all of that level's files
        // so that one can be moved.
        if (paths.size() <= kLevelUpWindowSlots) continue;
        std::string list;
        for (const std::string& path : paths) list += " " + path;
        ADD_FAILURE() << "account level " << level << " unlocks " << paths.size()
                      << " pieces (field 'lockId'), "
                      << "more than the " << kLevelUpWindowSlots << " slots of the level-up window:" << list;
    }
}

TEST_F(ContentItemsTest, IconsAreNamedAfterTheirModelPieceAndUnique) {
    std::map<std::string, std::string> owner;
    for (const Entry& entry : *entries_) {
        const std::string& icon = entry.item.spriteItem;
        if (icon.empty()) {
            ADD_FAILURE() << entry.path << ": field 'spriteItem' is empty";
            // An empty name is reported once here; going on would also fail the naming check and
            // could count as a duplicate of another empty name.
            continue;
        }
        EXPECT_EQ(icon, IconFor(entry.item.equipmentModel))
            << entry.path << ": field 'spriteItem' should be named after field 'equipmentModel'";
        if (auto [at, fresh] = owner.emplace(icon, entry.path); !fresh) {
            ADD_FAILURE() << entry.path << ": field 'spriteItem' \"" << icon << "\" is already used by "
                          << at->second;
        }
    }
}

TEST_F(ContentItemsTest, EveryIconIsASpriteOfTheIconsAtlas) {
    // Stops the test at once when the atlas is absent, instead of blaming every item for a sprite
    // that could not be found.
    ASSERT_NE(SpriteAtlas::Get("Icons"), nullptr) << "content/UI/Icons.json does not load";
    for (const Entry& entry : *entries_) {
        if (!SpriteAtlas::FindSprite("Icons", entry.item.spriteItem)) {
            ADD_FAILURE() << entry.path << ": field 'spriteItem' \"" << entry.item.spriteItem
                          << "\" is not a sprite of the \"Icons\" atlas (content/UI/Icons.json)";
        }
    }
}

TEST_F(ContentItemsTest, EveryModelIsAPieceOfTheCharacterModel) {
    for (const Entry& entry : *entries_) {
        // The model is looked up together with the item's own part, so a wrong equipmentPart can
        // fail here even when the model name is spelled correctly.
        if (!CharacterModel::HasPiece(entry.item.equipmentPart, entry.item.equipmentModel)) {
            ADD_FAILURE() << entry.path << ": field 'equipmentModel' \"" << entry.item.equipmentModel
                          << "\" is not a " << PartName(entry.item.equipmentPart)
                          << " piece of the character model (src/profile/CharacterModel.cpp)";
        }
    }
}

TEST_F(ContentItemsTest, NumbersAreInRange) {
    for (const Entry& entry : *entries_) {
        const EquipmentItem& item = entry.item;
        // Pairs each value with its field name so that one loop can check them all and still name
        // the field. A new stat on EquipmentItem has to be added here by hand to be checked.
        const std::pair<const char*, float> stats[] = {
            {"startMaxHp", item.startMaxHp},         {"startDamage", item.startDamage},
            {"movementSpeed", item.movementSpeed},   {"attackSpeed", item.attackSpeed},
            {"criticalChance", item.criticalChance}, {"vampirism", item.vampirism},
            {"chanceBleeding", item.chanceBleeding}, {"chanceDodge", item.chanceDodge},
            {"regeneration", item.regeneration},     {"maxHpPerLvl", item.maxHpPerLvl},
            {"damagePerLvl", item.damagePerLvl}};
        for (const auto& [field, value] : stats) {
            // The isfinite test is there for infinity, which would pass a plain comparison with 0;
            // NaN fails either way.
            EXPECT_TRUE(std::isfinite(value) && value >= 0.0f)
                << entry.path << ": field '" << field << "' is " << value << "; stats are 0 or more";
        }
        // One of the two may be 0: gains of 0 and 2 pass, 0 and 0 fail. The sum is a fair test
        // only because negative values are reported by the loop above.
        EXPECT_GT(item.maxHpPerLvl + item.damagePerLvl, 0.0f)
            << entry.path
            << ": fields 'maxHpPerLvl' and 'damagePerLvl' are both 0; an upgrade would give nothing";
        // Unlike the stats, prices must be above 0, so a free piece or a free upgrade fails.
        const std::pair<const char*, int> coins[] = {{"price", item.price},
                                                     {"updatePrice", item.updatePrice},
                                                     {"updatePricePerLvl", item.updatePricePerLvl}};
        for (const auto& [field, value] : coins) {
            EXPECT_GT(value, 0) << entry.path << ": field '" << field << "' is " << value;
        }
    }
    // What every outfit must give for a fighter to walk, swing and hurt.
    for (const Entry* entry : OfPart(Part::pants)) {
        EXPECT_GT(entry->item.movementSpeed, 0.0f) << entry->path << ": field 'movementSpeed' of trousers";
    }
    for (const Entry* entry : OfPart(Part::weapons)) {
        EXPECT_GT(entry->item.startDamage, 0.0f) << entry->path << ": field 'startDamage' of a weapon";
        EXPECT_GT(entry->item.attackSpeed, 0.0f) << entry->path << ": field 'attackSpeed' of a weapon";
    }
    for (const Entry* entry : OfPart(Part::armor)) {
        EXPECT_GT(entry->item.startMaxHp, 0.0f) << entry->path << ": field 'startMaxHp' of armour";
    }
}

// Chances add up over the four parts; the best pieces together must leave a
// fighter hittable and critical hits a chance, not a certainty.
TEST_F(ContentItemsTest, TheBestOutfitStaysBeatable) {
    // Pointers to members let one loop handle all four stats. The limits are sums over a whole
    // outfit, not bounds for a single piece.
    const struct {
        const char* field;
        float EquipmentItem::*stat;
        float limit;
    } caps[] = {{"chanceDodge", &EquipmentItem::chanceDodge, 40.0f},
                {"criticalChance", &EquipmentItem::criticalChance, 60.0f},
                {"chanceBleeding", &EquipmentItem::chanceBleeding, 60.0f},
                {"vampirism", &EquipmentItem::vampirism, 25.0f}};
    for (const auto& cap : caps) {
        float best = 0.0f;
        std::string from;
        for (Part part : EquipmentType::kParts) {
            const Entry* top = nullptr;
            for (const Entry* entry : OfPart(part)) {
                // The first piece is taken as it comes, then only a strictly higher value replaces
                // it, so the earliest of equal pieces is the one named. The best piece is sought
                // afresh for each stat; the four sums need not come from the same outfit.
                if (!top || entry->item.*cap.stat > top->item.*cap.stat) top = entry;
            }
            if (!top) continue;
            best += top->item.*cap.stat;
            from += " " + top->path;
        }
        // The limit itself is allowed: four pieces with a chanceDodge of 10 sum to 40 and pass,
        // while one of 11 among them makes 41 and fails.
        EXPECT_LE(best, cap.limit) << "field '" << cap.field << "' of the best pieces sums to " << best << ":"
                                   << from;
    }
}

// A piece unlocked later is never worse than one unlocked earlier in its
// part, and costs more: each account level brings something worth having.
TEST_F(ContentItemsTest, LaterPiecesAreStrongerAndDearer) {
    for (Part part : EquipmentType::kParts) {
        const std::vector<const Entry*> pieces = OfPart(part);
        for (const Entry* early : pieces) {
            for (const Entry* late : pieces) {
                // Skips pieces unlocked at the same level, and a piece paired with itself, as they
                // have no order to keep. It also drops the reversed half of the pairs, so a pair
                // is judged once, with the later piece on the right side.
                if (late->item.lockId <= early->item.lockId) continue;
                const EquipmentItem& a = early->item;
                const EquipmentItem& b = late->item;
                const std::string against = " (lockId " + std::to_string(b.lockId) + ") against " +
                                            early->path + " (lockId " + std::to_string(a.lockId) + ")";
                const struct {
                    const char* field;
                    float earlier, later;
                } grows[] = {{"startMaxHp", a.startMaxHp, b.startMaxHp},
                             {"startDamage", a.startDamage, b.startDamage},
                             {"maxHpPerLvl", a.maxHpPerLvl, b.maxHpPerLvl},
                             {"damagePerLvl", a.damagePerLvl, b.damagePerLvl}};
                // These four may stay level but not drop. The next check then asks that startMaxHp
                // or startDamage really rises, so a later piece cannot be a mere copy with a
                // higher price.
                for (const auto& g : grows) {
                    EXPECT_GE(g.later, g.earlier)
                        << late->path << ": field '" << g.field << "' is lower" << against;
                }
                EXPECT_TRUE(b.startMaxHp > a.startMaxHp || b.startDamage > a.startDamage)
                    << late->path << ": fields 'startMaxHp' and 'startDamage' give nothing more" << against;
                // The price must rise strictly, whereas the two upgrade prices below may stay the
                // same from one piece to the next.
                EXPECT_GT(b.price, a.price) << late->path << ": field 'price' is not higher" << against;
                EXPECT_GE(b.updatePrice, a.updatePrice)
                    << late->path << ": field 'updatePrice' is lower" << against;
                EXPECT_GE(b.updatePricePerLvl, a.updatePricePerLvl)
                    << late->path << ": field 'updatePricePerLvl' is lower" << against;
            }
        }
    }
}

}  // namespace
}  // namespace qm
