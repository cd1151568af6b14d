#include "scenes/Advertising.h"

#include "ads/ADS.h"
#include "ads/HouseAdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"

namespace qm {

ADS* CreateAdvertising(Engine& engine, bool adsEnabled) {
    if (ADS* existing = FindObjectOfType<ADS>()) return existing;
    GameObject* object = engine.persistentScene().CreateGameObject("ADS");
    // The service first: ADS finds it beside itself when it wakes.
    object->AddComponent<HouseAdService>()->supported = adsEnabled;
    return object->AddComponent<ADS>();
}

}  // namespace qm
