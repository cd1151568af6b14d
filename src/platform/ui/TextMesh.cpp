/*
 * Keeps the shared list of enabled text meshes, which the engine's enable and disable hooks update
 * through each mesh's own slot, and turns a mesh's text into coloured runs.
 */
#include "platform/ui/TextMesh.h"

namespace qm {

namespace {
EnabledList<TextMesh>& Enabled() {
    static EnabledList<TextMesh> meshes;
    return meshes;
}
}  // namespace

// Removal here does not rely on EngineDisabled having run, so the list keeps no entry for a
// destroyed mesh.
TextMesh::~TextMesh() { Enabled().Remove(enabledSlot_); }

const EnabledList<TextMesh>& TextMesh::allEnabled() { return Enabled(); }

void TextMesh::EngineEnabled() { Enabled().Add(*this, enabledSlot_); }

void TextMesh::EngineDisabled() { Enabled().Remove(enabledSlot_); }

std::vector<TextRun> TextMesh::runs() const {
    if (richText_) return RichText::Parse(text_, color_);
    if (text_.empty()) return {};
    return {{text_, color_}};
}

std::string TextMesh::visibleText() const { return richText_ ? RichText::VisibleText(text_) : text_; }

}  // namespace qm
