/*
 * Leaves through the loader when both scenes are registered and otherwise reloads the active one;
 * the key is written only on the first path, so a refused trip keeps the stored target.
 */
#include "framework/SceneTravel.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"

namespace qm {

void TravelThroughLoader(std::string_view target) {
    if (SceneManager::IsRegistered(kLoaderSceneName) && SceneManager::IsRegistered(target)) {
        PlayerPrefs::SetString(std::string(kLoadSceneNameKey), std::string(target));
        SceneManager::LoadScene(kLoaderSceneName);
        return;
    }
    // With both unregistered, the loader is the one reported.
    const std::string_view missing = SceneManager::IsRegistered(kLoaderSceneName) ? target : kLoaderSceneName;
    const Scene* active = SceneManager::GetActiveScene();
    const std::string current = active ? active->name() : std::string();
    Log::Warning("Can't go to '" + std::string(target) + "': no scene '" + std::string(missing) +
                 "' is registered; loading '" + current + "' afresh instead");
    if (!current.empty()) SceneManager::LoadScene(current);
}

}  // namespace qm
