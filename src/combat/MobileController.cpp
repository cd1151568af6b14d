/*
 * Turns pointer events into a stored deflection and moves the knob to match. Press and drag both
 * go through Deflect, release and disabling through Recentre, and each of the two updates
 * inputVector and the knob together. Horizontal and Vertical only read the stored vector, so a
 * finger held still keeps its input without further events. CreateJoystick builds the object tree
 * that Awake expects.
 */
#include "combat/MobileController.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiObjects.h"

namespace qm {

void MobileController::Awake() {
    joystickBG = GetComponent<Image>();
    Transform* knob = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    joystick = knob ? knob->gameObject().GetComponent<Image>() : nullptr;
    if (!joystick) {
        Log::Error("MobileController on '" + name() +
                   "': no knob (an Image on the first child); the input works, nothing follows the finger");
    }
}

void MobileController::OnDisable() { Recentre(); }

float MobileController::Horizontal() const { return ReadAxis(inputVector.x, "Horizontal"); }
float MobileController::Vertical() const { return ReadAxis(inputVector.y, "Vertical"); }

float MobileController::ReadAxis(float deflection, const char* platformAxis) {
    // The exact zero that Recentre leaves must be tested first: the dead zone below would also
    // catch it, and the platform axis would never be read. So 0 reads the platform, 0.05 gives 0,
    // and 0.1 passes through unchanged.
    if (deflection == 0.0f) return Input::GetAxis(platformAxis);
    if (deflection > -kDeadZone && deflection < kDeadZone) return 0.0f;
    return deflection;
}

void MobileController::OnPointerDown(PointerEventData& eventData) { Deflect(eventData); }
void MobileController::OnDrag(PointerEventData& eventData) { Deflect(eventData); }
void MobileController::OnPointerUp(PointerEventData& eventData) {
    (void)eventData;
    Recentre();
}

void MobileController::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

// Without an Image on this object its own rectangle is used, so the finger can still be measured.
RectTransform* MobileController::BackgroundRect() const {
    if (Image* background = joystickBG.Get()) return background->rectTransform();
    return GetComponent<RectTransform>();
}

void MobileController::Deflect(const PointerEventData& eventData) {
    RectTransform* background = BackgroundRect();
    if (!background) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*background, eventData.position,
                                                                  eventData.pressEventCamera(), local)) {
        return;
    }
    const Vector2 size = background->rect().size();
    // A background squeezed to nothing (a layout mid-animation) has no scale
    // to read the finger against; dividing by it would feed NaN to the fighter.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;

    // Half the size is full deflection, measured from the pivot. On a 260-unit background, local
    // (130, 130) gives (1, 1), which the next step shortens to about (0.71, 0.71) to keep the
    // length at 1, and the knob lands near (92, 92).
    Vector2 input{2.0f * local.x / size.x, 2.0f * local.y / size.y};
    if (input.SqrMagnitude() > 1.0f) input = input.Normalized();
    inputVector = input;
    if (Image* knob = joystick.Get()) {
        if (RectTransform* knobRect = knob->rectTransform()) {
            knobRect->SetAnchoredPosition({input.x * size.x * 0.5f, input.y * size.y * 0.5f});
        }
    }
}

void MobileController::Recentre() {
    inputVector = Vector2::zero();
    if (Image* knob = joystick.Get()) {
        if (RectTransform* knobRect = knob->rectTransform()) knobRect->SetAnchoredPosition(Vector2::zero());
    }
}

MobileController* CreateJoystick(GameObject& parent, const JoystickLayout& layout) {
    RectTransform* background =
        CreateUiObject(parent, "Joystick", {layout.backgroundSize, layout.backgroundSize});
    background->SetAnchors(layout.anchor, layout.anchor);
    // Deflect measures the finger from the pivot, so only a centred pivot makes the middle of the
    // background read as (0, 0).
    background->SetPivot({0.5f, 0.5f});
    background->SetAnchoredPosition(layout.anchoredPosition);
    GameObject& object = background->gameObject();
    object.SetTag("Joystick");
    auto* backgroundImage = object.AddComponent<Image>(layout.backgroundSprite);
    if (!layout.backgroundSprite) backgroundImage->SetColor({0.1f, 0.1f, 0.12f, 0.45f});

    // The knob comes first among the children and before the controller, whose
    // Awake looks it up.
    RectTransform* knob = CreateUiObject(object, "Knob", {layout.knobSize, layout.knobSize});
    // Centred anchors make anchored position (0, 0) the middle of the background, which Recentre
    // and Deflect both count on.
    knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    knob->SetPivot({0.5f, 0.5f});
    knob->transform().SetAsFirstSibling();
    auto* knobImage = knob->gameObject().AddComponent<Image>(layout.knobSprite);
    if (!layout.knobSprite) knobImage->SetColor({0.85f, 0.85f, 0.9f, 0.8f});
    // Presses on the knob belong to the background all the same.
    knobImage->SetRaycastTarget(false);

    return object.AddComponent<MobileController>();
}

}  // namespace qm
