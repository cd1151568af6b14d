#include "platform/ui/TextMesh.h"

namespace qm {

std::vector<TextRun> TextMesh::runs() const {
    if (richText_) return RichText::Parse(text_, color_);
    if (text_.empty()) return {};
    return {{text_, color_}};
}

std::string TextMesh::visibleText() const { return richText_ ? RichText::VisibleText(text_) : text_; }

}  // namespace qm
