// The main menu and its equipment window drawn by the real renderer, in
// both languages: what a player sees of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "framework/SceneFlow.h"
#include "menu/ItemElement.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Find.h"
#include "platform/render/GlWorld.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/testing/UiDriver.h"
#include "profile/EquipmentItem.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScenes.h"
#include "support/IconMatch.h"
#include "support/TestFiles.h"

namespace qm {
namespace {

class MenuPictureTest : public testing::GlWorld {
protected:
    static constexpr int kW = 1280;
    static constexpr int kH = 720;
    MenuPictureTest() : GlWorld(kW, kH) {}

    void SetUp() override {
        GlWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        DataDirectory::SetOverride(temp.Path());
        PlayerPrefs::Unload();
        engine->AddSystem<EventSystem>();
        engine->AddSystem<AudioSystem>();
        engine->AddSystem<AnimationSystem>();
        RegisterGameScenes();
        ui.emplace(*engine);
    }
    void TearDown() override {
        ui.reset();
        GlWorld::TearDown();
        DataDirectory::SetOverride({});
        PlayerPrefs::Unload();
    }

    /// The menu in `language` ("RU" or "EN"), on a rank-4 account with coins.
    void OpenMenu(const char* language) {
        nlohmann::ordered_json save = {{"name", "Heron"},   {"language", language},
                                       {"coins", 3200},     {"diamonds", 40},
                                       {"accountLevel", 4}, {"currentAccountLevelExp", 120}};
        ASSERT_TRUE(WriteFileAtomic(temp.Path() / PlayerProfile::kFileName, save.dump()));
        ASSERT_TRUE(engine->LoadSceneNow("boot"));
        for (int i = 0; i < 3; ++i) engine->Step(1.0f / 60.0f);
        ASSERT_EQ(SceneManager::GetActiveScene()->name(), SceneFlow::kStartingScene);
    }
    Bitmap Shot(const std::string& name) {
        Bitmap picture = Frame();
        // Set QM_MENU_SHOTS to a folder to look at the pictures.
        if (const char* folder = std::getenv("QM_MENU_SHOTS"))
            WritePng(picture, std::string(folder) + "/" + name + ".png");
        return picture;
    }
    static Color At(const Bitmap& picture, int x, int y) {
        return picture.GetPixel(x, picture.height - 1 - y);
    }
    static Rect ScreenRectOf(std::string_view name) {
        const GameObject* object = testing::UiDriver::Find(name);
        return object ? object->GetComponent<RectTransform>()->screenRect() : Rect{};
    }
    /// Pixels in `area` much brighter than `than` (the letters on a panel or button).
    static int BrightPixels(const Bitmap& picture, const Rect& area, float than) {
        int count = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
                const Color c = At(picture, x, y);
                if (c.r + c.g + c.b > than * 3.0f) ++count;
            }
        }
        return count;
    }
    /// The most saturated colour along a short row just inside an element's left edge (its frame).
    static Color FrameColour(const Bitmap& picture, const Rect& element) {
        Color best;
        float saturation = -1.0f;
        const int y = static_cast<int>(element.y + element.height * 0.5f);
        for (int x = static_cast<int>(element.x); x < static_cast<int>(element.x + 10.0f); ++x) {
            const Color c = At(picture, x, y);
            const float s = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            if (s > saturation) best = c, saturation = s;
        }
        return best;
    }

    test::ScopedTempDir temp;
    std::optional<testing::UiDriver> ui;
};

TEST_F(MenuPictureTest, TheMenuShowsItsHeaderPanelsButtonsAndThePreviewCharacter) {
    OpenMenu("EN");
    const Bitmap picture = Shot("menu_en");
    // The battle button is green, its caption light on it.
    const Rect battle = ScreenRectOf("ToBattleButton");
    const Color button =
        At(picture, static_cast<int>(battle.x + 12.0f), static_cast<int>(battle.y + battle.height / 2));
    EXPECT_GT(button.g, button.r + 0.15f);
    EXPECT_GT(button.g, button.b + 0.15f);
    EXPECT_GT(BrightPixels(picture, ScreenRectOf("ToBattleButton/Label"), 0.85f), 150);
    // The coins in the accent yellow, the stats on their panel.
    EXPECT_GT(BrightPixels(picture, ScreenRectOf("Coins"), 0.6f), 60);
    EXPECT_GT(BrightPixels(picture, ScreenRectOf("ValueMaxHp"), 0.75f), 30);
    // The character stands in the middle: its column is not the backdrop's colour.
    const Color backdrop = At(picture, 640, 690 - 84);
    int body = 0;
    for (int y = 200; y < 560; y += 4) {
        const Color c = At(picture, 640, y);
        if (std::abs(c.r - backdrop.r) + std::abs(c.g - backdrop.g) + std::abs(c.b - backdrop.b) > 0.15f)
            ++body;
    }
    EXPECT_GT(body, 60);
}

TEST_F(MenuPictureTest, TheTwoLanguagesWriteDifferentCaptionsInTheSamePlaces) {
    OpenMenu("RU");
    const Bitmap russian = Shot("menu_ru");
    const Rect caption = ScreenRectOf("EquipmentButton/Label");
    TearDown();
    SetUp();
    OpenMenu("EN");
    const Bitmap english = Shot("menu_en_again");
    EXPECT_GT(BrightPixels(russian, caption, 0.8f), 80);
    EXPECT_GT(BrightPixels(english, caption, 0.8f), 80);
    int differing = 0;
    for (int y = static_cast<int>(caption.y); y < static_cast<int>(caption.y + caption.height); ++y) {
        for (int x = static_cast<int>(caption.x); x < static_cast<int>(caption.x + caption.width); ++x) {
            const Color a = At(russian, x, y), b = At(english, x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.3f) ++differing;
        }
    }
    EXPECT_GT(differing, 80) << "«Снаряжение» and «Equipment» are different words";
}

TEST_F(MenuPictureTest, TheEquipmentWindowFramesEachPieceInItsRarityColour) {
    OpenMenu("EN");
    ASSERT_TRUE(ui->Click("EquipmentButton"));
    for (int i = 0; i < 70; ++i) engine->Step(1.0f / 60.0f);  // the camera's move
    const Bitmap picture = Shot("equipment_en");
    // Helmets: 20 and 21 normal (grey), 22 rare (blue), 25 epic (purple), 28 legendary (gold).
    const Color normal = FrameColour(picture, ScreenRectOf("ItemElement2"));
    const Color rare = FrameColour(picture, ScreenRectOf("ItemElement3"));
    const Color epic = FrameColour(picture, ScreenRectOf("ItemElement6"));
    const Color legendary = FrameColour(picture, ScreenRectOf("ItemElement9"));
    EXPECT_LT(std::max({normal.r, normal.g, normal.b}) - std::min({normal.r, normal.g, normal.b}), 0.12f);
    EXPECT_GT(rare.b, rare.r + 0.25f);
    EXPECT_GT(epic.r, epic.g + 0.2f);
    EXPECT_GT(epic.b, epic.g + 0.2f);
    EXPECT_GT(legendary.r, legendary.b + 0.3f);
    EXPECT_GT(legendary.g, legendary.b + 0.2f);
    // The worn helmet's name and its stats are written beside the list.
    EXPECT_GT(BrightPixels(picture, ScreenRectOf("ItemName"), 0.6f), 40);
    EXPECT_GT(BrightPixels(picture, ScreenRectOf("MaxHpObj/Value"), 0.75f), 15);
}

// The first piece of every tab (the one worn from the start) is drawn with
// its own icon, the one its definition names, and no other piece's.
TEST_F(MenuPictureTest, EveryTabShowsThePiecesOwnIcons) {
    OpenMenu("EN");
    ASSERT_TRUE(ui->Click("EquipmentButton"));
    for (int i = 0; i < 70; ++i) engine->Step(1.0f / 60.0f);
    const testing::IconMatch match;
    ASSERT_TRUE(match.ok());
    const std::vector<std::string> icons = match.names();
    for (const char* tab : {"TabHelmet", "TabArmor", "TabPants", "TabWeapons"}) {
        SCOPED_TRACE(tab);
        if (std::string(tab) != "TabHelmet") {
            ASSERT_TRUE(ui->Click(tab));
        }
        const Bitmap picture = Shot(std::string("equipment_") + tab);
        const ItemElement* first = testing::UiDriver::Find("ItemElement1")->GetComponent<ItemElement>();
        ASSERT_TRUE(first && first->equipmentItem);
        const Image* icon = first->itemImage.Get();
        ASSERT_TRUE(icon && icon->sprite());
        EXPECT_EQ(icon->sprite()->name, first->equipmentItem->spriteItem);
        EXPECT_EQ(match.Closest(picture, ScreenRectOf("ItemElement1/Icon"), icons),
                  first->equipmentItem->spriteItem);
    }
}

}  // namespace
}  // namespace qm
