#pragma once

#include <functional>
#include <string_view>

#include "framework/SceneFlow.h"

namespace qm {

/// The scenes the game moves between, and the preference key through which
/// a leaving scene tells the loader where to go.
inline constexpr std::string_view kMenuSceneName = SceneFlow::kStartingScene;
inline constexpr std::string_view kLoaderSceneName = SceneFlow::kLoadScene;
inline constexpr std::string_view kBattleSceneName = SceneFlow::kBattleScene;
inline constexpr std::string_view kLoadSceneNameKey = SceneFlow::kLoadSceneNameKey;

/// How a scene leaves for `target` (a scene's name). A window that leaves the
/// scene holds one, so a test or another flow can put its own in.
using SceneTravel = std::function<void(std::string_view target)>;

/// The game's way to another scene: "LoadSceneName" := `target`, then the
/// loader "load_scene" replaces every loaded scene at the end of the frame
/// and goes on to the target. While the loader or the target is not among
/// the registered scenes, that is logged and the active scene is loaded
/// afresh instead, so a scene can always be left.
void TravelThroughLoader(std::string_view target);

}  // namespace qm
