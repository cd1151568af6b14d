#pragma once

#include <vector>

#include "framework/GameAssets.h"
#include "framework/UpdateManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Find.h"
#include "presentation/DamagePopup.h"
#include "presentation/FighterPresentation.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {

/// A headless battle-like scene with what the fighters' presentation needs:
/// the tick dispatcher, an audio output, and (unless told otherwise) the
/// GameAssets manager holding the real popup template.
struct PresentationWorld : HeadlessWorld {
    enum class Assets { WithPopupTemplate, WithoutTemplate, None };

    AudioSystem& audio;
    GameAssets* assets = nullptr;
    GameObject* popupTemplate = nullptr;

    explicit PresentationWorld(Assets withAssets = Assets::WithPopupTemplate)
        : audio(engine.AddSystem<AudioSystem>()) {
        Create("UpdateManager")->AddComponent<UpdateManager>();
        if (withAssets != Assets::None) assets = Create("GameAssets")->AddComponent<GameAssets>();
        if (withAssets == Assets::WithPopupTemplate) {
            popupTemplate = FighterPresentation::CreateDamagePopupTemplate(*scene);
            assets->pfDamagePopup = popupTemplate;
        }
        Step();  // a first frame, so frame time is 1/60 s from here on
    }

    const DamagePopup& templatePopup() const { return *popupTemplate->GetComponent<DamagePopup>(); }

    std::vector<DamagePopup*> Popups() const { return FindObjectsOfType<DamagePopup>(); }
};

}  // namespace qm::testing
