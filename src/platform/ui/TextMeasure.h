#pragma once

#include <functional>

namespace qm {

/// Glyph metrics for laying text out. The renderer installs the metrics of
/// its fonts, so wrapping decided here is the wrapping drawn; until then (and
/// headless) every character advances half the font size and a line is 1.2
/// font sizes tall, which is close to the game's sans-serif font and fixed,
/// so tests can count on it.
class TextMeasure {
public:
    using AdvanceFunction = std::function<float(char32_t codePoint, int fontSize)>;
    using LineHeightFunction = std::function<float(int fontSize)>;

    /// Horizontal advance of one character, canvas units.
    static float Advance(char32_t codePoint, int fontSize);
    /// Distance between two baselines at line spacing 1, canvas units.
    static float LineHeight(int fontSize);

    /// Replaces the metrics; empty functions restore the defaults.
    static void Install(AdvanceFunction advance, LineHeightFunction lineHeight);
};

}  // namespace qm
