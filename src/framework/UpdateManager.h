#pragma once

#include "framework/Singleton.h"

namespace qm {

/// Steps every registered MonoCached once per frame. One per scene that has
/// ticked components.
class UpdateManager : public Singleton<UpdateManager> {
public:
    /// The walk: the list and its count are read afresh before every step, so
    /// a component enabled during the walk is ticked in this frame, and one
    /// removed at or before the current position makes the next entry miss
    /// this frame's tick.
    static void TickAll();

protected:
    void Update() override { TickAll(); }
};

}  // namespace qm
