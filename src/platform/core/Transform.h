#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace qm {

enum class Space { World, Self };

/// Position, rotation and scale of an object relative to its parent, and the
/// hierarchy of objects. World values are derived through the parents.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 value) { localPosition_ = value; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion value) { localRotation_ = value; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 value) { localScale_ = value; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 world, Quaternion worldRotation);
    /// Product of the scales up the hierarchy (exact without rotated, non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the object so its +z points along `direction` (world up kept as up).
    void SetForward(Vector3 direction);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Rotates a local direction into the world (scale ignored).
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    /// Like TransformPoint but without the translation (scale applies).
    Vector3 TransformVector(Vector3 local) const;

    /// Turns the object so its +z points at `worldTarget`.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }
    /// Rotates by Euler angles in degrees, around the object's own axes or the world's.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void Translate(Vector3 offset, Space relativeTo = Space::Self);

    Transform* parent() const { return parent_; }
    /// Re-parents this object (nullptr: to the scene root). With
    /// `worldPositionStays` the world pose is kept, otherwise the local one.
    /// Parenting to a descendant or across scenes is refused and logged.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// A descendant by name, or by path of names ("Panel/Bar"); nullptr if none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() - 1 : 0); }
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class Engine;
    friend class GameObject;
    void DetachFromParent();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace qm
