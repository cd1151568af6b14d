#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace qm {

class Animator;
class CharacterController;
class CharacterStats;
class MobileController;

/// Walks the player's fighter: every frame it reads the joystick (or, with
/// the joystick idle or absent, the keyboard and controller axes), runs at
/// `movementSpeed` units per second at full deflection with the joystick's
/// up as the world's +z, turns toward the direction of travel by at most
/// `movementSpeed` radians per frame, and falls under its own gravity of
/// 20 units/s² through the character mover.
///
/// A stunned fighter stands still and does not turn; its vertical speed is
/// still updated but only applied once the stun ends. Without a CharacterStats
/// or a character mover on its object the fighter cannot walk (logged once at
/// Start); without an Animator it walks without the "Move" flag.
class CharacterMechanics : public Component {
public:
    /// Movement allowed; false from the player's death until its revival.
    bool canMove = true;

private:
    Ref<CharacterStats> characterStats;

public:
    /// Vertical speed, units per second (negative = down): −1 while standing,
    /// so the mover keeps pressing on the ground. The dash spells read it for
    /// their own moves.
    float gravityForce = 0.0f;

private:
    Vector3 moveVector;  ///< this frame's velocity, units per second

public:
    /// The fighter's mover; also driven directly by the dash spells. Found
    /// when the fighter is created and again at Start.
    Ref<CharacterController> characterController;

private:
    Ref<Animator> chAnimator;
    Ref<MobileController> mobileController;

protected:
    void Awake() override;
    void Start() override;
    void OnClone(const CloneMap& map) override;
    void Update() override;

private:
    void FindSiblings();
    void Move();
    void Gravity();
    /// The joystick's axis, or the platform's when there is no joystick.
    float InputHorizontal() const;
    float InputVertical() const;
};

}  // namespace qm
