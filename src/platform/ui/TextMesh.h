#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/math/Color.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextEffect.h"

namespace qm {

/// Text standing in the 3D world (the floating damage numbers), not on a
/// canvas: drawn at its object's world position, turned and scaled by its
/// Transform. A glyph's height in world units is fontSize × characterSize ÷
/// 10 before the Transform's scale, so size 7 at character size 1 is 0.7 units.
class TextMesh : public Component {
public:
    enum class Alignment { Left, Center, Right };

    TextMesh() = default;
    explicit TextMesh(std::string text) : text_(std::move(text)) {}
    TextMesh(const TextMesh&) = default;
    ~TextMesh() override;

    /// The text meshes enabled on active objects, in the order they were
    /// enabled: what the world's text is drawn from.
    static const EnabledList<TextMesh>& allEnabled();

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    Color color() const { return color_; }
    void SetColor(Color value) { color_ = value; }
    int fontSize() const { return fontSize_; }
    /// At least 1.
    void SetFontSize(int value) { fontSize_ = value < 1 ? 1 : value; }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float value) { characterSize_ = value; }
    /// Which point of the text block sits at the object's position.
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor value) { anchor_ = value; }
    /// How lines of different widths line up.
    Alignment alignment() const { return alignment_; }
    void SetAlignment(Alignment value) { alignment_ = value; }
    bool richText() const { return richText_; }
    void SetRichText(bool value) { richText_ = value; }
    /// The outline and shadow drawn beneath the glyphs (none by default); font units.
    const TextEffect& effect() const { return effect_; }
    void SetEffect(const TextEffect& value) { effect_ = value; }

    /// World units per font unit before the Transform's scale.
    float worldUnitsPerFontUnit() const { return characterSize_ * 0.1f; }
    std::vector<TextRun> runs() const;
    std::string visibleText() const;

protected:
    void EngineEnabled() override;
    void EngineDisabled() override;

private:
    EnabledSlot enabledSlot_;
    std::string text_;
    Color color_ = Color::white();
    int fontSize_ = 10;
    float characterSize_ = 1.0f;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    Alignment alignment_ = Alignment::Center;
    bool richText_ = true;
    TextEffect effect_;
};

}  // namespace qm
