#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/TextAnchor.h"

namespace qm {

class Button;
class GameObject;
class NavigationScope;
class Selectable;
class Image;
class RectTransform;
class Slider;
class StartingSceneSoundManager;
class Text;
class Toggle;

/// The menu scene's widgets as its builders make them (one per build): one look for every
/// panel, label, button, toggle and slider, localized labels, and the click
/// sound bound to every button and toggle.
struct MenuWidgets {
    static const Color kLabel;   ///< body text
    static const Color kMuted;   ///< secondary text
    static const Color kAccent;  ///< numbers worth a glance (coins, rank)
    static const Color kOnGold;  ///< words on a gold button

    /// Plays "ButtonPress" on every button and toggle this builder makes; may be null.
    StartingSceneSoundManager* sounds = nullptr;

    /// A child of `parent` of `size`, anchored at the point `anchor` of the
    /// parent (0..1 each way) with its centre `at` away from it.
    static RectTransform* Place(GameObject& parent, const std::string& name, Vector2 size, Vector2 anchor,
                                Vector2 at);
    /// A picture from the "GUI" atlas over the element; 9-sliced unless `simple`.
    static Image* AddImage(RectTransform& rect, const char* sprite, bool raycast = false,
                           bool simple = false);
    /// A label of its own size at `at` (from the parent's centre).
    static Text* AddLabel(GameObject& parent, const std::string& name, Vector2 size, Vector2 at, int fontSize,
                          TextAnchor align = TextAnchor::MiddleCenter, Color color = kLabel);
    /// Marks `label` as the localized text of `group`/`key` (filled when the scene starts).
    static void Localize(Text& label, const char* group, const char* key);
    /// AddLabel, localized.
    static Text* AddText(GameObject& parent, const std::string& name, Vector2 size, Vector2 at, int fontSize,
                         const char* group, const char* key, TextAnchor align = TextAnchor::MiddleCenter,
                         Color color = kLabel);

    /// A button with a localized caption (no caption when `key` is null);
    /// returns it, its caption reachable as the child "Label".
    Button* AddButton(GameObject& parent, const std::string& name, Vector2 size, Vector2 anchor, Vector2 at,
                      const char* sprite, const char* group, const char* key, int fontSize = 26) const;
    /// A switch drawn as a tab: the caption on a dark face, a gold frame and glow while on.
    Toggle* AddTabToggle(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                         const char* group, const char* key, int fontSize = 22) const;
    /// A 0..1 slider: a track, its fill and a round handle.
    static Slider* AddSlider(GameObject& parent, const std::string& name, Vector2 size, Vector2 at);

    /// A window over the screen: a dimmed full-screen backdrop that takes
    /// every press (so nothing beneath is reached) holding a centred panel of
    /// `size`. Returns the panel; its parent (the backdrop) is what is shown and hidden.
    static RectTransform* AddModal(GameObject& root, const std::string& name, Vector2 size);
    /// Makes `window` a scope of keyboard and controller navigation: the
    /// focus lands on `first`, Escape presses `cancel` (either may be null).
    static NavigationScope* AddScope(GameObject& window, Selectable* first, Button* cancel);
    /// A panel (the "panel" picture) at `at` from the parent's `anchor`.
    static RectTransform* AddPanel(GameObject& parent, const std::string& name, Vector2 size, Vector2 anchor,
                                   Vector2 at, const char* sprite = "panel");
};

}  // namespace qm
