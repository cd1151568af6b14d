/*
 * Keeps a shared list of enabled scopes in the order they were enabled, whose last live entry is
 * the top one, and routes a cancel to that scope's button or event.
 */
#include "platform/ui/NavigationScope.h"

#include <algorithm>

#include "platform/ui/Button.h"

namespace qm {

std::vector<Ref<NavigationScope>>& NavigationScope::Shown() {
    // Enable order; a scene's destruction disables its scopes, so it holds
    // only live ones, and a few entries at most.
    static std::vector<Ref<NavigationScope>> shown;
    return shown;
}

NavigationScope* NavigationScope::Top() {
    std::vector<Ref<NavigationScope>>& shown = Shown();
    std::erase_if(shown, [](const Ref<NavigationScope>& scope) { return !scope; });
    return shown.empty() ? nullptr : shown.back().Get();
}

void NavigationScope::Cancel() {
    if (Button* button = cancelButton.Get()) {
        // A cancel button that cannot be pressed still swallows the cancel: onCancel is not
        // invoked in its place.
        if (button->IsInteractable()) button->onClick.Invoke();
        return;
    }
    onCancel.Invoke();
}

void NavigationScope::OnEnable() {
    std::vector<Ref<NavigationScope>>& shown = Shown();
    // Erasing first keeps a scope from being listed twice and puts it at the end, on top.
    std::erase(shown, Ref<NavigationScope>(this));
    shown.emplace_back(this);
}

void NavigationScope::OnDisable() { std::erase(Shown(), Ref<NavigationScope>(this)); }

void NavigationScope::OnClone(const CloneMap& map) {
    map.Remap(firstSelected);
    map.Remap(cancelButton);
    map.Remap(lastFocused);
    onCancel.Remap(map);
}

}  // namespace qm
