#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Matrix4.h"
#include "platform/ui/EventCamera.h"

namespace qm {

/// A ray from `origin` along the unit vector `direction`.
struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A perspective view of the world from its object's position, looking along
/// the object's +z. Enabled cameras draw in order of depth (lowest first),
/// each over what the earlier ones drew. A camera is also what world-space
/// interface panels are hit-tested through (Canvas::SetWorldCamera).
class Camera : public Component, public EventCamera {
public:
    enum class ClearFlags {
        SolidColor,  ///< clear colour and depth
        Sky,         ///< clear depth; a gradient sky fills what the world leaves uncovered
        Depth,       ///< keep the colour drawn so far, clear depth
        Nothing
    };

    /// The sky's gradient: straight up, at the horizon, and below it (the
    /// haze a view over the edge of the world sees).
    struct SkyColors {
        Color zenith = Color::FromBytes(62, 112, 178);
        Color horizon = Color::FromBytes(214, 200, 170);
        Color ground = Color::FromBytes(92, 98, 80);
    };

    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    /// Vertical field of view, degrees (clamped to [1, 179]).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    /// Distance to the near clip plane, world units (> 0).
    float nearClipPlane() const { return near_; }
    /// Distance to the far clip plane, world units (> near).
    float farClipPlane() const { return far_; }
    /// Sets both planes; near is kept above 0.001 and far above near.
    void SetClipPlanes(float nearPlane, float farPlane);
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags flags) { clearFlags_ = flags; }
    /// The gradient drawn with ClearFlags::Sky.
    const SkyColors& skyColors() const { return sky_; }
    void SetSkyColors(const SkyColors& colors) { sky_ = colors; }
    /// How far from the camera the sun's shadow map reaches, world units
    /// (default 45, the battle's whole view; a close view gets sharper
    /// shadows from a shorter reach). Kept above the near plane.
    float shadowDistance() const { return shadowDistance_; }
    void SetShadowDistance(float units) { shadowDistance_ = units; }
    /// Drawing order among cameras; lower draws first.
    float depth() const { return depth_; }
    void SetDepth(float value) { depth_ = value; }

    /// Screen width over height, from the Screen.
    float aspect() const;
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    /// A world point as screen pixels (origin bottom-left) and, in z, its
    /// distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The ray from the camera through screen pixel `screen` (origin bottom-left).
    Ray ScreenPointToRay(Vector2 screen) const;
    /// The same ray for the interface's hit tests; always true.
    bool ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const override;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera, else nullptr.
    static Camera* main();
    /// Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Color background_ = Color::FromBytes(49, 77, 121);
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    SkyColors sky_;
    float shadowDistance_ = 45.0f;
    float depth_ = 0.0f;
};

}  // namespace qm
