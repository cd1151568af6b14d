/*
 * Derives view and projection matrices from a camera's Transform and lens settings, converts
 * between world points and screen pixels, and keeps the program-wide list of enabled cameras. No
 * matrix is cached: each call reads the current Transform and Screen size. WorldToScreenPoint and
 * ScreenPointToRay use the same mapping in opposite directions, so a change to one needs its match
 * in the other.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Screen.h"

namespace qm {
namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera(const Camera& other)
    : Component(other),
      EventCamera(other),
      fieldOfView_(other.fieldOfView_),
      near_(other.near_),
      far_(other.far_),
      background_(other.background_),
      clearFlags_(other.clearFlags_),
      sky_(other.sky_),
      shadowDistance_(other.shadowDistance_),
      depth_(other.depth_) {}

Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f); }

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Near is settled first because far is limited by it: (5, 2) gives near 5 and far 5.001.
    near_ = std::max(nearPlane, 0.001f);
    far_ = std::max(farPlane, near_ + 0.001f);
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return Matrix4::View(t.position(), t.rotation());
}

Matrix4 Camera::projectionMatrix() const { return Matrix4::Perspective(fieldOfView_, aspect(), near_, far_); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const auto clip = projectionMatrix().MultiplyHomogeneous(view);
    // Behind the camera the divide flips the point; callers check z.
    const float w = clip[3] != 0.0f ? clip[3] : 1e-6f;
    // Maps -1..1 to 0..width: 0.5 on an 800-pixel screen gives 0.75 × 800 = 600.
    const float x = (clip[0] / w * 0.5f + 0.5f) * static_cast<float>(Screen::width());
    const float y = (clip[1] / w * 0.5f + 0.5f) * static_cast<float>(Screen::height());
    return {x, y, view.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const float nx = screen.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
    // Half the view's height at distance 1: a 60° field gives about 0.577, so the top edge rises
    // 0.577 per unit forward. The width follows from the aspect.
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    const Vector3 local{nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
    const Transform& t = transform();
    const Vector3 direction = (t.rotation() * local).Normalized();
    // The ray starts `near_` units along its direction, not at the camera itself.
    return {t.position() + direction * near_, direction};
}

bool Camera::ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const {
    const Ray ray = ScreenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
    return true;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    // The list is in enabling order, so the earliest tagged camera wins; `first` is the fallback.
    for (Camera* camera : Enabled()) {
        if (camera->CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

}  // namespace qm
