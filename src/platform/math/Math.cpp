/*
 * Implements the longer vector, quaternion and colour routines that the headers declare.
 * Quaternion::AngleAxis is the base for Euler, for half turns and for the direction blends of
 * Vector3, while the quaternion turns run through SlerpUnclamped. Inputs with no usable direction,
 * such as a zero axis, are mostly caught before a division and given a defined fallback. The
 * functions share no mutable state, and public angles are in degrees except in
 * Vector3::RotateTowards, which takes radians.
 */
#include <cctype>
#include <cmath>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace qm {

// ---- Vector3 ----

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float distance = delta.Magnitude();
    // Returning the target itself prevents overshoot and lets repeated calls arrive exactly. The
    // zero test matters for a negative step, where the first test fails even for coincident points
    // and the division below would give NaN.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqr = v.SqrMagnitude();
    // Comparing squares spares the root for short vectors, and a zero vector leaves here before
    // the division. Limiting (3, 4, 0) to 2.5 finds 25 > 6.25 and scales by 0.5 to (1.5, 2, 0).
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0,
    // 0) gives 6 / 4 = 1.5, so (3, 0, 0). A zero normal yields zero, which makes ProjectOnPlane
    // return v unchanged.
    float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    // The sign tells whether the cross product points along or against the axis. From right to
    // forward around up, the cross is (0, -1, 0), so the result is -90.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

namespace {

// The angle between two unit directions, radians. Taken from the cross and
// dot products together: acos of the dot alone turns the rounding of a
// direction with itself (a dot of 0.99999994) into a third of a milliradian,
// which made a blend of a point with itself drift sideways.
float AngleBetween(Vector3 a, Vector3 b) {
    return std::atan2(Vector3::Cross(a, b).Magnitude(), Vector3::Dot(a, b));
}

// Turns unit direction `a` toward unit direction `b` by `angle` radians along
// the great arc; picks a stable perpendicular when they are opposite.
Vector3 TurnDirection(Vector3 a, Vector3 b, float angle) {
    Vector3 axis = Vector3::Cross(a, b);
    // The cross product vanishes for parallel as well as opposite directions. The substitute is
    // crossed with up unless `a` is itself nearly vertical, because that product would vanish too.
    if (axis.SqrMagnitude() < 1e-12f) {
        axis = Vector3::Cross(a, std::fabs(a.y) < 0.99f ? Vector3::up() : Vector3::right());
    }
    return Quaternion::AngleAxis(angle * Mathf::Rad2Deg, axis) * a;
}

// Directions closer than this are blended straight (the arc and its chord
// agree to float precision there), so the gap still closes.
constexpr float kStraightBlendRadians = 1e-4f;

}  // namespace

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float lengthA = a.Magnitude();
    float lengthB = b.Magnitude();
    // A vector this short has no reliable direction to turn, so the blend runs straight between
    // the two points.
    if (lengthA < 1e-6f || lengthB < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / lengthA;
    Vector3 dirB = b / lengthB;
    float angle = AngleBetween(dirA, dirB);
    Vector3 direction = angle < kStraightBlendRadians ? LerpUnclamped(dirA, dirB, t).Normalized()
                                                      : TurnDirection(dirA, dirB, angle * t);
    // Length is blended apart from direction: halfway from (1, 0, 0) to (0, 0, 3) points 45
    // degrees between them with length 2.
    return direction * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float lengthA = current.Magnitude();
    float lengthB = target.Magnitude();
    if (lengthA < 1e-6f || lengthB < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 dirA = current / lengthA;
    Vector3 dirB = target / lengthB;
    float angle = AngleBetween(dirA, dirB);
    float turn = std::fmin(angle, maxRadiansDelta);
    // Once the allowed turn covers the remaining angle, dirB is used as is, so repeated calls
    // settle on the target direction without rounding drift. The length may still be changing
    // after that.
    Vector3 direction = angle < 1e-6f ? dirB : (turn >= angle ? dirB : TurnDirection(dirA, dirB, turn));
    return direction * Mathf::MoveTowards(lengthA, lengthB, maxMagnitudeDelta);
}

// ---- Quaternion ----

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    // Normalized returns exact zero for a very short axis, so this exact comparison is enough.
    if (n.SqrMagnitude() == 0.0f) return identity();
    // A quaternion stores half the angle: 90 degrees around up gives (0, 0.7071, 0, 0.7071).
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first. EulerAngles reads its angles back from this same product,
    // so the order must change in both places or neither.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
           AngleAxis(zDeg, Vector3::forward());
}

namespace {

// Expects unit axes at right angles to each other. Each branch derives one component from the
// diagonal and divides the rest by a multiple of it, choosing a component large enough that s
// stays at about 2 or more. A half turn around y has diagonal (-1, 1, -1), so the third branch
// runs with s = 4 and gives (0, 1, 0, 0).
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    // Columns of the rotation matrix are the rotated axes.
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f) {
        // Looking straight along `up`: any right-hand side will do, keep it stable.
        r = Vector3::Cross(std::fabs(f.z) < 0.99f ? Vector3::forward() : Vector3::right(), f);
    }
    r.Normalize();
    // f and r are already unit length and perpendicular, so u needs no normalising. It replaces
    // the caller's `up`, which may be tilted or of another length.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite directions the cross product below vanishes and w reaches zero, so a half turn
    // around some perpendicular axis is used. The second choice covers `a` lying along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + cosine are the half-angle quaternion up to a common factor, which
    // Normalize removes. From right to up this is (0, 0, 1, 1), a quarter turn around z. A zero
    // input leaves (0, 0, 0, 1), the identity.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    if (m < Mathf::Epsilon) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value. The cap keeps acos in its domain.
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    // Differences below roughly 0.16 degrees are reported as exactly 0, which RotateTowards relies
    // on to finish.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {  // take the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near-equal rotations would divide by a sine close to zero, and a dot rounded above 1 would
    // make acos return NaN, so they are blended straight and renormalised.
    if (d > 0.9995f) {
        return Normalize(
            {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends along the chord and renormalises, which follows the same arc as Slerp without
// trigonometry but at a slightly uneven speed.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees left and a limit of 30, t is 1/3. A negative limit gives a negative t and
    // turns away from the target.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::EulerAngles() const {
    // Rows of the rotation matrix M = Ry * Rx * Rz that the angles come from.
    float xx = x * x, yy = y * y, zz = z * z;
    float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    float m00 = 1.0f - 2.0f * (yy + zz);
    float m02 = 2.0f * (xz + wy);
    float m10 = 2.0f * (xy + wz);
    float m11 = 1.0f - 2.0f * (xx + zz);
    float m12 = 2.0f * (yz - wx);
    float m20 = 2.0f * (xz - wy);
    float m22 = 1.0f - 2.0f * (xx + yy);

    // In this product m12 is minus the sine of the x angle. Clamping keeps rounding from sending
    // asin out of its domain.
    float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {  // gimbal lock: fold the roll into the yaw
        // With x at a quarter turn, m02 and m22 are both near zero and say nothing about yaw.
        // Setting z to 0 leaves m00 as the cosine and -m20 as the sine of y.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    auto wrap = [](float radians) {
        float degrees = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
        // Turns a tiny negative angle, which wraps to almost 360, into 0 and keeps the result
        // below 360.
        return degrees >= 359.9999f ? 0.0f : degrees;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

// ---- Color ----

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    // Checking the length first makes text[0] readable and guarantees complete digit pairs in the
    // loop.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the six-digit form is opaque. "#ffa500" fills the rest with 255, 165
    // and 0.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<Color> Color::FromName(std::string_view name) {
    struct Named {
        std::string_view name;
        const char* hex;
    };
    // The colour names rich-text markup accepts.
    static constexpr Named kNames[] = {
        {"black", "#000000ff"},   {"blue", "#0000ffff"},      {"brown", "#a52a2aff"},
        {"cyan", "#00ffffff"},    {"darkblue", "#0000a0ff"},  {"green", "#008000ff"},
        {"grey", "#808080ff"},    {"lightblue", "#add8e6ff"}, {"lime", "#00ff00ff"},
        {"magenta", "#ff00ffff"}, {"maroon", "#800000ff"},    {"navy", "#000080ff"},
        {"olive", "#808000ff"},   {"orange", "#ffa500ff"},    {"purple", "#800080ff"},
        {"red", "#ff0000ff"},     {"silver", "#c0c0c0ff"},    {"teal", "#008080ff"},
        {"white", "#ffffffff"},   {"yellow", "#ffff00ff"},
    };
    std::string lower(name);
    // Matching ignores case. The cast is needed because tolower is undefined for negative char
    // values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& named : kNames) {
        // Names follow the table, not the Color constants: "green" gives half-bright green, while
        // "lime" equals Color::green().
        if (named.name == lower) return FromHex(named.hex);
    }
    return std::nullopt;
}

std::uint32_t Color::ToRGBA32() const {
    // Clamping first keeps an out-of-range channel from spilling into its neighbours once shifted.
    // Red lands in the top byte, and 0.5 becomes 127.5, rounded to 128, so Color::gray() packs to
    // 0x808080FF.
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return (byte(r) << 24) | (byte(g) << 16) | (byte(b) << 8) | byte(a);
}

}  // namespace qm
