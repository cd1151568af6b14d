#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace qm {

class RectTransform;

/// Places the active children of its object one after another, top to bottom
/// (vertical) or left to right (horizontal), inside the padding, `spacing`
/// canvas units apart. A child keeps its own size unless the group controls
/// that axis; with force-expand the spare room is shared between the children
/// (as size when the axis is controlled, as room around them otherwise).
/// The block of children sits in the group by `childAlignment`.
///
/// With fit-to-content on an axis the group's own rectangle takes the size
/// its children need on that axis (a scroll list's content that grows with
/// its entries). Children without a RectTransform, and inactive ones, take
/// no place.
class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    Padding padding() const { return padding_; }
    void SetPadding(Padding value) { padding_ = value; }
    float spacing() const { return spacing_; }
    void SetSpacing(float value) { spacing_ = value; }
    TextAnchor childAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor value) { alignment_ = value; }
    bool childControlWidth() const { return controlWidth_; }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlSize(bool width, bool height) {
        controlWidth_ = width;
        controlHeight_ = height;
    }
    bool childForceExpandWidth() const { return expandWidth_; }
    bool childForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpand(bool width, bool height) {
        expandWidth_ = width;
        expandHeight_ = height;
    }
    bool fitWidth() const { return fitWidth_; }
    bool fitHeight() const { return fitHeight_; }
    void SetFitToContent(bool width, bool height) {
        fitWidth_ = width;
        fitHeight_ = height;
    }
    bool vertical() const { return vertical_; }

    /// Where `child` goes inside `groupRect` (this group's laid-out rect,
    /// relative to its pivot): its pivot position and size in the group's
    /// local space. False when the child is not placed by the group.
    bool PlaceChild(const RectTransform& child, const Rect& groupRect, Vector2& pivotPosition,
                    Vector2& size) const;
    /// Padding plus what the children ask for, when the group's own size is `ownSize`.
    Vector2 PreferredSize(Vector2 ownSize) const;

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    Padding padding_;
    float spacing_ = 0.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool expandWidth_ = false;
    bool expandHeight_ = false;
    bool fitWidth_ = false;
    bool fitHeight_ = false;
    bool vertical_;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace qm
