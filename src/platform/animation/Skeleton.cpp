/*
 * Builds joint matrices from 4×4 ones, applies and compares them, and finds a skeleton's joints by
 * name in a linear scan.
 */
#include "platform/animation/Skeleton.h"

#include <cmath>

namespace qm {

JointMatrix JointMatrix::FromColumns(const float* m16) {
    JointMatrix r;
    // Skips each source column's fourth float, so the translation at m16[12..14] lands in
    // m[9..11].
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 3; ++row) r.m[static_cast<std::size_t>(c * 3 + row)] = m16[c * 4 + row];
    return r;
}

Vector3 JointMatrix::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
            m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

Vector3 JointMatrix::MultiplyPoint(Vector3 p) const { return MultiplyVector(p) + translation(); }

bool JointMatrix::Near(const JointMatrix& o, float tolerance) const {
    for (std::size_t i = 0; i < m.size(); ++i) {
        // The negated <= makes a NaN entry fail; a plain > would let it pass.
        if (!(std::fabs(m[i] - o.m[i]) <= tolerance)) return false;
    }
    return true;
}

int Skeleton::Find(std::string_view name) const {
    for (std::size_t i = 0; i < joints.size(); ++i) {
        // With duplicate names the lowest index wins.
        if (joints[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace qm
