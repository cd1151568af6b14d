#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/SceneFlow.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Find.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/testing/UiDriver.h"
#include "platform/window/InterfaceInput.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScenes.h"
#include "support/HeadlessWorld.h"
#include "support/TestFiles.h"

namespace qm::test {

/// The game from its boot scene on a headless engine, over a fresh data
/// folder: the menu is up after Launch(), driven through the real event path
/// by `ui`. Restart() quits and starts the game again over the same folder.
class MenuTest : public ::testing::Test {
public:
    MenuTest() {
        Screen::SetSize(1280, 720);
        data = temp.Path() / "data";
        save = data / PlayerProfile::kFileName;
        DataDirectory::SetOverride(data);
        PlayerPrefs::Unload();
    }
    ~MenuTest() override {
        ui.reset();
        world.reset();
        DataDirectory::SetOverride({});
        PlayerPrefs::Unload();
    }

    /// Starts the game and steps until the menu has run its start sequence.
    void Launch() {
        world.emplace();
        Input::Reset();
        // As the game has them: devices first, so their events reach the widgets in the same frame.
        ConnectInputToInterface(world->engine.AddSystem<InputSystem>());
        world->engine.AddSystem<EventSystem>();
        world->engine.AddSystem<AudioSystem>();
        world->engine.AddSystem<AnimationSystem>();
        RegisterGameScenes();
        ASSERT_TRUE(world->engine.LoadSceneNow(kBootScene));
        ui.emplace(world->engine);
        Step(2);  // the boot frame, then the menu's first frame
        ASSERT_EQ(ActiveScene(), SceneFlow::kStartingScene);
    }
    void Restart() {
        ui.reset();
        world.reset();
        PlayerPrefs::Unload();
        Launch();
    }
    /// A first-run save changed by `edit` (its language English unless the
    /// edit says otherwise), written before the game starts.
    void SeedSave(const std::function<void(nlohmann::ordered_json&)>& edit) {
        Launch();
        nlohmann::ordered_json json = Save();
        json["language"] = "EN";
        edit(json);
        ui.reset();
        world.reset();
        PlayerPrefs::Unload();
        ASSERT_TRUE(WriteFileAtomic(save, json.dump()));
    }

    void Step(int frames = 1) { world->Step(frames); }
    /// Steps until `scene` is the active scene and has run a frame (at most `frames` frames).
    void StepUntil(std::string_view scene, int frames = 30) {
        for (int i = 0; i < frames && ActiveScene() != scene; ++i) Step();
        ASSERT_EQ(ActiveScene(), scene);
        Step();
    }
    std::string OnDisk() const { return ReadFile(save).value_or("(no file)"); }
    nlohmann::ordered_json Save() const { return nlohmann::ordered_json::parse(OnDisk(), nullptr, false); }
    std::string ActiveScene() const {
        Scene* scene = SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }
    PlayerProfile& Profile() const { return *FindObjectOfType<PlayerProfile>(); }
    /// The text of the active label named (or at the path) `name`; "(none)" without one.
    static std::string TextOf(std::string_view name) {
        GameObject* object = testing::UiDriver::Find(name);
        const Text* label = object ? object->GetComponent<Text>() : nullptr;
        return label ? label->text() : "(none)";
    }
    static bool Shown(std::string_view name) {
        const GameObject* object = testing::UiDriver::Find(name);
        return object && object->activeInHierarchy();
    }

    ScopedTempDir temp;
    std::filesystem::path data;
    std::filesystem::path save;
    std::optional<testing::HeadlessWorld> world;
    std::optional<testing::UiDriver> ui;
};

}  // namespace qm::test
