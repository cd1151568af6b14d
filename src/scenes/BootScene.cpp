#include "scenes/BootScene.h"

#include "framework/StartGame.h"
#include "framework/UpdateManager.h"
#include "platform/core/Scene.h"
#include "profile/PlayerProfile.h"

namespace qm {

void BuildBootScene(Scene& scene) {
    scene.CreateGameObject("UpdateManager")->AddComponent<UpdateManager>();
    // Reads or creates the save as the scene wakes, before any later scene asks
    // for it, and stays for the whole run.
    scene.CreateGameObject("PlayerProfile")->AddComponent<PlayerProfile>();
    // Opens the menu once the profile has read the save.
    scene.CreateGameObject("StartGame")->AddComponent<StartGame>();
}

}  // namespace qm
