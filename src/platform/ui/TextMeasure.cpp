/*
 * Answers text measurements from one shared pair of functions that Install replaces. Each function
 * falls back on its own when empty: at font size 14 the defaults are an advance of 7 and a line
 * height of 16.8.
 */
#include "platform/ui/TextMeasure.h"

#include <utility>

namespace qm {
namespace {
struct Metrics {
    TextMeasure::AdvanceFunction advance;
    TextMeasure::LineHeightFunction lineHeight;
};
// Built on first use, so it is ready even if called during static initialization.
Metrics& Installed() {
    static Metrics metrics;
    return metrics;
}
}  // namespace

float TextMeasure::Advance(char32_t codePoint, int fontSize) {
    if (Installed().advance) return Installed().advance(codePoint, fontSize);
    return 0.5f * static_cast<float>(fontSize);
}

float TextMeasure::LineHeight(int fontSize) {
    if (Installed().lineHeight) return Installed().lineHeight(fontSize);
    return 1.2f * static_cast<float>(fontSize);
}

void TextMeasure::Install(AdvanceFunction advance, LineHeightFunction lineHeight) {
    Installed() = {std::move(advance), std::move(lineHeight)};
}

}  // namespace qm
