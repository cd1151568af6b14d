/*
 * Hands over to the menu as soon as it starts.
 */
#include "framework/StartGame.h"

#include "framework/SceneFlow.h"
#include "platform/core/Scene.h"

namespace qm {

void StartGame::Start() { SceneManager::LoadScene(SceneFlow::kStartingScene); }

}  // namespace qm
