#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace qm {

/// Base of every component with a per-frame game step. While enabled it sits
/// in the one process-wide list `allTicks`, and the scene's UpdateManager
/// steps the list once per frame in registration order, so a thousand
/// fighters cost one list walk rather than a thousand engine callbacks.
class MonoCached : public Component {
public:
    /// Enabled ticked components in registration order. Created empty on
    /// first use, never cleared or replaced; holds no ownership.
    static std::vector<MonoCached*> allTicks;

    /// Calls OnTick; only the UpdateManager calls it.
    void Tick() { OnTick(); }

    /// The component's per-frame step; nothing by default.
    virtual void OnTick() {}

protected:
    // Registration happens here rather than in OnEnable/OnDisable so a
    // subclass that has its own OnEnable cannot forget it.
    void EngineEnabled() override;
    void EngineDisabled() override;
};

}  // namespace qm
