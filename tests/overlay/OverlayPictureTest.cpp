// The battle overlay as the scene builds it, drawn by the real renderer: a
// spell button's cooldown shade and the level-up choice panel with its
// icons and localized names, in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "combat/CharacterStats.h"
#include "framework/ConfigsManager.h"
#include "framework/UpdateManager.h"
#include "framework/XMLManager.h"
#include "levelup/LvlUpUpgradManager.h"
#include "localization/Localization.h"
#include "localization/LocalizationDocument.h"
#include "overlay/CombatUI.h"
#include "overlay/LvlUpUpgradButton.h"
#include "overlay/SkillButton.h"
#include "platform/render/GlWorld.h"
#include "platform/resources/Resources.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteManager.h"
#include "profile/PlayerProfile.h"
#include "scenes/BattleOverlay.h"
#include "scenes/GameSystems.h"
#include "spells/ISpell.h"
#include "support/IconMatch.h"
#include "support/TestFiles.h"

namespace qm {
namespace {

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float Difference(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class OverlayPictureTest : public testing::GlWorld {
protected:
    static constexpr int kW = 640;
    static constexpr int kH = 360;
    OverlayPictureTest() : GlWorld(kW, kH) {}

    void TearDown() override {
        GlWorld::TearDown();
        DataDirectory::SetOverride({});
        PlayerPrefs::Unload();
    }

    /// The battle's managers, a profile speaking `language`, the player and
    /// the overlay the battle scene builds; one frame drawn.
    void Build(const std::string& language) {
        DataDirectory::SetOverride(temp.Path());
        PlayerPrefs::Unload();
        AddSimulationSystems(*engine);
        Create("UpdateManager")->AddComponent<UpdateManager>();
        GameObject* managers = Create("Managers");
        managers->AddComponent<ConfigsManager>();
        xml = managers->AddComponent<XMLManager>();
        Create("PlayerProfile")->AddComponent<PlayerProfile>()->ChangeLanguage(language);
        managers->AddComponent<SpriteManager>();
        managers->AddComponent<Localization>();
        choices = managers->AddComponent<LvlUpUpgradManager>();
        choices->spellTypes = {Spells::frostExplosion, Spells::circularKick, Spells::deathBlow};

        GameObject* object = Create("Player");
        object->SetActive(false);
        object->SetTag("Player");
        player = object->AddComponent<CharacterStats>();
        player->isPlayer = true;
        player->maxHp = player->currentHp = 100.0f;
        object->SetActive(true);
        ui = BuildBattleOverlay(*scene, *player, *choices);
        Frame();
    }

    // The pixel at screen point (x, y), origin bottom-left as the interface counts.
    static Color At(const Bitmap& picture, float x, float y) {
        return picture.GetPixel(static_cast<int>(x), picture.height - 1 - static_cast<int>(y));
    }
    static Rect ScreenRectOf(const Component& widget) {
        return widget.GetComponent<RectTransform>()->screenRect();
    }
    // Pixels inside `rect` that differ between two pictures.
    static int Changed(const Bitmap& a, const Bitmap& b, Rect rect) {
        int count = 0;
        for (int y = static_cast<int>(rect.yMin()); y < static_cast<int>(rect.yMax()); ++y) {
            for (int x = static_cast<int>(rect.xMin()); x < static_cast<int>(rect.xMax()); ++x) {
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                if (Difference(At(a, fx, fy), At(b, fx, fy)) > 0.1f) ++count;
            }
        }
        return count;
    }

    test::ScopedTempDir temp;
    XMLManager* xml = nullptr;
    LvlUpUpgradManager* choices = nullptr;
    CharacterStats* player = nullptr;
    CombatUI* ui = nullptr;
};

// Three fifths of the cooldown still to run: the shade, sweeping clockwise
// from the top, covers the right half and the start of the lower left.
TEST_F(OverlayPictureTest, TheCooldownShadeCoversTheShareStillToRun) {
    Build("EN");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(xml->SpellConfigs.load_string(
        R"(<Configs><Healing SpellModifier="10" Cooldown="10" Duration="0"/></Configs>)"));
    player->lvl = 2;
    player->levelingPoints = 1;
    choices->ApplicationSpell(Spells::treatment, player);
    SkillButton* button = choices->skillButtonsMas[0].Get();
    ASSERT_NE(button, nullptr);
    const Bitmap ready = Frame();

    button->UseSpell();
    engine->Run(240, 1.0f / 60.0f);  // 4 s of the 10 s cooldown
    ASSERT_NEAR(button->imageCd.Get()->fillAmount(), 0.6f, 0.01f);
    const Bitmap cooling = Frame();

    const Rect rect = ScreenRectOf(*button);
    ASSERT_GT(rect.width, 40.0f);
    struct Sample {
        const char* where;
        float clock;  // hours, 12 at the top
        bool shaded;
    };
    const Sample samples[] = {{"upper right", 1.5f, true},
                              {"lower right", 4.5f, true},
                              {"lower left, just past the shade's edge", 7.5f, false},
                              {"upper left", 10.5f, false}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.where);
        const float angle = s.clock / 12.0f * 2.0f * 3.14159265f;
        const float r = rect.width * 0.3f;
        const float x = rect.xMin() + rect.width / 2.0f + r * std::sin(angle);
        const float y = rect.yMin() + rect.height / 2.0f + r * std::cos(angle);
        const float before = Luminance(At(ready, x, y));
        const float after = Luminance(At(cooling, x, y));
        if (s.shaded) {
            EXPECT_LT(after, before * 0.6f) << "darkened";
        } else {
            EXPECT_NEAR(after, before, 0.02f) << "untouched";
        }
    }
}

// Three buttons bound to three spells each draw their own spell's icon,
// round in the round slot, and no other.
TEST_F(OverlayPictureTest, EachSpellButtonShowsItsOwnSpellsIcon) {
    Build("EN");
    if (IsSkipped() || HasFatalFailure()) return;
    const testing::IconMatch match;
    ASSERT_TRUE(match.ok());
    const Spells::SpellType learned[] = {Spells::poisonAura, Spells::iceBall, Spells::vampireBlow};
    for (int k = 0; k < CombatUI::kSpellButtons; ++k) {
        SkillButton* button = choices->skillButtonsMas[static_cast<std::size_t>(k)].Get();
        ASSERT_NE(button, nullptr);
        button->LoadSkill(player, learned[k]);
        ui->OpenSpellButton(k);
    }
    const Bitmap shown = Frame();
    std::vector<std::string> spells(Spells::kNames.begin(), Spells::kNames.end());
    for (int k = 0; k < CombatUI::kSpellButtons; ++k) {
        const std::string name(Spells::Name(learned[k]));
        SCOPED_TRACE(name);
        const Image* icon = choices->skillButtonsMas[static_cast<std::size_t>(k)].Get()->imageSkill.Get();
        const Rect rect = ScreenRectOf(*icon);
        EXPECT_EQ(match.Closest(shown, rect, spells), name);
        EXPECT_LT(match.Distance(shown, rect, name), 0.25f) << "drawn as it is, not only nearest";
    }
}

// Each of the three cards shows its entry's icon and its name in the
// profile's language, drawn inside the card.
class ChoicePanelPictureTest : public OverlayPictureTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(ChoicePanelPictureTest, ShowsThreeIconsAndTheirNames) {
    const std::string language = GetParam();
    Build(language);
    if (IsSkipped() || HasFatalFailure()) return;
    const std::optional<std::string> document = Resources::LoadText(Localization::kPathPrefix + language);
    ASSERT_TRUE(document);

    const Bitmap closed = Frame();
    player->TakeExp(100);  // level 2: the spell choice
    ASSERT_TRUE(choices->offerOpen());
    const Bitmap open = Frame();
    // The title was filled when the scene started, with the panel hidden.
    Transform* title = ui->newSkillList.Get()->transform().Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->gameObject().GetComponent<Text>()->text(),
              LocalizationDocument::Lookup(*document, "Battle", "ChoiceTitle"));

    const testing::IconMatch match;
    ASSERT_TRUE(match.ok());
    std::vector<std::string> icons;
    for (const Ref<LvlUpUpgradButton>& ref : choices->lvlUpUpgradButtonMas) {
        LvlUpUpgradButton* card = ref.Get();
        ASSERT_NE(card, nullptr);
        Image* icon = card->upgradImage.Get();
        Text* name = card->upgradName.Get();
        ASSERT_TRUE(icon && icon->sprite());
        const std::string entry = icon->sprite()->name;
        SCOPED_TRACE(entry);
        icons.push_back(entry);
        EXPECT_EQ(name->text(), LocalizationDocument::Lookup(*document, "Spells", entry));
        EXPECT_FALSE(name->text().empty());

        const Rect iconRect = ScreenRectOf(*icon);
        const int area = static_cast<int>(iconRect.width * iconRect.height);
        EXPECT_GT(Changed(closed, open, iconRect), area / 2) << "the icon fills its place";
        EXPECT_EQ(match.Closest(open, iconRect, match.names()), entry) << "the card draws that very picture";

        // The name's own pixels: drawn with it, gone without it.
        const Rect nameRect = ScreenRectOf(*name);
        name->SetEnabled(false);
        const Bitmap unnamed = Frame();
        name->SetEnabled(true);
        const Bitmap named = Frame();
        const int ink = Changed(unnamed, named, nameRect);
        EXPECT_GT(ink, 40) << "letters are drawn";
        EXPECT_LT(ink, static_cast<int>(nameRect.width * nameRect.height) / 2) << "only the letters";
    }
    std::sort(icons.begin(), icons.end());
    EXPECT_EQ(std::unique(icons.begin(), icons.end()), icons.end()) << "three different pictures";
}

// The words of `text`, split at spaces.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + ' ') {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Every spell's and every upgrade's name, set on a card with the renderer's
// own font metrics, breaks only between words and keeps all its lines inside
// the card's label.
TEST_P(ChoicePanelPictureTest, EveryNameFitsItsCardWithoutBreakingAWord) {
    const std::string language = GetParam();
    Build(language);
    if (IsSkipped() || HasFatalFailure()) return;
    const std::optional<std::string> text = Resources::LoadText(Localization::kPathPrefix + language);
    ASSERT_TRUE(text);
    pugi::xml_document document;
    ASSERT_TRUE(LocalizationDocument::Parse(*text, "test", document));
    Text* label = choices->lvlUpUpgradButtonMas[0].Get()->upgradName.Get();
    ASSERT_NE(label, nullptr);

    int names = 0;
    for (const char* group : {"Spells", "Upgrads"}) {
        for (pugi::xml_node entry : document.child(LocalizationDocument::kRoot).child(group).children()) {
            const std::string name = LocalizationDocument::TextContent(entry);
            SCOPED_TRACE(std::string(group) + "/" + entry.name() + " \"" + name + "\"");
            label->SetText(name);
            std::string shown;
            for (const Text::Line& line : label->Lines()) {
                for (const TextRun& run : line.runs) shown += run.text;
                shown += ' ';
            }
            EXPECT_EQ(Words(shown), Words(label->visibleText())) << "no word cut, no line dropped";
            ++names;
        }
    }
    EXPECT_EQ(names, Spells::kCount + Upgrads::kCount);
}

INSTANTIATE_TEST_SUITE_P(Languages, ChoicePanelPictureTest, ::testing::Values("EN", "RU"));

}  // namespace
}  // namespace qm
