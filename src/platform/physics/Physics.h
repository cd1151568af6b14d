#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"

namespace qm {

/// The game's physics queries, over every loaded scene's world (the
/// persistent scene's first).
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    /// A layer mask with only `layer` (0–31) set.
    static constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer & 31); }

    /// Every enabled collider on a layer in `layerMask` that the sphere of
    /// `radius` (units) around `center` touches, oldest collider first (the
    /// order in which the colliders joined their world), the same on every
    /// run of a scene. Trigger volumes are left out unless `triggers` asks for
    /// them. Poses and layers are those of the last physics step (or
    /// SyncTransforms, or the collider's joining the world).
    /// The pointers are valid until the end of the frame; a negative radius
    /// is logged and finds nothing.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                std::uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    /// The same, into a caller's vector (cleared first) so a query each frame
    /// allocates nothing once the vector has grown; returns the count.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                     std::uint32_t layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);

    /// Whether OverlapSphere with these arguments would list `collider`, at
    /// the cost of one shape test: for a caller that already knows which
    /// colliders may be near.
    static bool SphereTouches(const Collider& collider, Vector3 center, float radius,
                              std::uint32_t layerMask = kAllLayers,
                              QueryTriggers triggers = QueryTriggers::Ignore);

    /// Brings every world in line with the Transforms now (see PhysicsWorld::SyncTransforms).
    static void SyncTransforms();

    /// The active scene's gravity, units/s².
    static Vector3 gravity();
    static void SetGravity(Vector3 value);
};

}  // namespace qm
