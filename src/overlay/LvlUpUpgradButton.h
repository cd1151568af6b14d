#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class Image;
class Text;

/// One of the three buttons of the level-up choice panel. The level-up
/// choices fill it; its press is wired in the scene to
/// `LvlUpUpgradManager::ChooseGain` with the button's position.
class LvlUpUpgradButton : public Component {
public:
    Ref<Image> upgradImage;  ///< icon of the offered spell or upgrade
    Ref<Text> upgradName;    ///< its localized name

protected:
    void OnClone(const CloneMap& map) override {
        map.Remap(upgradImage);
        map.Remap(upgradName);
    }
};

}  // namespace qm
