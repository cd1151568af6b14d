// The scene's Localization on real headless scenes with a real profile and
// the shipped documents: labels filled at start, shown or hidden, and the
// language switch that stores the choice and reloads the scene.

#include <gtest/gtest.h>

#include <string>

#include "localization/Localization.h"
#include "localization/LocalizationDocument.h"
#include "localization/TextLocalization.h"
#include "platform/core/Find.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"
#include "profile/ProfileTestSupport.h"

namespace qm {
namespace {

constexpr const char* kScene = "localization_test_scene";
int builds = 0;  // how many times the scene has been built

TextLocalization* AddLabel(Scene& scene, const char* name, Transform* parent, const char* group,
                           const char* key) {
    GameObject* object = scene.CreateGameObject(name, parent);
    Text* text = object->AddComponent<Text>();
    auto* label = object->AddComponent<TextLocalization>();
    label->textLocal = text;
    if (group) label->TypeLocalKey = group;
    if (key) label->LocalKey = key;
    return label;
}

// A menu in small: the manager, a shown label, a label on a hidden options
// window, and a label whose group and key were never set (nor its textLocal).
void BuildLocalizedScene(Scene& scene) {
    ++builds;
    scene.CreateGameObject("Localization")->AddComponent<Localization>();
    AddLabel(scene, "PlayLabel", nullptr, "Menu", "ToBattle");
    GameObject* options = scene.CreateGameObject("OptionsWindow");
    options->SetActive(false);
    AddLabel(scene, "LanguageLabel", &options->transform(), "Menu", "Language");
    GameObject* unset = scene.CreateGameObject("UnsetLabel");
    unset->AddComponent<Text>();
    unset->AddComponent<TextLocalization>();
}

class LocalizationTest : public test::ProfileTest {
protected:
    LocalizationTest() { SceneManager::Register(kScene, BuildLocalizedScene); }

    /// A profile speaking `language`, then the scene loaded and started.
    PlayerProfile* StartScene(const std::string& language) {
        PlayerProfile* profile = CreateProfile();
        profile->ChangeLanguage(language);
        EXPECT_TRUE(world->engine.LoadSceneNow(kScene));
        world->Step();
        return profile;
    }

    /// The text of the label on the object `name`, shown or hidden.
    static std::string LabelText(std::string_view name) {
        for (TextLocalization* label : FindObjectsOfType<TextLocalization>(true)) {
            if (label->gameObject().name() == name) return label->GetComponent<Text>()->text();
        }
        ADD_FAILURE() << "no label " << name;
        return {};
    }

    /// The object `name` of the shown scene, active or not.
    static GameObject* Object(std::string_view name) {
        GameObject* found = nullptr;
        SceneManager::GetActiveScene()->ForEachObject([&](GameObject& object) {
            if (!found && object.name() == name) found = &object;
        });
        EXPECT_TRUE(found) << name;
        return found;
    }

    /// What the shipped document of `language` says, read apart from the component.
    static std::string Shipped(const std::string& language, std::string_view group, std::string_view key) {
        const std::optional<std::string> text = Resources::LoadText(Localization::kPathPrefix + language);
        EXPECT_TRUE(text) << language;
        return LocalizationDocument::Lookup(text.value_or(""), group, key);
    }
};

TEST_F(LocalizationTest, EveryLabelShownOrHiddenIsFilledAtStart) {
    StartScene("RU");
    EXPECT_EQ(LabelText("PlayLabel"), Shipped("RU", "Menu", "ToBattle"));
    EXPECT_EQ(LabelText("LanguageLabel"), Shipped("RU", "Menu", "Language"));
    EXPECT_EQ(LabelText("UnsetLabel"), Shipped("RU", "UI", "ErrorText"))
        << "the defaults name UI / ErrorText";
    EXPECT_FALSE(LabelText("LanguageLabel").empty());

    // Opening the window later shows what the start put there.
    Object("OptionsWindow")->SetActive(true);
    world->Step();
    EXPECT_EQ(LabelText("LanguageLabel"), Shipped("RU", "Menu", "Language"));
}

TEST_F(LocalizationTest, SwitchingLanguageStoresItReloadsTheSceneAndRefillsHiddenLabels) {
    PlayerProfile* profile = StartScene("RU");
    const std::string russian = LabelText("LanguageLabel");
    const int buildsBefore = builds;

    Localization::instance()->ChangeOfLocalization("EN");
    EXPECT_EQ(profile->language, "EN");
    EXPECT_NE(OnDisk().find("\"EN\""), std::string::npos) << OnDisk();
    EXPECT_EQ(builds, buildsBefore) << "the reload waits for the end of the frame";
    world->Step(2);  // the reload at the end of the first, the start in the second

    EXPECT_EQ(builds, buildsBefore + 1);
    EXPECT_EQ(LabelText("LanguageLabel"), Shipped("EN", "Menu", "Language"));
    EXPECT_NE(LabelText("LanguageLabel"), russian);
    EXPECT_EQ(LabelText("PlayLabel"), Shipped("EN", "Menu", "ToBattle"));

    // The next run reads the choice back from the save file.
    PlayerProfile* again = Restart();
    EXPECT_EQ(again->language, "EN");
    ASSERT_TRUE(world->engine.LoadSceneNow(kScene));
    world->Step();
    EXPECT_EQ(LabelText("PlayLabel"), Shipped("EN", "Menu", "ToBattle"));
}

TEST_F(LocalizationTest, SwitchingToTheLanguageInUseReloadsNothing) {
    StartScene("EN");
    const int buildsBefore = builds;
    const Scene* shown = SceneManager::GetActiveScene();
    const std::string saved = OnDisk();

    Localization::instance()->ChangeOfLocalization("EN");
    world->Step(3);

    EXPECT_EQ(builds, buildsBefore);
    EXPECT_EQ(SceneManager::GetActiveScene(), shown);
    EXPECT_EQ(OnDisk(), saved);
}

TEST_F(LocalizationTest, LabelsOfAnUnloadedSceneReadAsGoneUntilTheNextStart) {
    StartScene("RU");
    ASSERT_EQ(Localization::textLocalizationsMass.size(), 3u);
    for (const Ref<TextLocalization>& label : Localization::textLocalizationsMass) EXPECT_TRUE(label);

    ASSERT_TRUE(
        world->engine.LoadSceneNow(kScene));  // the old labels are destroyed, the list still holds them
    for (const Ref<TextLocalization>& label : Localization::textLocalizationsMass) EXPECT_FALSE(label);

    world->Step();
    ASSERT_EQ(Localization::textLocalizationsMass.size(), 3u);
    for (const Ref<TextLocalization>& label : Localization::textLocalizationsMass) EXPECT_TRUE(label);
}

TEST_F(LocalizationTest, LabelsMadeAfterTheStartAreLeftToTheirOwnLoadText) {
    StartScene("EN");
    TextLocalization* late = AddLabel(*SceneManager::GetActiveScene(), "LateLabel", nullptr, "Menu", "Quit");
    world->Step();
    EXPECT_EQ(LabelText("LateLabel"), "");
    late->LoadText();
    EXPECT_EQ(LabelText("LateLabel"), Shipped("EN", "Menu", "Quit"));
}

TEST_F(LocalizationTest, WithoutAProfileEveryLabelStaysEmpty) {
    ASSERT_TRUE(world->engine.LoadSceneNow(kScene));
    world->Step();
    EXPECT_TRUE(Log::Contains("Can't find PlayerProfile!"));
    EXPECT_EQ(LabelText("PlayLabel"), "");
    EXPECT_EQ(LabelText("UnsetLabel"), "");
}

TEST_F(LocalizationTest, AnUnknownLanguageLeavesTheDocumentEmpty) {
    // A hand-edited save may hold any code; its document is missing, and the
    // path cannot leave the content folder.
    PlayerProfile* profile = CreateProfile();
    for (const char* language : {"DE", "EN/../../../../etc/passwd", "/etc/passwd"}) {
        SCOPED_TRACE(language);
        profile->ChangeLanguage(language);
        Log::Clear();
        ASSERT_TRUE(world->engine.LoadSceneNow(kScene));
        world->Step();
        EXPECT_EQ(LabelText("PlayLabel"), "");
        EXPECT_FALSE(Log::Entries().empty()) << "the missing or refused document is logged";
    }
}

}  // namespace
}  // namespace qm
