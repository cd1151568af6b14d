#pragma once

#include "platform/math/Color.h"
#include "platform/ui/TextEffect.h"

namespace qm {

/// The interface's one look in numbers: the colours of its texts and what
/// keeps them readable where they stand over the 3D scene. The pictures of
/// the same look are drawn by tools/assets (content/UI/GUI.png).
namespace InterfaceStyle {

inline constexpr Color kInk = Color::FromBytes(20, 16, 12);       ///< outlines, text on gold
inline constexpr Color kLabel = Color::FromBytes(246, 240, 226);  ///< body text
inline constexpr Color kMuted = Color::FromBytes(178, 192, 170);  ///< captions, secondary text (sage)
inline constexpr Color kGold = Color::FromBytes(255, 212, 112);   ///< numbers worth a glance
inline constexpr Color kFaintGold = Color::FromBytes(226, 196, 140);

/// Text on a panel: a soft drop shadow lifts it off the panel.
inline constexpr TextEffect kOnPanel = TextEffect::Shadow(Color::FromBytes(0, 0, 0, 150), {1.5f, -1.5f});
/// Text over the 3D scene (the HUD's numbers, names, the controls hint): a dark rim, canvas units.
inline constexpr TextEffect kOverScene = TextEffect::Outline(Color::FromBytes(14, 10, 8, 230), 2.0f);
/// The same rim for the overhead panels' small texts, in their canvas units.
inline constexpr TextEffect kOverhead = TextEffect::Outline(Color::FromBytes(14, 10, 8, 235), 1.6f);
/// The floating numbers' rim, in font units (a number is about its font size, 5, tall).
inline constexpr TextEffect kPopup = TextEffect::Outline(Color::FromBytes(14, 10, 8, 235), 0.38f);

}  // namespace InterfaceStyle
}  // namespace qm
