/*
 * Starts an asynchronous load of the stored target once, then copies the operation's progress to
 * the bar and the label on each update.
 */
#include "framework/SceneLoad.h"

#include <cmath>
#include <string>

#include "framework/SceneFlow.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qm {

void SceneLoad::Start() {
    // Held in a named local because LoaderTarget may return a view into it.
    const std::string requested = PlayerPrefs::GetString(SceneFlow::kLoadSceneNameKey);
    operation_ = SceneManager::LoadSceneAsync(SceneFlow::LoaderTarget(requested));
    Show(0.0f);
}

void SceneLoad::Update() {
    if (operation_) Show(operation_->progress());
}

void SceneLoad::Show(float progress) {
    if (Image* bar = progressBar.Get()) bar->SetFillAmount(progress);
    // Rounded down: a progress of 0.996 shows 99%.
    if (Text* label = percentText.Get())
        label->SetText(std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%");
}

void SceneLoad::OnClone(const CloneMap& map) {
    map.Remap(progressBar);
    map.Remap(percentText);
}

}  // namespace qm
