#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class Text;

/// Marks a text label as localized: the scene's Localization fills it with
/// the text of group `TypeLocalKey`, key `LocalKey` when the scene starts,
/// whether the label is shown or hidden at that moment.
class TextLocalization : public Component {
public:
    Ref<Text> textLocal;                 ///< the label to fill; when left unset, the Text on this object
    std::string TypeLocalKey = "UI";     ///< group of the label's text
    std::string LocalKey = "ErrorText";  ///< key of the label's text

    /// Sets the label to the scene Localization's text for its group and key.
    /// Without a Localization (logged by the lookup) or a label, nothing changes.
    void LoadText();

protected:
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
