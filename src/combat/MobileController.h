#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"

namespace qm {

class GameObject;
class Image;
class RectTransform;
struct Sprite;

/// The on-screen joystick. It sits on the background image and turns a
/// finger pressed and dragged on it into a two-axis input in [-1, 1] (length
/// at most 1), moving the knob (the image on its first child) under the
/// finger up to the rim. The background's pivot must be at its centre, so
/// its centre is the rest position.
///
/// Hidden or disabled, the joystick lets go: a released finger would never
/// reach a hidden widget, and the fighter must not keep running on a stale
/// deflection when the joystick is shown again.
class MobileController : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler,
                         public IInitializePotentialDragHandler {
public:
    /// Deflections strictly inside ±kDeadZone read as 0.
    static constexpr float kDeadZone = 0.1f;

    /// Joystick right in [-1, 1]. An idle axis (exactly 0) reads the
    /// platform's "Horizontal" axis instead (keyboard, game controller).
    float Horizontal() const;
    /// Joystick up in [-1, 1]; an idle axis reads the platform's "Vertical" axis.
    float Vertical() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    /// The knob follows the finger from its first pixel of motion, not only
    /// once the interface's drag threshold is passed.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    /// Reads one axis with the idle fallback and the dead zone.
    static float ReadAxis(float deflection, const char* platformAxis);
    void Deflect(const PointerEventData& eventData);
    void Recentre();
    RectTransform* BackgroundRect() const;

    Ref<Image> joystickBG;  ///< the background: the image on this object
    Ref<Image> joystick;    ///< the knob: the image on the first child
    Vector2 inputVector;    ///< each axis in [-1, 1], length at most 1; (0, 0) at rest
};

/// How CreateJoystick lays out the joystick on its parent rectangle.
struct JoystickLayout {
    Vector2 anchor{0.0f, 0.0f};                ///< point of the parent it is placed from (0, 0 lower-left)
    Vector2 anchoredPosition{220.0f, 220.0f};  ///< the background's centre from that point, canvas units
    float backgroundSize = 260.0f;             ///< the background's width and height, canvas units
    float knobSize = 110.0f;                   ///< the knob's width and height, canvas units
    std::shared_ptr<const Sprite> backgroundSprite;  ///< nullptr: a plain rectangle
    std::shared_ptr<const Sprite> knobSprite;        ///< nullptr: a plain rectangle
};

/// Builds the joystick under `parent` (an element of an overlay canvas): the
/// background "Joystick" tagged "Joystick" with its pivot at its centre, the
/// knob "Knob" as its first child centred on it, and the MobileController
/// on the background, which is returned.
MobileController* CreateJoystick(GameObject& parent, const JoystickLayout& layout = {});

}  // namespace qm
