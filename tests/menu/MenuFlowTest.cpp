// The scene flow as the player meets it: the boot scene opens the menu, the
// menu's start sequence credits the battle experience once, the loader
// reaches each target, and the level-up window shows one rank at a time.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "framework/SceneLoad.h"
#include "menu/LvLUpWindow.h"
#include "menu/StartingSceneUI.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "profile/EquipmentItem.h"

namespace qm::test {
namespace {

class MenuFlowTest : public MenuTest {};

TEST_F(MenuFlowTest, TheMenuStartsWithTheOutfitDressedTheStatsSummedAndShown) {
    Launch();
    PlayerProfile& profile = Profile();
    ASSERT_TRUE(profile.currentHelmet && profile.currentArmor && profile.currentPants &&
                profile.currentWeapons)
        << "the start sequence dressed the preview from the catalogue";
    EXPECT_EQ(profile.currentHelmet->itemId, PlayerProfile::kStartHelmetId);
    EXPECT_GT(profile.maxHp, 0.0f);
    // The first refresh came after the sums: the panel shows them, not zeros.
    EXPECT_EQ(TextOf("ValueMaxHp"), std::to_string(static_cast<int>(profile.maxHp)));
    EXPECT_EQ(TextOf("ValueCriticalChance"), "5%");
    // A fresh account: "{0} / {1}" with 0 and 50, and an empty bar.
    EXPECT_EQ(TextOf("Exp"), "0 / 50");
    EXPECT_FLOAT_EQ(testing::UiDriver::Find("ExpFill")->GetComponent<Image>()->fillAmount(), 0.0f);
    EXPECT_EQ(TextOf("AccountLevel"), "1");
    EXPECT_EQ(TextOf("Coins"), "1000");
    EXPECT_FALSE(Shown("LvLUpWindow"));
}

TEST_F(MenuFlowTest, TwoBattlesOfExperienceAreCreditedOnceAndNotAgainAfterALanguageSwitch) {
    Launch();
    // Two battles in a row, as their ends add to the key; then the way back.
    PlayerPrefs::SetInt(SceneFlow::kPlayerExpKey, 40);
    PlayerPrefs::SetInt(SceneFlow::kPlayerExpKey, PlayerPrefs::GetInt(SceneFlow::kPlayerExpKey) + 40);
    SceneFlow::LoadThroughLoader(SceneFlow::kStartingScene);
    Step();
    StepUntil(SceneFlow::kStartingScene);
    EXPECT_EQ(PlayerPrefs::GetInt(SceneFlow::kPlayerExpKey, -1), 0);
    EXPECT_EQ(Profile().accountLevel, 2);
    EXPECT_EQ(Profile().currentAccountLevelExp, 30);
    EXPECT_EQ(Save()["currentAccountLevelExp"], 30);
    ASSERT_TRUE(Shown("LvLUpWindow"));
    ASSERT_TRUE(ui->Click("ContinueButton"));

    ASSERT_TRUE(ui->Click("OptionsButton"));
    ASSERT_TRUE(ui->Click("ToggleLanguageRU"));
    Step(2);  // the menu reloads in Russian and starts again
    EXPECT_EQ(Profile().language, "RU");
    EXPECT_EQ(TextOf("ToBattleButton/Label"), "В бой!");
    EXPECT_EQ(Profile().accountLevel, 2) << "nothing was credited twice";
    EXPECT_EQ(Profile().currentAccountLevelExp, 30);
    EXPECT_FALSE(Shown("LvLUpWindow"));
}

TEST_F(MenuFlowTest, TwoPendingRanksShowOneWindowAtATimeWithTheirUnlockedPieces) {
    SeedSave([](nlohmann::ordered_json&) {});
    PlayerPrefs::SetInt(SceneFlow::kPlayerExpKey, 50 + 100 + 10);  // ranks 2 and 3, 10 toward rank 4
    Launch();
    ASSERT_TRUE(Shown("LvLUpWindow"));
    EXPECT_EQ(Profile().accountLevel, 2) << "one rank per window";
    EXPECT_EQ(TextOf("Announcement"), "Congratulations! Your new rank: <color=orange>2</color>");
    // Rank 2 opens the cloth leggings and the hand axe.
    EXPECT_TRUE(Shown("NewItem1"));
    EXPECT_TRUE(Shown("NewItem2"));
    EXPECT_FALSE(Shown("NewItem3"));

    ASSERT_TRUE(ui->Click("ContinueButton"));
    ASSERT_TRUE(Shown("LvLUpWindow")) << "closing applies the next pending rank";
    EXPECT_EQ(Profile().accountLevel, 3);
    EXPECT_EQ(TextOf("Announcement"), "Congratulations! Your new rank: <color=orange>3</color>");
    EXPECT_TRUE(Shown("NewItem1")) << "the leather vest";
    EXPECT_FALSE(Shown("NewItem2")) << "the slots of the previous opening were hidden first";

    ASSERT_TRUE(ui->Click("ContinueButton"));
    EXPECT_FALSE(Shown("LvLUpWindow"));
    EXPECT_EQ(Profile().accountLevel, 3);
    EXPECT_EQ(Profile().currentAccountLevelExp, 10);
    EXPECT_EQ(TextOf("Exp"), "10 / 150");
    EXPECT_EQ(TextOf("AccountLevel"), "3");
}

TEST_F(MenuFlowTest, ANegativePendingAmountIsClearedWithoutTouchingTheAccount) {
    SeedSave([](nlohmann::ordered_json&) {});
    PlayerPrefs::SetInt(SceneFlow::kPlayerExpKey, -500);
    Launch();
    EXPECT_EQ(PlayerPrefs::GetInt(SceneFlow::kPlayerExpKey, 1), 0);
    EXPECT_EQ(Profile().currentAccountLevelExp, 0);
    EXPECT_TRUE(Log::Contains("\"PlayerExp\" holds -500"));
}

// The loader shown with each value of "LoadSceneName" opens the scene it names.
TEST_F(MenuFlowTest, TheLoaderOpensEachTarget) {
    Launch();
    struct Case {
        const char* requested;
        std::string_view opens;
    };
    const Case cases[] = {{"starting_scene", SceneFlow::kStartingScene},
                          {"battle_scene", SceneFlow::kBattleScene},
                          {"", SceneFlow::kStartingScene},
                          {"no_such_scene", SceneFlow::kStartingScene}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        SceneFlow::LoadThroughLoader(c.requested);
        Step();
        ASSERT_EQ(ActiveScene(), SceneFlow::kLoadScene);
        for (int frame = 0; frame < 20 && ActiveScene() == SceneFlow::kLoadScene; ++frame) Step();
        EXPECT_EQ(ActiveScene(), c.opens);
        EXPECT_EQ(PlayerPrefs::GetString(SceneFlow::kLoadSceneNameKey), c.requested) << "the key stays";
    }
}

// A target built in four equal steps. Each step runs at the end of a frame,
// after that frame was drawn: it notes what the loader's bar showed.
TEST_F(MenuFlowTest, TheLoadersBarFillsAsTheTargetBuilds) {
    Launch();
    struct Seen {
        Ref<Text> percent;
        Ref<Image> bar;
        std::vector<std::string> shown;
        std::vector<float> filled;
    };
    auto seen = std::make_shared<Seen>();
    SceneManager::RegisterStaged("four_steps", [seen] {
        return std::vector<SceneBuildStep>(
            4, SceneBuildStep{1.0f, [seen](Scene& scene) {
                                  scene.CreateGameObject("Part");
                                  seen->shown.push_back(seen->percent.Get()->text());
                                  seen->filled.push_back(seen->bar.Get()->fillAmount());
                              }});
    });
    SceneFlow::LoadThroughLoader("four_steps");
    Step();
    ASSERT_EQ(ActiveScene(), SceneFlow::kLoadScene);
    seen->percent = testing::UiDriver::Find("Percent")->GetComponent<Text>();
    seen->bar = testing::UiDriver::Find("ProgressBar/Fill")->GetComponent<Image>();
    Step(4);
    EXPECT_EQ(ActiveScene(), "four_steps");
    EXPECT_EQ(seen->shown, (std::vector<std::string>{"0%", "25%", "50%", "75%"}));
    EXPECT_EQ(seen->filled, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
}

TEST_F(MenuFlowTest, ToBattleGoesThroughTheModeScreenAndTheLoader) {
    Launch();
    ASSERT_TRUE(ui->Click("ToBattleButton"));
    ASSERT_TRUE(Shown("ModeSelectionScreen"));
    ASSERT_TRUE(ui->Click("PlayButton"));
    EXPECT_EQ(PlayerPrefs::GetString(SceneFlow::kLoadSceneNameKey), SceneFlow::kBattleScene);
    EXPECT_EQ(ActiveScene(), SceneFlow::kLoadScene);
    for (int frame = 0; frame < 10 && ActiveScene() == SceneFlow::kLoadScene; ++frame) Step();
    EXPECT_EQ(ActiveScene(), SceneFlow::kBattleScene);
}

}  // namespace
}  // namespace qm::test
