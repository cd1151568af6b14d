#include "scenes/BootScene.h"

#include "framework/StartGame.h"
#include "framework/UpdateManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "profile/PlayerProfile.h"

namespace qm {

void BuildBootScene(Scene& scene) {
    scene.CreateGameObject("UpdateManager")->AddComponent<UpdateManager>();
    // Reads or creates the save as the scene wakes, before any later scene asks
    // for it, and stays for the whole run.
    scene.CreateGameObject("PlayerProfile")->AddComponent<PlayerProfile>();
    // The one frame before the menu is drawn plain, in the loader's colour.
    GameObject* camera = scene.CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->SetBackgroundColor(Color::FromBytes(20, 28, 34));
    // Opens the menu once the profile has read the save.
    scene.CreateGameObject("StartGame")->AddComponent<StartGame>();
}

}  // namespace qm
