/*
 * Carries a scene name across a scene change through the preference store, and checks it against
 * the registered scenes when it is read back.
 */
#include "framework/SceneFlow.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"

namespace qm {

void SceneFlow::LoadThroughLoader(std::string_view target) {
    PlayerPrefs::SetString(kLoadSceneNameKey, std::string(target));
    SceneManager::LoadScene(kLoadScene);
}

std::string_view SceneFlow::LoaderTarget(std::string_view requested) {
    // The result views either the caller's text or a constant, so that text must outlive it.
    if (!requested.empty() && SceneManager::IsRegistered(requested)) return requested;
    Log::Error("SceneLoad: \"" + std::string(requested) + "\" under \"" + kLoadSceneNameKey +
               "\" is no scene of the game; opening the menu instead");
    return kStartingScene;
}

}  // namespace qm
