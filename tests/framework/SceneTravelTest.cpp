// Leaving a scene through the loader, and the way out while the loader or
// the target scene is not there yet.
#include "framework/SceneTravel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TestFiles.h"

namespace qm {
namespace {

constexpr const char* kHome = "travel-test-home";

// An engine in a registered scene whose builds are counted, with the
// preferences in a folder of their own; the loader and the menu registered
// or not as each test needs, and forgotten afterwards.
class SceneTravelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        DataDirectory::SetOverride(temp.Path());
        PlayerPrefs::Unload();
        SceneManager::Register(kHome, [this](Scene& scene) {
            ++homeBuilds;
            scene.CreateGameObject("Home");
        });
        ASSERT_TRUE(engine.LoadSceneNow(kHome));
    }
    void TearDown() override {
        for (const char* name : {kHome, "load_scene", "starting_scene", "battle_scene"})
            SceneManager::Unregister(name);
        DataDirectory::SetOverride({});
        PlayerPrefs::Unload();
    }
    void Register(std::string_view name) {
        SceneManager::Register(std::string(name), [](Scene& scene) { scene.CreateGameObject("Built"); });
    }
    std::string Active() const { return engine.activeScene() ? engine.activeScene()->name() : ""; }

    test::ScopedTempDir temp;
    Engine engine;
    int homeBuilds = 0;
};

TEST_F(SceneTravelTest, WritesTheTargetAndOpensTheLoaderAtTheEndOfTheFrame) {
    Register(kLoaderSceneName);
    Register(kMenuSceneName);
    Register(kBattleSceneName);
    for (std::string_view target : {kMenuSceneName, kBattleSceneName}) {
        SCOPED_TRACE(std::string(target));
        ASSERT_TRUE(engine.LoadSceneNow(kHome));
        TravelThroughLoader(target);
        EXPECT_EQ(PlayerPrefs::GetString("LoadSceneName"), target) << "written at once";
        EXPECT_EQ(Active(), kHome) << "the scene stays until the frame ends";
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(Active(), kLoaderSceneName);
    }
    EXPECT_FALSE(Log::Contains("Can't go to"));
}

TEST_F(SceneTravelTest, WithoutTheLoaderOrTheTargetTheActiveSceneIsLoadedAfresh) {
    struct Case {
        const char* name;
        bool loader;
        bool menu;
        const char* logged;  // the scene named as missing
    };
    const Case cases[] = {
        {"neither", false, false, "no scene 'load_scene'"},
        {"no loader", false, true, "no scene 'load_scene'"},
        {"no menu", true, false, "no scene 'starting_scene'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::Unregister(kLoaderSceneName);
        SceneManager::Unregister(kMenuSceneName);
        if (c.loader) Register(kLoaderSceneName);
        if (c.menu) Register(kMenuSceneName);
        PlayerPrefs::DeleteAll();
        Log::Clear();
        const int builds = homeBuilds;

        TravelThroughLoader(kMenuSceneName);
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(Active(), kHome);
        EXPECT_EQ(homeBuilds, builds + 1) << "built anew";
        EXPECT_TRUE(Log::Contains(c.logged));
        EXPECT_FALSE(PlayerPrefs::HasKey("LoadSceneName")) << "no loader reads it";
    }
}

}  // namespace
}  // namespace qm
