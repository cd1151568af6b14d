#pragma once

#include <vector>

#include "platform/core/Scene.h"

namespace qm {

/// The main menu, "starting_scene": the preview character on its platform
/// under the menu camera, the header with the account and the balances, the
/// stat panel, the main menu, the equipment, quests and rating windows, the
/// bank, mode selection, options and quit panels, the account level-up
/// window, the menu's music and sounds, and keyboard and controller
/// navigation over all of it. Built in steps, so the loader's bar moves.
std::vector<SceneBuildStep> MenuSceneSteps();

/// The loader, "load_scene": a progress bar filling while the scene named
/// under "LoadSceneName" builds, step by step.
void BuildLoaderScene(Scene& scene);

}  // namespace qm
