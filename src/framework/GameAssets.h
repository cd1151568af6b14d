#pragma once

#include "framework/Singleton.h"
#include "platform/core/GameObject.h"

namespace qm {

/// The battle scene's templates cloned at run time. Read-only scene data.
class GameAssets : public Singleton<GameAssets> {
public:
    Ref<GameObject> mrderReport;    ///< one kill-feed line
    Ref<GameObject> pfDamagePopup;  ///< one floating damage number
    Ref<GameObject> enemy;          ///< one complete bot
};

}  // namespace qm
