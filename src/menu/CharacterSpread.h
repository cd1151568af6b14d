#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class Transform;

/// Turns the menu's preview character by a horizontal drag (mouse or one
/// finger) that starts on the open scene; a press that starts on the
/// interface never turns it, and a turn lasts until the release, also while
/// the pointer passes over widgets.
class CharacterSpread : public Component {
public:
    Ref<Transform> Target;      ///< the model to turn
    float speedRotateX = 5.0f;  ///< degrees per unit of horizontal pointer movement ("Mouse X")
    float speedRotateY = 5.0f;  ///< weight of vertical movement in the drag-direction test
    bool isRotate = false;      ///< a turning drag is in progress

    /// Whether the pointer (the mouse, or the first finger while it touches) is over an interface element.
    static bool CheckIntersectionUI();
    /// Whether any interface element lies under the pointer's current position.
    static bool IsPointerOverUIObject();

protected:
    void Update() override;
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
