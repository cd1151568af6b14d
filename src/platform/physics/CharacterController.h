#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace qm {

/// The character mover: an upright capsule that Move() walks through the
/// world, sliding along what it meets instead of passing through it. It
/// climbs steps up to `stepOffset` and slopes up to `slopeLimit`, and
/// reports after each move whether it stands on ground.
///
/// It is a collider like the others (sphere queries find it, simulated
/// bodies bounce off it, it enters trigger volumes), but it is never
/// simulated: only Move() displaces it. Disabled, it leaves the physics
/// world and Move() displaces the object without any collision (a dash that
/// passes through fighters, a dead fighter).
class CharacterController : public Collider {
public:
    /// What the last Move() touched.
    enum CollisionFlags : std::uint8_t {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4,
    };

    CharacterController() = default;
    CharacterController(const CharacterController& other);
    ~CharacterController() override;

    /// Units; the capsule's axis is always world-up.
    float radius() const { return radius_; }
    void SetRadius(float value);
    /// End to end, caps included, units.
    float height() const { return height_; }
    void SetHeight(float value);
    /// The tallest ledge the mover walks up onto, units.
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float value) { stepOffset_ = value < 0.0f ? 0.0f : value; }
    /// The steepest slope it walks up and stands on, degrees from horizontal.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    /// The gap kept between the capsule and what it touches, units.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float value);

    /// Moves by `displacement` (units, world axes), sliding along surfaces
    /// hit, and returns what it touched.
    CollisionFlags Move(Vector3 displacement);
    /// Whether the last Move() ended standing on a walkable surface.
    bool isGrounded() const { return isGrounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    /// The last Move()'s actual displacement over the frame time, units/s.
    Vector3 velocity() const { return velocity_; }

    ColliderShape Shape() const override;

protected:
    void EngineDisabled() override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.02f;
    bool isGrounded_ = false;
    CollisionFlags flags_ = None;
    Vector3 velocity_;
};

}  // namespace qm
