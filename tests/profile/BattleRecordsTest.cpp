// The player's records beside the save: bests kept per mode, bad numbers
// refused, a damaged file set aside.
#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "platform/core/Log.h"
#include "profile/BattleRecords.h"

namespace qm::test {
namespace {

class BattleRecordsTest : public ProfileTest {};

TEST_F(BattleRecordsTest, EachNumberKeepsItsBestAndEveryBattleCounts) {
    EXPECT_EQ(BattleRecords::Load().modes[0], BattleRecords::Mode{}) << "no file yet: no record";
    // No single battle here holds every best: the first lasts longer and reaches the higher level,
    // the second has more kills. Mode 0 must therefore end as 2 battles, 90.5, 8 and 5, which
    // fails if a better battle replaces the whole record.
    BattleRecords::Submit(0, 90.5f, 3, 5);
    BattleRecords::Submit(0, 40.0f, 8, 2);
    BattleRecords::Submit(1, 12.0f, 1, 1);
    const BattleRecords records = BattleRecords::Load();
    EXPECT_EQ(records.modes[0], (BattleRecords::Mode{2, 90.5f, 8, 5}));
    EXPECT_EQ(records.modes[1], (BattleRecords::Mode{1, 12.0f, 1, 1}));
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{BattleRecords::kFileName})
        << "beside the save, on its own";
}

TEST_F(BattleRecordsTest, ABattleOfNoModeOrWithImpossibleNumbersIsNotCounted) {
    BattleRecords::Submit(0, 10.0f, 1, 1);
    // The raw text is compared, not the loaded records, so a refused battle may not even rewrite
    // the file.
    const std::string before = ReadFile(BattleRecords::Path()).value_or("");
    struct Case {
        int mode;
        float seconds;
        int kills;
        int level;
    };
    // Each row spoils one argument of the battle accepted above: the mode past either end, then
    // the seconds, the kills and the level.
    const Case refused[] = {{2, 10.0f, 1, 1},  {-1, 10.0f, 1, 1},
                            {0, -1.0f, 1, 1},  {0, std::numeric_limits<float>::infinity(), 1, 1},
                            {0, 10.0f, -1, 1}, {0, 10.0f, 1, -3}};
    for (const Case& c : refused) BattleRecords::Submit(c.mode, c.seconds, c.kills, c.level);
    EXPECT_EQ(ReadFile(BattleRecords::Path()).value_or(""), before);
    EXPECT_EQ(Log::Count("not counted"), static_cast<int>(std::size(refused)));
}

TEST_F(BattleRecordsTest, ADamagedFileIsKeptAsideAndTheRecordsStartAnew) {
    std::filesystem::create_directories(data);
    ASSERT_TRUE(WriteFileAtomic(BattleRecords::Path(), "{\"deadlyBattle\": {\"battles\": 3"));
    EXPECT_EQ(BattleRecords::Load().modes[0], BattleRecords::Mode{});
    ASSERT_EQ(OtherFiles().size(), 1u);
    // A match at position 0 makes this a prefix check; whatever follows ".corrupt-" is left open.
    EXPECT_EQ(OtherFiles()[0].rfind(std::string(BattleRecords::kFileName) + ".corrupt-", 0), 0u);
    // Members of the wrong kind read as no record; the rest is kept.
    ASSERT_TRUE(
        WriteFileAtomic(BattleRecords::Path(),
                        R"({"deadlyBattle": {"battles": "many", "mostKills": 4, "highestLevel": -2}})"));
    // The text "many", the negative level and the absent time each read as 0, while the 4 kills
    // survive.
    EXPECT_EQ(BattleRecords::Load().modes[0], (BattleRecords::Mode{0, 0.0f, 4, 0}));
}

}  // namespace
}  // namespace qm::test
