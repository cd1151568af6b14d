#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace qm {

/// A stretch of text in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

/// The colour markup of interface texts: "<color=orange>" (a colour name),
/// "<color=#RRGGBB>" or "<color=#RRGGBBAA>" up to the matching "</color>".
/// Tags nest. A tag that is not one of these (an unknown tag, a bad colour),
/// an opening tag never closed and a closing tag never opened are not markup:
/// they are shown as typed.
struct RichText {
    /// The runs to draw, outside any tag in `baseColor`; neighbouring runs of
    /// one colour are merged and empty runs left out.
    static std::vector<TextRun> Parse(std::string_view markup, Color baseColor);
    /// What the player reads: the runs' text joined.
    static std::string VisibleText(std::string_view markup);
};

}  // namespace qm
