#pragma once

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace qm {

/// A 4×4 matrix of floats stored column by column, as OpenGL reads it:
/// m[column * 4 + row]. Points are columns: p' = M · p.
struct Matrix4 {
    std::array<float, 16> m{};

    static Matrix4 Identity();
    static Matrix4 Translate(Vector3 t);
    static Matrix4 Scale(Vector3 s);
    static Matrix4 Rotate(Quaternion q);
    /// Translation · rotation · scale, the pose of an object relative to its parent.
    static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
    /// The world-to-camera matrix of a camera at `position` with `rotation`
    /// (the camera looks along its +z, left-handed, y up).
    static Matrix4 View(Vector3 position, Quaternion rotation);
    /// Perspective projection for the left-handed view space: `fovYDegrees`
    /// vertical field of view; view depth [near, far] maps to clip z/w [-1, 1].
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    /// Orthographic projection of view x in [left, right], y in [bottom, top], z in [near, far].
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                float farPlane);

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;  ///< with the perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    /// (x, y, z, w) of M · (p, 1), without the divide.
    std::array<float, 4> MultiplyHomogeneous(Vector3 p) const;
    /// The inverse transpose of the upper 3×3 (normals under non-uniform
    /// scale), column by column; a singular matrix gives the identity.
    std::array<float, 9> NormalMatrix() const;
};

}  // namespace qm
