#pragma once

#include "platform/core/Component.h"

namespace qm {

/// The boot scene's one step: once the profile there has read the save, open the menu.
class StartGame : public Component {
protected:
    /// Loads "starting_scene" at the end of the first frame.
    void Start() override;
};

}  // namespace qm
