#pragma once

#include "platform/core/Component.h"

namespace qm {

/// Clips its object's subtree to its own rectangle: parts outside are not
/// drawn and cannot be hit (the entries of a scroll list that have scrolled
/// out of its viewport). The renderer clips with the mask's screen rectangle.
class RectMask2D : public Component {};

}  // namespace qm
