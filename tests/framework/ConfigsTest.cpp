/*
 * Checks how ConfigsManager gets its eight values from the XML documents of a content root. The
 * fixture points Resources at a temporary folder, and a test writes its documents there before
 * adding the managers to a fresh headless world. Adding the managers does the loading, so the
 * tests read the fields and the log right afterwards without stepping a frame. The last test does
 * without the fixture and reads the shipped documents instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/ConfigsManager.h"
#include "framework/XMLManager.h"
#include "platform/resources/Resources.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using testing::HeadlessWorld;

// A content root of its own, holding the two documents a test writes.
class ConfigsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so two tests of this fixture never write
        // into the same folder.
        root_ = std::filesystem::temp_directory_path() /
                ("qm-configs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "XML");
        Resources::SetContentRoot(root_);
        // The load needs a spell document before it gets to the main values, so every test starts
        // with an empty but well-formed one.
        Write("SpellConfigs", "<Configs/>");
    }
    void TearDown() override {
        // The override goes before the folder does, so Resources is not left pointing at a deleted
        // folder and ShippedConfigs does not inherit it.
        Resources::SetContentRoot({});
        std::filesystem::remove_all(root_);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a manager reads it. Opening truncates, so writing a name again replaces the earlier
    // document.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "XML" / (name + ".xml")) << text;
    }

    // The battle scene's two managers, loaded the way the scene load does it.
    ConfigsManager* Load(HeadlessWorld& world) {
        GameObject* managers = world.Create("Managers");
        auto* configs = managers->AddComponent<ConfigsManager>();
        managers->AddComponent<XMLManager>();
        return configs;
    }

    std::filesystem::path root_;
};

constexpr const char* kInOrder =
    "<Configs><MaxHpLvlUp>20</MaxHpLvlUp><ChanceBleedingPerLevel>5</ChanceBleedingPerLevel>"
    "<CriticalChancePerLevel>4</CriticalChancePerLevel><DamageIncreasePerLevel>10</DamageIncreasePerLevel>"
    "<IncreasedAttackSpeedPerLevel>10</IncreasedAttackSpeedPerLevel><IncreasedMoveSpeedPerLevel>3</"
    "IncreasedMoveSpeedPerLevel>"
    "<MaxHpIncreasePerLevel>15</MaxHpIncreasePerLevel><IncreaseVampirismEffectPerLevel>2.5</"
    "IncreaseVampirismEffectPerLevel>"
    "</Configs>";

// The same eight values backwards, plus an element that nobody asks for. Reading by position would
// put 2.5 into MaxHpLvlUp instead of 20, and Extra must not cause a log entry.
constexpr const char* kReversed =
    "<Configs><IncreaseVampirismEffectPerLevel>2.5</IncreaseVampirismEffectPerLevel>"
    "<MaxHpIncreasePerLevel>15</MaxHpIncreasePerLevel><IncreasedMoveSpeedPerLevel>3</"
    "IncreasedMoveSpeedPerLevel>"
    "<IncreasedAttackSpeedPerLevel>10</IncreasedAttackSpeedPerLevel><DamageIncreasePerLevel>10</"
    "DamageIncreasePerLevel>"
    "<CriticalChancePerLevel>4</CriticalChancePerLevel><ChanceBleedingPerLevel>5</ChanceBleedingPerLevel>"
    "<MaxHpLvlUp>20</MaxHpLvlUp><Extra>7</Extra></Configs>";

TEST_F(ConfigsFixture, EightValuesLoadInAnyOrder) {
    for (const char* document : {kInOrder, kReversed}) {
        Write("MainConfigs", document);
        HeadlessWorld world;
        ConfigsManager* c = Load(world);
        EXPECT_FLOAT_EQ(c->MaxHpLvlUp, 20.0f);
        EXPECT_FLOAT_EQ(c->ChanceBleedingPerLevel, 5.0f);
        EXPECT_FLOAT_EQ(c->CriticalChancePerLevel, 4.0f);
        EXPECT_FLOAT_EQ(c->DamageIncreasePerLevel, 10.0f);
        EXPECT_FLOAT_EQ(c->IncreasedAttackSpeedPerLevel, 10.0f);
        EXPECT_FLOAT_EQ(c->IncreasedMoveSpeedPerLevel, 3.0f);
        EXPECT_FLOAT_EQ(c->MaxHpIncreasePerLevel, 15.0f);
        EXPECT_FLOAT_EQ(c->IncreaseVampirismEffectPerLevel, 2.5f);
        EXPECT_TRUE(Log::Entries().empty()) << "nothing to report";
    }
}

// A fault stays with its own element: "12,5" leaves its value at 0, yet the DamageIncreasePerLevel
// after it still loads, with 1e1 read as 10. Five of the eight elements are absent, and the log
// has to name them too.
TEST_F(ConfigsFixture, NumberNotationAndFaults) {
    Write("MainConfigs",
          "<Configs><MaxHpLvlUp>  12.5\n</MaxHpLvlUp><ChanceBleedingPerLevel>12,5</ChanceBleedingPerLevel>"
          "<DamageIncreasePerLevel>1e1</DamageIncreasePerLevel></Configs>");
    HeadlessWorld world;
    ConfigsManager* c = Load(world);
    EXPECT_FLOAT_EQ(c->MaxHpLvlUp, 12.5f) << "surrounding white space is ignored";
    EXPECT_FLOAT_EQ(c->ChanceBleedingPerLevel, 0.0f) << "a comma makes it no number";
    EXPECT_FLOAT_EQ(c->DamageIncreasePerLevel, 10.0f);
    EXPECT_TRUE(Log::Contains("ChanceBleedingPerLevel"));
    EXPECT_TRUE(Log::Contains("CriticalChancePerLevel")) << "a missing element is named";
}

TEST_F(ConfigsFixture, NonFiniteValuesAreRefusedWithTheirElement) {
    // The last two are ordinary numbers for a double, but lie beyond the largest float, about
    // 3.4e38, so the check has to consider the range of a float.
    for (const char* text : {"NaN", "INF", "-INF", "+INF", "1e39", " -1e40 "}) {
        SCOPED_TRACE(text);
        Write("MainConfigs",
              std::string("<Configs><MaxHpLvlUp>") + text +
                  "</MaxHpLvlUp><DamageIncreasePerLevel>10</DamageIncreasePerLevel></Configs>");
        HeadlessWorld world;
        ConfigsManager* c = Load(world);
        EXPECT_FLOAT_EQ(c->MaxHpLvlUp, 0.0f) << "the value stays as it was";
        EXPECT_FLOAT_EQ(c->DamageIncreasePerLevel, 10.0f);
        // The text is quoted as written, spaces included: the last case has to log ' -1e40 ' and
        // not the trimmed number.
        EXPECT_TRUE(Log::Contains("XML/MainConfigs: /Configs/MaxHpLvlUp: '" + std::string(text) +
                                  "' is not a finite number"));
    }
}

TEST_F(ConfigsFixture, WrongRootOrMissingDocumentLeavesEveryValueAtZero) {
    struct Case {
        const char* main;  // nullptr: no main document at all
        const char* logged;
    };
    // In order: well-formed with the wrong root, a root that is never closed, and no file at all.
    // The first two do contain a MaxHpLvlUp of 20, so a zero shows that nothing was taken from a
    // refused document.
    const Case cases[] = {
        {"<Settings><MaxHpLvlUp>20</MaxHpLvlUp></Settings>", "root element must be <Configs>"},
        {"<Configs><MaxHpLvlUp>20</MaxHpLvlUp>", "XML/MainConfigs"},
        {nullptr, "XML/MainConfigs"},
    };
    for (const Case& c : cases) {
        // Clears away the previous case's file, which the case without a document would otherwise
        // load. On the first pass there is nothing to remove, which is no error.
        std::filesystem::remove(root_ / "XML" / "MainConfigs.xml");
        if (c.main) Write("MainConfigs", c.main);
        HeadlessWorld world;
        ConfigsManager* configs = Load(world);
        EXPECT_FLOAT_EQ(configs->MaxHpLvlUp, 0.0f) << (c.main ? c.main : "(none)");
        EXPECT_TRUE(Log::Contains(c.logged)) << (c.main ? c.main : "(none)");
    }
}

TEST_F(ConfigsFixture, MissingSpellDocumentStopsBeforeTheValues) {
    // The main document is complete, so only the missing spell document can be the reason for a
    // value staying at zero.
    Write("MainConfigs", kInOrder);
    std::filesystem::remove(root_ / "XML" / "SpellConfigs.xml");
    HeadlessWorld world;
    ConfigsManager* c = Load(world);
    EXPECT_FLOAT_EQ(c->MaxHpLvlUp, 0.0f);
    EXPECT_TRUE(Log::Contains("XML/SpellConfigs"));
}

TEST(ShippedConfigs, MainDocumentHasEveryValue) {
    HeadlessWorld world;
    GameObject* managers = world.Create("Managers");
    auto* configs = managers->AddComponent<ConfigsManager>();
    managers->AddComponent<XMLManager>();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(Log::Entries().empty()) << Log::Entries().front().message;
    for (float value : {configs->MaxHpLvlUp, configs->ChanceBleedingPerLevel, configs->CriticalChancePerLevel,
                        configs->DamageIncreasePerLevel, configs->IncreasedAttackSpeedPerLevel,
                        configs->IncreasedMoveSpeedPerLevel, configs->MaxHpIncreasePerLevel,
                        configs->IncreaseVampirismEffectPerLevel}) {
        // A value that could not be read stays at 0, as the tests above show, so anything above 0
        // was really loaded.
        EXPECT_GT(value, 0.0f);
    }
}

}  // namespace
}  // namespace qm
