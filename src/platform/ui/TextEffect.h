#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace qm {

/// What keeps a label readable over a busy picture (the 3D scene behind
/// the battle's numbers): a rim of `outline` around every glyph and a copy
/// of the glyphs in `shadow` moved by `shadowOffset`, both drawn beneath
/// the text and faded with it (their alpha times the text's). Widths and
/// offsets are in the label's own units: canvas units for a Text, font
/// units for a TextMesh (a glyph is about its font size tall).
struct TextEffect {
    Color outline = Color::clear();
    float outlineWidth = 0.0f;
    Color shadow = Color::clear();
    Vector2 shadowOffset{0.0f, 0.0f};  ///< x right, y up

    constexpr bool hasOutline() const { return outline.a > 0.0f && outlineWidth > 0.0f; }
    constexpr bool hasShadow() const { return shadow.a > 0.0f; }
    /// A rim of `width` in `color`.
    static constexpr TextEffect Outline(Color color, float width) {
        return {color, width, Color::clear(), {}};
    }
    /// A copy moved by `offset` in `color`.
    static constexpr TextEffect Shadow(Color color, Vector2 offset) {
        return {Color::clear(), 0.0f, color, offset};
    }
};

}  // namespace qm
