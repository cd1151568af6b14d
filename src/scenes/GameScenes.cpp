/*
 * Ties scene names to the functions that build them, and applies the directories chosen at
 * startup. A scene is registered either with one build function or, through RegisterStaged, with a
 * function that supplies its steps.
 */
#include "scenes/GameScenes.h"

#include "framework/SceneFlow.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/ArenaPreviewScene.h"
#include "scenes/BattleScene.h"
#include "scenes/BootScene.h"
#include "scenes/DuelScene.h"
#include "scenes/EffectsScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SpellsScene.h"

namespace qm {

void RegisterGameScenes() {
    SceneManager::Register(kBootScene, BuildBootScene);
    SceneManager::RegisterStaged(std::string(SceneFlow::kStartingScene), MenuSceneSteps);
    SceneManager::Register(std::string(SceneFlow::kLoadScene), BuildLoaderScene);
    RegisterArenaPreviewScenes();
    SceneManager::RegisterStaged(kDuelScene, DuelSceneSteps);
    SceneManager::Register(kSpellsScene, BuildSpellsScene);
    SceneManager::Register(kEffectsScene, BuildEffectsScene);
    RegisterBattleScene();
}

void ApplyStartupOptions(const std::string& dataDir, const std::string& contentDir) {
    // The override is set before the unload, so the next read of the preferences already looks in
    // the new folder. Each directory is handled on its own, and an empty one changes nothing.
    if (!dataDir.empty()) {
        DataDirectory::SetOverride(dataDir);
        PlayerPrefs::Unload();  // re-read from the chosen folder on first use
    }
    if (!contentDir.empty()) Resources::SetContentRoot(contentDir);
}

}  // namespace qm
