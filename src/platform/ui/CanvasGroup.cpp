/*
 * Answers what the canvas groups at and above an object add up to: its alpha, and whether it takes
 * interaction and raycasts. The three queries share one upward walk and compute afresh on each
 * call, so a changed group takes effect at the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace qm {
namespace {

// Visits the enabled groups from `object` up, stopping after one that ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            // The stop waits until the object's remaining groups have been visited; the ignoring
            // group itself still counts.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float value) { alpha_ = Mathf::Clamp01(value); }

float CanvasGroup::AlphaFor(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // An object in a group of 0.5 inside one of 0.8 gets 0.4, or 0.5 if the inner group
        // ignores its parents.
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        allowed = group.interactable();
        // Returning false ends the walk, so a later group cannot overwrite the refusal.
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        allowed = group.blocksRaycasts();
        return allowed;
    });
    return allowed;
}

}  // namespace qm
