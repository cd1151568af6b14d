#pragma once

#include <functional>
#include <vector>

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
/// An ellipse of radii `rx`, `ry` turned by `degrees` (clockwise, y down).
Shape Ellipse(float cx, float cy, float rx, float ry, float degrees = 0.0f);
/// A polygon through `points` (x, y pairs), concave or not, by the even-odd rule.
Shape Polygon(std::vector<float> points);
/// The band of a ring between two angles (degrees clockwise from straight up).
Shape Arc(float cx, float cy, float inner, float outer, float fromDegrees, float toDegrees);
Shape Union(Shape a, Shape b);
/// Every shape of the list at once.
Shape Union(std::vector<Shape> shapes);
Shape Minus(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
/// `s` turned by `degrees` clockwise (y down) about (cx, cy).
Shape Rotated(Shape s, float cx, float cy, float degrees);
/// `s` moved by (dx, dy).
Shape Moved(Shape s, float dx, float dy);
/// `s` mirrored about the vertical line x = `axis`.
Shape Mirrored(Shape s, float axis);
/// `s` and its mirror image about x = `axis`.
Shape Symmetric(Shape s, float axis);

}  // namespace qm::tools
