#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextEffect.h"

namespace qm {

/// A label on a canvas: UTF-8 text of `fontSize` (canvas units) in `color`,
/// placed in its rectangle by `alignment`. With rich text on, colour markup
/// (see RichText) splits it into coloured runs; text typed by a player and
/// shown back (a text field's own label) should turn it off.
class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    /// One laid-out line: its runs and its width without trailing spaces.
    struct Line {
        std::vector<TextRun> runs;
        float width = 0.0f;
    };

    Text() = default;
    explicit Text(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    int fontSize() const { return fontSize_; }
    /// At least 1.
    void SetFontSize(int value) { fontSize_ = value < 1 ? 1 : value; }
    /// The font's name; the renderer resolves it (empty: its default font).
    const std::string& font() const { return font_; }
    void SetFont(std::string value) { font_ = std::move(value); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value) { alignment_ = value; }
    HorizontalOverflow horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalOverflow value) { horizontalOverflow_ = value; }
    VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalOverflow value) { verticalOverflow_ = value; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool value) { richText_ = value; }
    /// Multiplies the font's line height.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value) { lineSpacing_ = value; }
    /// The outline and shadow drawn beneath the glyphs (none by default); canvas units.
    const TextEffect& effect() const { return effect_; }
    void SetEffect(const TextEffect& value) { effect_ = value; }

    /// The text as coloured runs (one run in `color` with rich text off).
    std::vector<TextRun> runs() const;
    /// What the player reads, markup removed.
    std::string visibleText() const;
    /// The runs broken into lines for the current rectangle: at "\n", and
    /// with wrapping at spaces (a word longer than the line is cut); with
    /// vertical truncation, lines that do not fit in the height are dropped.
    std::vector<Line> Lines() const;
    /// Lines of `runs` broken for a line width of `maxWidth`.
    static std::vector<Line> BreakLines(const std::vector<TextRun>& runs, int fontSize, float maxWidth);

    /// Width of the longest line without wrapping, canvas units.
    float preferredWidth() const;
    /// Height of the lines at the current width, canvas units.
    float preferredHeight() const;
    float lineHeight() const;

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;
    TextEffect effect_;
};

}  // namespace qm
