/*
 * Paints a sky gradient and the sun wherever the depth buffer is still at its far value. Draw
 * turns the camera's rotation, field of view and aspect into three world-space vectors, which the
 * fragment shader combines into a view direction per pixel and maps to a colour. The camera's
 * position plays no part, so the sky seems infinitely far.
 */
#include "platform/render/SkyPass.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace qm {
namespace {

// The corners (-1, -1), (3, -1) and (-1, 3) enclose the whole screen square, and z = w puts the
// depth at exactly 1.
const char* kSkyVertex = R"(#version 330 core
out vec2 vScreen;
void main() {
    // One triangle that covers the screen, at the far plane.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vScreen = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Below the horizon the ground colour is reached in full at d.y = -0.2. The power of 600 makes the
// small disc, the power of 10 the wide glow.
const char* kSkyFragment = R"(#version 330 core
in vec2 vScreen;
uniform vec3 uForward;  // the camera's axes, right and up scaled to the screen's edges
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(uForward + vScreen.x * uRight + vScreen.y * uUp);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.55))
                        : mix(uHorizon, uGround, sqrt(min(-d.y * 5.0, 1.0)));
    float sun = max(dot(d, uTowardSun), 0.0);
    c += uSunColor * (2.0 * pow(sun, 600.0) + 0.22 * pow(sun, 10.0));
    fragColor = vec4(c, 1.0);
}
)";

void Uniform(const gl::Program& program, const char* name, Vector3 v) {
    gl::api().Uniform3f(program.Uniform(name), v.x, v.y, v.z);
}
void Uniform(const gl::Program& program, const char* name, Color c) {
    gl::api().Uniform3f(program.Uniform(name), c.r, c.g, c.b);
}

}  // namespace

// The core profile refuses to draw without a vertex array, even though this shader reads no
// attributes.
SkyPass::SkyPass() : program_("sky", kSkyVertex, kSkyFragment) { gl::api().GenVertexArrays(1, &vao_); }

SkyPass::~SkyPass() { gl::api().DeleteVertexArrays(1, &vao_); }

void SkyPass::Draw(const Camera& camera, Vector3 towardSun, Color sunColor) {
    if (!program_.ok()) return;
    const gl::Api& g = gl::api();
    g.Enable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value of 1, so GL_LESS would reject it everywhere.
    g.DepthFunc(GL_LEQUAL);
    g.DepthMask(GL_FALSE);
    g.Disable(GL_BLEND);
    g.Disable(GL_CULL_FACE);
    program_.Use();
    const Quaternion turn = camera.transform().rotation();
    // Half the vertical angle: 60 degrees give 0.577, and at 16:9 the right vector is scaled to
    // about 1.03.
    const float tanY = std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    Uniform(program_, "uForward", turn * Vector3::forward());
    Uniform(program_, "uRight", turn * Vector3::right() * (tanY * camera.aspect()));
    Uniform(program_, "uUp", turn * Vector3::up() * tanY);
    const Camera::SkyColors& sky = camera.skyColors();
    Uniform(program_, "uZenith", sky.zenith);
    Uniform(program_, "uHorizon", sky.horizon);
    Uniform(program_, "uGround", sky.ground);
    Uniform(program_, "uTowardSun", towardSun.Normalized());
    Uniform(program_, "uSunColor", sunColor);
    g.BindVertexArray(vao_);
    g.DrawArrays(GL_TRIANGLES, 0, 3);
    g.BindVertexArray(0);
    // Restored because a depth clear also obeys this mask.
    g.DepthMask(GL_TRUE);
    g.DepthFunc(GL_LESS);
}

}  // namespace qm
