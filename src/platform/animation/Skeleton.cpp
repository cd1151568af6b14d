#include "platform/animation/Skeleton.h"

#include <cmath>

namespace qm {

JointPose JointPose::Blend(const JointPose& a, const JointPose& b, float t) {
    JointPose out;
    out.translation = Vector3::LerpUnclamped(a.translation, b.translation, t);
    out.scale = Vector3::LerpUnclamped(a.scale, b.scale, t);
    // Normalised linear blend: between close poses as good as a slerp, and cheaper.
    const float sign = Quaternion::Dot(a.rotation, b.rotation) < 0.0f ? -1.0f : 1.0f;
    const Quaternion q{a.rotation.x + (sign * b.rotation.x - a.rotation.x) * t,
                       a.rotation.y + (sign * b.rotation.y - a.rotation.y) * t,
                       a.rotation.z + (sign * b.rotation.z - a.rotation.z) * t,
                       a.rotation.w + (sign * b.rotation.w - a.rotation.w) * t};
    out.rotation = Quaternion::Normalize(q);
    return out;
}

JointMatrix JointMatrix::FromPose(const JointPose& p) {
    const Quaternion& q = p.rotation;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    JointMatrix r;
    r.m = {(1.0f - 2.0f * (yy + zz)) * p.scale.x,
           2.0f * (xy + wz) * p.scale.x,
           2.0f * (xz - wy) * p.scale.x,
           2.0f * (xy - wz) * p.scale.y,
           (1.0f - 2.0f * (xx + zz)) * p.scale.y,
           2.0f * (yz + wx) * p.scale.y,
           2.0f * (xz + wy) * p.scale.z,
           2.0f * (yz - wx) * p.scale.z,
           (1.0f - 2.0f * (xx + yy)) * p.scale.z,
           p.translation.x,
           p.translation.y,
           p.translation.z};
    return r;
}

JointMatrix JointMatrix::FromColumns(const float* m16) {
    JointMatrix r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 3; ++row) r.m[static_cast<std::size_t>(c * 3 + row)] = m16[c * 4 + row];
    return r;
}

JointMatrix JointMatrix::operator*(const JointMatrix& o) const {
    JointMatrix r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 3; ++row) {
            float v = m[static_cast<std::size_t>(row)] * o.m[static_cast<std::size_t>(c * 3)] +
                      m[static_cast<std::size_t>(3 + row)] * o.m[static_cast<std::size_t>(c * 3 + 1)] +
                      m[static_cast<std::size_t>(6 + row)] * o.m[static_cast<std::size_t>(c * 3 + 2)];
            if (c == 3) v += m[static_cast<std::size_t>(9 + row)];
            r.m[static_cast<std::size_t>(c * 3 + row)] = v;
        }
    }
    return r;
}

Vector3 JointMatrix::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
            m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

Vector3 JointMatrix::MultiplyPoint(Vector3 p) const { return MultiplyVector(p) + translation(); }

bool JointMatrix::Near(const JointMatrix& o, float tolerance) const {
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (!(std::fabs(m[i] - o.m[i]) <= tolerance)) return false;
    }
    return true;
}

int Skeleton::Find(std::string_view name) const {
    for (std::size_t i = 0; i < joints.size(); ++i) {
        if (joints[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace qm
