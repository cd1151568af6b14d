#pragma once

#include <functional>

#include "platform/math/Color.h"
#include "platform/render/Bitmap.h"

namespace qm::tools {

/// Inside-test of a shape in picture coordinates (pixels, y down).
using Shape = std::function<bool(float x, float y)>;

/// Paints `shape` over the pixels of `box` (x, y, width, height) in `color`,
/// anti-aliased with 4×4 samples per pixel.
void Fill(Bitmap& bitmap, int bx, int by, int bw, int bh, const Shape& shape, Color color);
/// Like Fill, with the colour chosen per pixel (gradients).
void FillShaded(Bitmap& bitmap, int bx, int by, int bw, int bh, const Shape& shape,
                const std::function<Color(float x, float y)>& shade);

Shape Circle(float cx, float cy, float r);
Shape Ring(float cx, float cy, float inner, float outer);
Shape RoundedRect(float x, float y, float w, float h, float radius);
/// The band between two rounded rectangles, one inset by `thickness`.
Shape RoundedFrame(float x, float y, float w, float h, float radius, float thickness);
Shape Triangle(float ax, float ay, float bx, float by, float cx, float cy);
/// A thick segment with round ends.
Shape Line(float ax, float ay, float bx, float by, float thickness);
/// A star of `points` spikes.
Shape Star(float cx, float cy, float inner, float outer, int points);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);

}  // namespace qm::tools
