#pragma once

#include "Paint.h"

namespace qm::tools {

// Outlines several icons share, in picture coordinates (y down).

/// A heart whose lobes' tops lie at `top`, `w` wide, centred on `cx`.
Shape Heart(float cx, float top, float w);
/// A heater shield: flat top at `top`, `w` wide, its point `h` below.
Shape HeaterShield(float cx, float top, float w, float h);
/// A drop hanging from its point at (cx, top), `r` the radius of its round end.
Shape Drop(float cx, float top, float r);
/// A boot seen from the side, toe to the right, its sole at `sole`.
Shape Boot(float x, float sole, float size);
/// A puff of cloud over the line `base`, `w` wide.
Shape Cloud(float cx, float base, float w);
/// A skull `w` wide, the top of its dome at `top`, eyes and nose cut out.
Shape Skull(float cx, float top, float w);
/// A curved fang hanging from (x, top), `h` long, curving toward `lean` (−1 left, 1 right).
Shape Fang(float x, float top, float w, float h, float lean);
/// An arrow from (ax, ay) to its head at (bx, by).
Shape ArrowShape(float ax, float ay, float bx, float by, float shaft, float head);

}  // namespace qm::tools
