#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class Image;
class SceneLoadOperation;
class Text;

/// The loader scene's component: reads "LoadSceneName" and builds that scene
/// step by step (SceneManager::LoadSceneAsync) while the loader keeps drawing,
/// its bar filling with the built share. The new scene replaces the loader
/// when it is whole. The key is left in the store.
class SceneLoad : public Component {
public:
    Ref<Image> progressBar;  ///< filled horizontally with the load's progress; may be empty
    Ref<Text> percentText;   ///< "NN%"; may be empty

    /// The load started by this loader; empty before its Start.
    const SceneLoadOperation* operation() const { return operation_.get(); }

protected:
    void Start() override;
    void Update() override;
    void OnClone(const CloneMap& map) override;

private:
    void Show(float progress);

    std::shared_ptr<const SceneLoadOperation> operation_;
};

}  // namespace qm
