/*
 * Holds an object's pose relative to its parent and works out world values by recursing up the
 * parent links on each call, with nothing cached. World setters go the other way and turn the
 * value into the parent's space before storing it. Parent and child links are plain pointers that
 * must agree with each other; SetParent and DetachFromParent change both sides together. SetParent
 * also tells the scene's listeners and the engine once the move is complete.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace qm {

namespace {

// A zero scale gives 0 on that axis where a division would give infinity or NaN: (4, 6, 1) by (2,
// 0, 1) is (2, 0, 1).
Vector3 InverseScale(Vector3 v, Vector3 scale) {
    auto div = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
    return {div(v.x, scale.x), div(v.y, scale.y), div(v.z, scale.z)};
}

}  // namespace

// A copied transform keeps the pose; the hierarchy is rebuilt by whoever
// copies (Instantiate), since the copy belongs to another tree.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale first, then rotation, then offset. With scale 2, no rotation and position (5, 0, 0),
    // local (1, 0, 0) becomes (7, 0, 0).
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the steps of TransformPoint in reverse order, the outermost parent first: in the same
    // example, 7 - 5 = 2, then 2 / 2 = 1.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return InverseScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::position() const {
    // The local position is already in the parent's space, so the walk starts at the parent and
    // this object's own scale and rotation play no part.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent * local, so local is the inverse of the parent's rotation * world,
    // in that order.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world;
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion worldRotation) {
    SetPosition(world);
    SetRotation(worldRotation);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetForward(Vector3 direction) {
    SetRotation(Quaternion::LookRotation(direction, Vector3::up()));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 direction = worldTarget - position();
    // The limit applies to the squared length, so it stands for a distance of 1e-6.
    if (direction.SqrMagnitude() < 1e-12f) return;  // looking at itself: keep the rotation
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplied on the right, the turn acts around the object's own axes; on the left, as in
        // the other branch, around the world's.
        localRotation_ = localRotation_ * turn;
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        localRotation_ = localRotation_ * turn;
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Translate(Vector3 offset, Space relativeTo) {
    // TransformDirection ignores scale, so an offset of 1 along an own axis moves the object 1
    // world unit even when it is scaled by 3.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A loop in the parent links would keep every walk up the hierarchy from ending.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("Transform.SetParent: '" + name() + "' can't become a child of its own descendant '" +
                   newParent->name() + "'");
        return;
    }
    if (newParent && newParent->gameObject().scene() != gameObject().scene()) {
        Log::Error("Transform.SetParent: '" + name() + "' and '" + newParent->name() +
                   "' belong to different scenes; move the object first");
        return;
    }
    // The world pose and the activity depend on the old parent, so they are read before the links
    // change.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        // The setters convert through `parent_`, which must be the new parent by now. The scale is
        // divided out likewise: world scale 6 under a parent of scale 2 is stored as 3.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        localScale_ = parent_ ? InverseScale(worldScale, parent_->lossyScale()) : worldScale;
    }
    // Comes after the links and the pose are final, so listeners see the object in its new place.
    // The earlier activity is passed to the engine because it can't be read back any more.
    if (Scene* scene = gameObject().scene()) scene->ParentChanged(gameObject());
    Engine::HierarchyActivityChanged(gameObject(), wasActive);
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Moves the other children up without changing their order, which sibling indices and Find
    // rely on.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform* Transform::root() {
    Transform* at = this;
    while (at->parent_) at = at->parent_;
    return at;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform.GetChild: index " + std::to_string(index) + " out of range for '" + name() +
                   "' with " + std::to_string(childCount()) + " children");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    // Without a slash the length is npos and the head is the whole path. "Panel/Bar" gives the
    // head "Panel" and leaves "Bar" for the child.
    std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed branch does not end the search: a later sibling with the same name may hold the
        // rest of the path.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    // Objects at the scene root have no sibling list here, so they report 0 and SetSiblingIndex
    // leaves them alone.
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The object is already out of the list, so an index equal to the size means last. Moving A to
    // 2 in [A, B, C] leaves [B, C] and then gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the transform itself, so it counts as a child of itself.
    for (const Transform* at = this; at; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

}  // namespace qm
