#pragma once

// GLSL shared by the lit passes: how much of the sun reaches a point, read
// from the sun's shadow map. The vertex shader writes `vShadow` (the point,
// pushed off its surface along the normal, in the map's [0, 1]³).

namespace qm::glsl {

/// Vertex shader part: `SunShadowCoordinates(world, normal)`.
inline constexpr const char* kSunShadowVertex = R"(
uniform mat4 uWorldToMap;
uniform float uNormalOffset;  // world units a receiver facing the sun is pushed off its surface
uniform vec3 uLightDirection;
out vec3 vShadow;
void SunShadowCoordinates(vec3 world, vec3 normal) {
    // Pushing the point off its own surface keeps a face from shadowing
    // itself (acne); a face the light grazes spans more depth per texel, so
    // it is pushed up to three times as far.
    float len = length(normal);
    vec3 n = len > 0.0 ? normal / len : vec3(0.0);
    float facing = max(dot(n, -uLightDirection), 0.0);
    vShadow = (uWorldToMap * vec4(world + n * uNormalOffset * (3.0 - 2.0 * facing), 1.0)).xyz;
}
)";

/// Fragment shader part: `Sunlit()` in [0, 1].
inline constexpr const char* kSunShadowFragment = R"(
uniform sampler2DShadow uShadowMap;
uniform bool uShadowed;
in vec3 vShadow;
// One comparison filtered over the 2×2 texels around the point: at the
// battle camera's distance a texel is about a pixel, so the edge is already
// as soft as the picture can show.
float Sunlit() {
    if (!uShadowed || vShadow.z >= 1.0) return 1.0;
    return texture(uShadowMap, vShadow);
}
)";

}  // namespace qm::glsl
