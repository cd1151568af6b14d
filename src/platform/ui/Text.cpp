/*
 * Lays a label's text out into lines. runs() gives the coloured runs, Glyphs flattens them into
 * one measured sequence, BreakLines adds up advances to choose the breaks, and MakeLine turns each
 * glyph range back into coloured runs. Lines() applies the current rectangle and may drop lines at
 * the bottom, while the preferred sizes take the same path without dropping any. No layout is
 * stored, so each call works it out again from the current text and metrics.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <limits>

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/Utf8.h"

namespace qm {
namespace {

// One code point and the run it came from. Breaking works on this flat sequence, so a word
// coloured in two parts still wraps as one word.
struct Glyph {
    std::size_t run;
    std::size_t begin;  // bytes in the run's text
    std::size_t end;
    float advance;
    bool space;
    bool newline;
};

std::vector<Glyph> Glyphs(const std::vector<TextRun>& runs, int fontSize) {
    std::vector<Glyph> glyphs;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& text = runs[r].text;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t next = Utf8::NextBoundary(text, at);
            // A SequenceLength of 0 makes the character measure as U+FFFD, but its byte range is
            // kept, so the line carries the original bytes.
            char32_t cp = Utf8::SequenceLength(text, at) ? Utf8::Decode(text, at) : char32_t{0xFFFD};
            if (cp == '\r' && next < text.size() && text[next] == '\n') {
                at = next;  // "\r\n" is one line break, as the localization texts write it
                continue;
            }
            bool newline = cp == '\n' || cp == '\r';
            glyphs.push_back(
                {r, at, next, newline ? 0.0f : TextMeasure::Advance(cp, fontSize), cp == ' ', newline});
            at = next;
        }
    }
    return glyphs;
}

Text::Line MakeLine(const std::vector<TextRun>& runs, const std::vector<Glyph>& glyphs, std::size_t from,
                    std::size_t to) {
    Text::Line line;
    // Trailing spaces stay in the runs but add no width: "ab " measures as "ab", and a range of
    // spaces alone measures 0.
    std::size_t visibleEnd = to;
    while (visibleEnd > from && glyphs[visibleEnd - 1].space) --visibleEnd;
    for (std::size_t i = from; i < to; ++i) {
        const Glyph& g = glyphs[i];
        if (i < visibleEnd) line.width += g.advance;
        std::string_view piece = std::string_view(runs[g.run].text).substr(g.begin, g.end - g.begin);
        if (!line.runs.empty() && line.runs.back().color == runs[g.run].color) {
            line.runs.back().text.append(piece);
        } else {
            line.runs.push_back({std::string(piece), runs[g.run].color});
        }
    }
    return line;
}

}  // namespace

std::vector<TextRun> Text::runs() const {
    if (richText_) return RichText::Parse(text_, color());
    if (text_.empty()) return {};
    return {{text_, color()}};
}

std::string Text::visibleText() const { return richText_ ? RichText::VisibleText(text_) : text_; }

std::vector<Text::Line> Text::BreakLines(const std::vector<TextRun>& runs, int fontSize, float maxWidth) {
    std::vector<Glyph> glyphs = Glyphs(runs, fontSize);
    std::vector<Line> lines;
    std::size_t start = 0;
    float width = 0.0f;                                               // of glyphs [start, i)
    std::size_t lastSpace = std::numeric_limits<std::size_t>::max();  // in the current line
    for (std::size_t i = 0; i < glyphs.size();) {
        const Glyph& g = glyphs[i];
        if (g.newline) {
            // The break glyph goes into neither line, so two breaks in a row give an empty line
            // between them.
            lines.push_back(MakeLine(runs, glyphs, start, i));
            start = ++i;
            width = 0.0f;
            lastSpace = std::numeric_limits<std::size_t>::max();
            continue;
        }
        // Spaces never cause a break and may hang past the limit. Requiring i > start puts at
        // least one glyph on each line; without it, a limit narrower than a glyph would loop
        // forever. With advances of 5 and a limit of 20, "ab cd" overflows at "d" (20 + 5): "ab "
        // becomes a line and "c" opens the next with width 5.
        if (!g.space && i > start && width + g.advance > maxWidth) {
            // Break after the last space of the line, or cut the word here.
            std::size_t breakAt = lastSpace != std::numeric_limits<std::size_t>::max() ? lastSpace + 1 : i;
            lines.push_back(MakeLine(runs, glyphs, start, breakAt));
            start = breakAt;
            width = 0.0f;
            // Glyph i is not consumed here: it is tested again against the new line, and a word
            // still too long is then cut.
            for (std::size_t k = start; k < i; ++k) width += glyphs[k].advance;
            lastSpace = std::numeric_limits<std::size_t>::max();
            continue;
        }
        if (g.space) lastSpace = i;
        width += g.advance;
        ++i;
    }
    // A text ending in a line break ends with an empty line, as it is drawn.
    if (!glyphs.empty()) lines.push_back(MakeLine(runs, glyphs, start, glyphs.size()));
    return lines;
}

float Text::lineHeight() const { return TextMeasure::LineHeight(fontSize_) * lineSpacing_; }

std::vector<Text::Line> Text::Lines() const {
    const RectTransform* rect = rectTransform();
    Vector2 size = rect ? rect->rect().size()
                        : Vector2{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float maxWidth =
        horizontalOverflow_ == HorizontalOverflow::Wrap ? size.x : std::numeric_limits<float>::max();
    std::vector<Line> lines = BreakLines(runs(), fontSize_, maxWidth);
    if (verticalOverflow_ == VerticalOverflow::Truncate) {
        // Only lines that fit whole are kept. The 1e-4 stops rounding from losing one, as when
        // three exact lines divide to 2.99999. A step of zero or less skips the division and keeps
        // all lines.
        float step = lineHeight();
        std::size_t fit =
            step > 0.0f ? static_cast<std::size_t>(std::max(0.0f, size.y / step) + 1e-4f) : lines.size();
        if (lines.size() > fit) lines.resize(fit);
    }
    return lines;
}

float Text::preferredWidth() const {
    float widest = 0.0f;
    for (const Line& line : BreakLines(runs(), fontSize_, std::numeric_limits<float>::max())) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

// Counts lines before truncation, so the result can exceed the rectangle's height; an empty text
// gives 0.
float Text::preferredHeight() const {
    const RectTransform* rect = rectTransform();
    float maxWidth = rect && horizontalOverflow_ == HorizontalOverflow::Wrap
                         ? rect->rect().width
                         : std::numeric_limits<float>::max();
    return static_cast<float>(BreakLines(runs(), fontSize_, maxWidth).size()) * lineHeight();
}

}  // namespace qm
