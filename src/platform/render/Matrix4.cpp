/*
 * Builds and applies the transforms that take points from an object's space through the camera to
 * clip space. TRS poses an object, View undoes the camera's pose, and Perspective or Orthographic
 * maps the view volume to clip space. They combine as projection * view * model, since the
 * right-hand factor acts first. A default Matrix4 is all zeros, so each builder starts from that
 * or from Identity, whichever leaves fewer elements to set.
 */
#include "platform/render/Matrix4.h"

#include <cmath>

namespace qm {

Matrix4 Matrix4::Identity() {
    Matrix4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::Translate(Vector3 t) {
    Matrix4 r = Identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::Scale(Vector3 s) {
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::Rotate(Quaternion q) {
    // Columns are the rotated unit axes, so the matrix agrees with Quaternion * Vector3.
    Matrix4 r = Identity();
    const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    return r;
}

Matrix4 Matrix4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right, so
    // the scale acts along the object's own axes, before the turn.
    Matrix4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::View(Vector3 position, Quaternion rotation) {
    // Inverse of a rigid pose: transposed rotation, then the rotated negative translation.
    Matrix4 r = Identity();
    const Vector3 axes[3] = {rotation * Vector3::right(), rotation * Vector3::up(),
                             rotation * Vector3::forward()};
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = axes[row].x;
        r.at(row, 1) = axes[row].y;
        r.at(row, 2) = axes[row].z;
        // Moves the camera to the origin: with no turn and a position of (0, 0, -10), the z entry
        // is 10, so the world's origin lies at depth 10.
        r.at(row, 3) = -Vector3::Dot(axes[row], position);
    }
    return r;
}

Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Starts from zeros and not Identity, because element (3, 3) must stay 0 for w to be the depth
    // alone. The aspect must not be 0, and the two planes must differ.
    Matrix4 r;
    const float f = 1.0f / std::tan(fovYDegrees * 0.5f * Mathf::Deg2Rad);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 3 these are 2 and -3. Depth 1 gives z = -1 and w = 1, so -1; depth 3
    // gives z = 3 and w = 3, so 1.
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1.0f;  // w = view depth: the view looks along +z
    return r;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                              float farPlane) {
    Matrix4 r = Identity();
    // Each axis is scaled to a length of 2 and then centred. For left 0 and right 4 the scale is
    // 0.5 and the offset -1, so 0 goes to -1 and 4 to 1. Opposite bounds must differ.
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = 2.0f / (farPlane - nearPlane);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
            r.at(row, c) = sum;
        }
    }
    return r;
}

std::array<float, 4> Matrix4::MultiplyHomogeneous(Vector3 p) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row) {
        out[static_cast<std::size_t>(row)] =
            at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    }
    return out;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    const auto h = MultiplyHomogeneous(p);
    // A w of 0 has no finite point, so the divide is skipped and x, y, z come back as they are.
    const float w = h[3] != 0.0f ? h[3] : 1.0f;
    return {h[0] / w, h[1] / w, h[2] / w};
}

Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const {
    const auto h = MultiplyHomogeneous(p);
    return {h[0], h[1], h[2]};
}

Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    // Leaves out the fourth column, so translation does not move a direction.
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

std::array<float, 9> Matrix4::NormalMatrix() const {
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The determinant is the factor by which volume grows. A uniform scale of 0.01 gives about
    // 1e-6 and passes; a scale of 0 on one axis gives 0 and ends here, before the division.
    if (std::fabs(det) < 1e-12f) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float inv = 1.0f / det;
    // The inverse transpose is the cofactor matrix over the determinant; stored column by column.
    return {(e * i - f * h) * inv,  -(b * i - c * h) * inv, (b * f - c * e) * inv,
            -(d * i - f * g) * inv, (a * i - c * g) * inv,  -(a * f - c * d) * inv,
            (d * h - e * g) * inv,  -(a * h - b * g) * inv, (a * e - b * d) * inv};
}

}  // namespace qm
