#pragma once

#include <cstdint>

namespace qm {

/// What the renderer did in one frame.
struct RenderStats {
    int drawCalls = 0;           ///< glDraw* calls
    int meshInstances = 0;       ///< primitives drawn (after culling)
    int culled = 0;              ///< primitives outside every view
    int skinnedInstances = 0;    ///< skinned meshes drawn (after culling)
    int poses = 0;               ///< skeletons sent to the GPU
    int shadows = 0;             ///< blob shadows drawn
    int shadowCasters = 0;       ///< primitives and skinned meshes drawn into the sun's shadow map
    int particles = 0;           ///< particle billboards drawn
    int interfaceDrawCalls = 0;  ///< of drawCalls, those of the interface and text
    int interfaceTriangles = 0;
    std::int64_t triangles = 0;
    int cameras = 0;
};

}  // namespace qm
