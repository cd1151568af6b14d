/*
 * Works out list layouts on demand and stores no results: PlaceChild yields one child's pivot
 * position and size inside the group, PreferredSize the size the group needs around its children.
 * Both gather the same participants and ask each for its size through SizeInParent, which may in
 * turn measure a nested group that fits its content. Main is the stacking axis and cross the other
 * one, so one calculation serves both directions. Siblings are measured again for each query, so a
 * changed child shows in the next one.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace qm {
namespace {

// The children the group places, in sibling order.
std::vector<const RectTransform*> Participants(const GameObject& group) {
    std::vector<const RectTransform*> children;
    for (const Transform* child : group.transform().children()) {
        const GameObject& object = child->gameObject();
        if (!object.activeSelf() || object.destroyed()) continue;
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

float Along(Vector2 v, bool vertical) { return vertical ? v.y : v.x; }
float Across(Vector2 v, bool vertical) { return vertical ? v.x : v.y; }

}  // namespace

Vector2 LayoutGroup::PreferredSize(Vector2 ownSize) const {
    Vector2 inner{ownSize.x - padding_.left - padding_.right, ownSize.y - padding_.top - padding_.bottom};
    std::vector<const RectTransform*> children = Participants(gameObject());
    float main = 0.0f;
    float cross = 0.0f;
    for (const RectTransform* child : children) {
        Vector2 size = child->SizeInParent(inner);
        main += Along(size, vertical_);
        cross = std::max(cross, Across(size, vertical_));
    }
    // With no children, size() - 1 would wrap around as unsigned, hence the guard. Three children
    // of 30 with spacing 5 give 90 + 10 = 100 before padding.
    if (children.size() > 1) main += spacing_ * static_cast<float>(children.size() - 1);
    float width = (vertical_ ? cross : main) + padding_.left + padding_.right;
    float height = (vertical_ ? main : cross) + padding_.top + padding_.bottom;
    return {width, height};
}

bool LayoutGroup::PlaceChild(const RectTransform& child, const Rect& groupRect, Vector2& pivotPosition,
                             Vector2& size) const {
    std::vector<const RectTransform*> children = Participants(gameObject());
    auto found = std::find(children.begin(), children.end(), &child);
    // The outputs are still untouched here, and RectTransform::placement() falls back to the
    // child's anchors.
    if (found == children.end()) return false;
    std::size_t index = static_cast<std::size_t>(found - children.begin());

    Rect inner = Rect::MinMax(groupRect.xMin() + padding_.left, groupRect.yMin() + padding_.bottom,
                              groupRect.xMax() - padding_.right, groupRect.yMax() - padding_.top);
    std::vector<Vector2> wanted;
    wanted.reserve(children.size());
    for (const RectTransform* each : children) wanted.push_back(each->SizeInParent(inner.size()));

    bool controlMain = vertical_ ? controlHeight_ : controlWidth_;
    bool controlCross = vertical_ ? controlWidth_ : controlHeight_;
    bool expandMain = vertical_ ? expandHeight_ : expandWidth_;
    bool expandCross = vertical_ ? expandWidth_ : expandHeight_;
    Vector2 align = AnchorFraction(alignment_);
    // Along the main axis children run from the top (vertical) or the left
    // (horizontal): the fraction measures from that starting edge.
    float mainAlign = vertical_ ? 1.0f - align.y : align.x;
    float crossAlign = vertical_ ? align.x : align.y;
    float mainLength = Along(inner.size(), vertical_);
    float crossLength = Across(inner.size(), vertical_);

    float needed = spacing_ * static_cast<float>(children.size() - 1);
    for (Vector2 w : wanted) needed += Along(w, vertical_);
    float spare = mainLength - needed;
    // Horizontal example: inner width 300 and children 100 and 50 wide with spacing 10 need 160,
    // leaving 140. With expansion each slot grows by 70, to 170 and 120, and the second starts at
    // 180.
    float share = expandMain && spare > 0.0f ? spare / static_cast<float>(children.size()) : 0.0f;
    // Without expansion the block as a whole is aligned (and may overflow).
    float cursor = share > 0.0f || expandMain ? 0.0f : spare * mainAlign;

    for (std::size_t i = 0; i < index; ++i) cursor += Along(wanted[i], vertical_) + share + spacing_;
    float slot = Along(wanted[index], vertical_) + share;
    float mainSize = controlMain ? slot : Along(wanted[index], vertical_);
    // A child that keeps its own size is aligned within its slot: 100 in a slot of 170 at fraction
    // 0.5 starts 35 further on.
    float mainStart = cursor + (slot - mainSize) * mainAlign;

    float crossWanted = Across(wanted[index], vertical_);
    float crossSize = crossWanted;
    // A controlled child is filled or capped to the inner length; an uncontrolled one may be
    // longer, which makes crossStart negative for any fraction above 0.
    if (controlCross) crossSize = expandCross ? crossLength : std::min(crossWanted, crossLength);
    float crossStart = (crossLength - crossSize) * crossAlign;

    Vector2 pivot = child.pivot();
    if (vertical_) {
        size = {crossSize, mainSize};
        // y grows upwards but mainStart counts down from the top edge, so it is subtracted.
        float top = inner.yMax() - mainStart;
        pivotPosition = {inner.xMin() + crossStart + crossSize * pivot.x,
                         top - mainSize + mainSize * pivot.y};
    } else {
        size = {mainSize, crossSize};
        pivotPosition = {inner.xMin() + mainStart + mainSize * pivot.x,
                         inner.yMin() + crossStart + crossSize * pivot.y};
    }
    return true;
}

}  // namespace qm
