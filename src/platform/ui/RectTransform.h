#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Rect.h"

namespace qm {

class Canvas;
class GameObject;

/// Where an interface object sits in its parent's rectangle. It lives next to
/// the object's Transform, which keeps the hierarchy (and the scale of the
/// element, applied around the pivot); interface position lives here.
///
/// Anchors are fractions of the parent rectangle (0, 0 lower-left, 1, 1
/// upper-right). With both anchors at one point the element has the size
/// `sizeDelta` and its pivot sits `anchoredPosition` away from that point;
/// with anchors apart the element stretches with the parent and `sizeDelta`
/// is how much larger than the anchored area it is. Canvas units are screen
/// pixels divided by the canvas scale factor (see CanvasScaler).
///
/// Layout is computed when asked, from the current values up the hierarchy,
/// so a window resize or a changed parent is seen by the next query; a parent
/// with a LayoutGroup places its children itself (their own anchoring values
/// are kept but not used while the group drives them).
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    /// The laid-out state of a rectangle: its rect relative to its pivot, and
    /// how its local points map into the root canvas's space (origin at the
    /// canvas pivot, canvas units): canvasPoint = origin + local × scale.
    struct Placement {
        Rect rect;
        Vector2 origin;
        Vector2 scale = Vector2::one();
        const Canvas* rootCanvas = nullptr;  ///< null when the object is not under a canvas
    };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 value) { anchorMin_ = value; }
    void SetAnchorMax(Vector2 value) { anchorMax_ = value; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vector2 value) { pivot_ = value; }
    void SetAnchoredPosition(Vector2 value) { anchoredPosition_ = value; }
    void SetSizeDelta(Vector2 value) { sizeDelta_ = value; }

    /// Lower-left corner relative to the lower-left anchor, and upper-right
    /// corner relative to the upper-right anchor (canvas units).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    /// Stretches over the parent with the given insets (canvas units).
    void StretchToParent(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    /// Gives the element `size` along `axis` under its current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The laid-out rectangle relative to the pivot, in this element's units.
    Rect rect() const { return placement().rect; }
    Placement placement() const;
    /// The laid-out rectangle in screen pixels (origin bottom-left), for
    /// elements of a screen-overlay canvas; an empty rect elsewhere.
    Rect screenRect() const;
    /// Corners lower-left, upper-left, upper-right, lower-right: screen pixels
    /// (z = 0) under an overlay canvas, world units under a world-space canvas.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// The root canvas this element is drawn on, or nullptr.
    const Canvas* rootCanvas() const { return placement().rootCanvas; }

    /// The size this element asks of a parent rectangle of `parentSize`
    /// (before any layout group of the parent decides otherwise).
    Vector2 SizeInParent(Vector2 parentSize) const;

    /// The placement of any object: its own RectTransform's, or for an object
    /// without one, its parent's (plain objects between interface elements
    /// pass their parent's rectangle through).
    static Placement PlacementOf(const GameObject& object);

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace qm
