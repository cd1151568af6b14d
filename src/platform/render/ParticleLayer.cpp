#include "platform/render/ParticleLayer.h"

#include <algorithm>

#include "platform/particles/ParticleSystem.h"

namespace qm {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
    float radius = 0.5 * iPositionSize.w;
    vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * radius;
    gl_Position = uViewProjection * vec4(world, 1.0);
    vLocal = aCorner;
    vColor = iColor;
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float alpha = vColor.a * (1.0 - smoothstep(0.5, 1.0, d));
    if (alpha <= 0.004) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace

void CollectParticles(const Matrix4& view, std::vector<ParticleInstance>& out) {
    out.clear();
    std::vector<float> depth;
    ParticleSystem::allEnabled().ForEach([&](const ParticleSystem& system) {
        for (const Particle& p : system.particles()) {
            if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
            const Vector3 w = system.WorldPosition(p);
            out.push_back({{w.x, w.y, w.z}, p.size, {p.color.r, p.color.g, p.color.b, p.color.a}});
        }
    });
    // Sort far to near by view depth.
    std::vector<std::pair<float, std::size_t>> order(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto& p = out[i].position;
        order[i] = {view.MultiplyPoint3x4({p[0], p[1], p[2]}).z, i};
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ParticleInstance> sorted;
    sorted.reserve(out.size());
    for (const auto& [z, i] : order) sorted.push_back(out[i]);
    out.swap(sorted);
}

ParticleLayer::ParticleLayer() : program_("particles", kVertex, kFragment) {
    const gl::Api& g = gl::api();
    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    g.GenVertexArrays(1, &vao_);
    g.BindVertexArray(vao_);
    g.GenBuffers(1, &quad_);
    g.BindBuffer(GL_ARRAY_BUFFER, quad_);
    g.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    instances_.Create(GL_ARRAY_BUFFER);
    g.BindBuffer(GL_ARRAY_BUFFER, instances_.id());
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
    g.VertexAttribDivisor(1, 1);
    g.EnableVertexAttribArray(2);
    // GL takes buffer offsets as pointers.
    g.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    g.VertexAttribDivisor(2, 1);
    g.BindVertexArray(0);
}

ParticleLayer::~ParticleLayer() {
    const gl::Api& g = gl::api();
    g.DeleteVertexArrays(1, &vao_);
    g.DeleteBuffers(1, &quad_);
}

void ParticleLayer::DrawInView(const ViewContext& view, RenderStats& stats) {
    if (!program_.ok()) return;
    CollectParticles(view.view, scratch_);
    if (scratch_.empty()) return;
    const gl::Api& g = gl::api();
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.DepthMask(GL_FALSE);
    g.Enable(GL_BLEND);
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    g.UniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
    // The view matrix's rows are the camera's axes in the world.
    g.Uniform3f(program_.Uniform("uRight"), view.view.at(0, 0), view.view.at(0, 1), view.view.at(0, 2));
    g.Uniform3f(program_.Uniform("uUp"), view.view.at(1, 0), view.view.at(1, 1), view.view.at(1, 2));
    instances_.Upload(scratch_.data(), scratch_.size() * sizeof(ParticleInstance));
    g.BindVertexArray(vao_);
    g.DrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(scratch_.size()));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(scratch_.size());
    g.BindVertexArray(0);
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
}

}  // namespace qm
