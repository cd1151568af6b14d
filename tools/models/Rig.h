#pragma once

#include <array>
#include <string_view>

#include "platform/math/Vector3.h"

namespace qm::tools {

/// The fighter's skeleton, in the engine's space (+x right, +y up, +z
/// forward): a figure about 1.85 units tall standing on the origin, arms
/// hanging. Every joint's rest rotation is the identity, so a clip's angles
/// read as turns away from this stance.
enum Joint : int {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    ShoulderL,
    UpperArmL,
    ForearmL,
    HandL,
    ShoulderR,
    UpperArmR,
    ForearmR,
    HandR,
    ThighL,
    ShinL,
    FootL,
    ThighR,
    ShinR,
    FootR,
    kJointCount
};

struct JointSpec {
    std::string_view name;
    int parent;        ///< -1 for the root
    Vector3 position;  ///< in the model's space, at rest
};

inline constexpr std::array<JointSpec, kJointCount> kRig = {{
    {"Hips", -1, {0.0f, 0.95f, 0.0f}},
    {"Spine", Hips, {0.0f, 1.08f, 0.0f}},
    {"Chest", Spine, {0.0f, 1.28f, 0.0f}},
    {"Neck", Chest, {0.0f, 1.52f, 0.0f}},
    {"Head", Neck, {0.0f, 1.6f, 0.0f}},
    {"ShoulderL", Chest, {-0.09f, 1.46f, 0.0f}},
    {"UpperArmL", ShoulderL, {-0.22f, 1.45f, 0.0f}},
    {"ForearmL", UpperArmL, {-0.24f, 1.17f, 0.0f}},
    {"HandL", ForearmL, {-0.25f, 0.93f, 0.0f}},
    {"ShoulderR", Chest, {0.09f, 1.46f, 0.0f}},
    {"UpperArmR", ShoulderR, {0.22f, 1.45f, 0.0f}},
    {"ForearmR", UpperArmR, {0.24f, 1.17f, 0.0f}},
    {"HandR", ForearmR, {0.25f, 0.93f, 0.0f}},
    {"ThighL", Hips, {-0.11f, 0.92f, 0.0f}},
    {"ShinL", ThighL, {-0.11f, 0.5f, 0.0f}},
    {"FootL", ShinL, {-0.11f, 0.09f, 0.0f}},
    {"ThighR", Hips, {0.11f, 0.92f, 0.0f}},
    {"ShinR", ThighR, {0.11f, 0.5f, 0.0f}},
    {"FootR", ShinR, {0.11f, 0.09f, 0.0f}},
}};

inline Vector3 JointAt(int joint) { return kRig[static_cast<std::size_t>(joint)].position; }

}  // namespace qm::tools
