#pragma once

#include "platform/core/Component.h"

namespace qm {

class GameObject;

/// Settings that apply to a whole subtree of interface objects (a window):
/// a shared alpha, whether its widgets are interactable, and whether it
/// takes part in hit tests. Groups multiply down the hierarchy unless one
/// ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    /// Clamped to 0..1.
    void SetAlpha(float value);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    /// The product of the enabled groups' alphas at and above `object`.
    static float AlphaFor(const GameObject& object);
    /// False when an enabled group at or above `object` is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    /// False when an enabled group at or above `object` does not block raycasts.
    static bool AllowsRaycasts(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace qm
