#include "platform/render/ParticleLayer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/ParticleSprites.h"

namespace qm {
namespace {

using Settings = ParticleSystem::Settings;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iAxisRotation;
layout(location = 4) in vec4 iStyle;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTiles;
out vec2 vUv;
out vec4 vColor;
out float vAdditive;
void main() {
    float radius = 0.5 * iPositionSize.w;
    vec3 centre = iPositionSize.xyz;
    float c = cos(iAxisRotation.w), s = sin(iAxisRotation.w);
    vec2 turned = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    int alignment = int(iStyle.z + 0.5);
    vec3 world;
    if (alignment == 1) {
        // Along the velocity as seen by the camera; the head stays where the particle is.
        vec3 along = iAxisRotation.xyz - dot(iAxisRotation.xyz, uForward) * uForward;
        float len = length(along);
        vec3 dir = len > 1e-5 ? along / len : uRight;
        vec3 side = normalize(cross(uForward, dir));
        world = centre - 0.5 * along + dir * aCorner.x * (radius + 0.5 * len) + side * aCorner.y * radius;
    } else if (alignment == 2) {
        vec3 n = normalize(iAxisRotation.xyz);
        vec3 helper = abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
        vec3 r = normalize(cross(helper, n));
        vec3 u = cross(n, r);
        world = centre + (r * turned.x + u * turned.y) * radius;
    } else {
        world = centre + (uRight * turned.x + uUp * turned.y) * radius;
    }
    gl_Position = uViewProjection * vec4(world, 1.0);
    float sprite = iStyle.x;
    vec2 tile = vec2(mod(sprite, uTiles.x), floor(sprite / uTiles.x));
    vUv = (tile + vec2(0.5 + 0.5 * aCorner.x, 0.5 - 0.5 * aCorner.y)) / uTiles;
    vColor = iColor;
    vAdditive = iStyle.y;
}
)";

// The atlas holds masks (coverage, hot core, shade); the output is
// premultiplied, with no coverage left for an additive particle.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vAdditive;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
    vec3 masks = texture(uSprites, vUv).rgb;
    float alpha = vColor.a * masks.r;
    if (alpha <= 0.004) discard;
    vec3 rgb = mix(vColor.rgb * masks.b, vec3(1.0), masks.g * 0.85);
    fragColor = vec4(rgb * alpha, alpha * (1.0 - vAdditive));
}
)";

// Where a system's particles are in the world: its pose taken once, not a
// walk up the hierarchy for each particle (exact without rotated,
// non-uniformly scaled parents, as Transform::lossyScale).
struct Placement {
    bool local = false;
    Vector3 origin;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();

    explicit Placement(const ParticleSystem& system) {
        if (system.settings().simulationSpace != ParticleSystem::SimulationSpace::Local) return;
        const Transform& t = system.transform();
        local = true;
        origin = t.position();
        rotation = t.rotation();
        scale = t.lossyScale();
    }
    Vector3 Point(Vector3 p) const { return local ? origin + rotation * Vector3::Scale(scale, p) : p; }
    Vector3 Direction(Vector3 v) const { return local ? rotation * v : v; }
};

}  // namespace

const std::vector<ParticleInstance>& ParticleGather::Collect(const Matrix4& view) {
    alpha_.clear();
    additive_.clear();
    order_.clear();
    ParticleSystem::allEnabled().ForEach([&](const ParticleSystem& system) {
        if (system.particleCount() == 0) return;
        const Settings& settings = system.settings();
        const bool additive = settings.blend == ParticleSystem::Blend::Additive;
        const auto alignment = settings.alignment;
        std::vector<ParticleInstance>& into = additive ? additive_ : alpha_;
        const Placement place(system);
        const Vector3 normal =
            alignment == ParticleSystem::Alignment::Emitter ? system.EmitterAxis() : Vector3::zero();
        for (const Particle& p : system.particles()) {
            if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
            const Vector3 w = place.Point(p.position);
            Vector3 axis = normal;
            if (alignment == ParticleSystem::Alignment::Velocity)
                axis = place.Direction(p.velocity) * settings.stretch;
            into.push_back({{w.x, w.y, w.z},
                            p.size,
                            {p.color.r, p.color.g, p.color.b, p.color.a},
                            {axis.x, axis.y, axis.z},
                            p.rotation,
                            static_cast<float>(settings.sprite),
                            additive ? 1.0f : 0.0f,
                            static_cast<float>(alignment)});
        }
    });
    // Far to near by camera z (the distance in front of it); ties keep the gathering order.
    order_.reserve(alpha_.size());
    for (std::size_t i = 0; i < alpha_.size(); ++i) {
        const auto& p = alpha_[i].position;
        const float z = view.at(2, 0) * p[0] + view.at(2, 1) * p[1] + view.at(2, 2) * p[2] + view.at(2, 3);
        order_.emplace_back(z, static_cast<std::uint32_t>(i));
    }
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    drawn_.clear();
    drawn_.reserve(alpha_.size() + additive_.size());
    for (const auto& [z, i] : order_) drawn_.push_back(alpha_[i]);
    drawn_.insert(drawn_.end(), additive_.begin(), additive_.end());
    return drawn_;
}

void CollectParticles(const Matrix4& view, std::vector<ParticleInstance>& out) {
    ParticleGather gather;
    out = gather.Collect(view);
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
    for (GLuint attribute = 1; attribute <= 4; ++attribute) {
        g.EnableVertexAttribArray(attribute);
        // GL takes buffer offsets as pointers.
        g.VertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<const void*>((attribute - 1) * 4 * sizeof(float)));
        g.VertexAttribDivisor(attribute, 1);
    }
    g.BindVertexArray(0);

    const std::vector<Bitmap> levels = ParticleSprites::MipChain();
    g.GenTextures(1, &sprites_);
    g.BindTexture(GL_TEXTURE_2D, sprites_);
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const Bitmap& picture = levels[level];
        g.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, picture.width, picture.height, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    }
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.BindTexture(GL_TEXTURE_2D, 0);
}

ParticleLayer::~ParticleLayer() {
    const gl::Api& g = gl::api();
    g.DeleteVertexArrays(1, &vao_);
    g.DeleteBuffers(1, &quad_);
    g.DeleteTextures(1, &sprites_);
}

void ParticleLayer::DrawInView(const ViewContext& view, RenderStats& stats) {
    if (!program_.ok()) return;
    const std::vector<ParticleInstance>& drawn = gather_.Collect(view.view);
    if (drawn.empty()) return;
    const gl::Api& g = gl::api();
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.DepthMask(GL_FALSE);
    g.Enable(GL_BLEND);
    g.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    g.UniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
    // The view matrix's rows are the camera's axes in the world.
    g.Uniform3f(program_.Uniform("uRight"), view.view.at(0, 0), view.view.at(0, 1), view.view.at(0, 2));
    g.Uniform3f(program_.Uniform("uUp"), view.view.at(1, 0), view.view.at(1, 1), view.view.at(1, 2));
    g.Uniform3f(program_.Uniform("uForward"), view.view.at(2, 0), view.view.at(2, 1), view.view.at(2, 2));
    g.Uniform2f(program_.Uniform("uTiles"), static_cast<float>(ParticleSprites::kColumns),
                static_cast<float>(ParticleSprites::kRows));
    g.ActiveTexture(GL_TEXTURE0);
    g.BindTexture(GL_TEXTURE_2D, sprites_);
    g.Uniform1i(program_.Uniform("uSprites"), 0);
    instances_.Upload(drawn.data(), drawn.size() * sizeof(ParticleInstance));
    g.BindVertexArray(vao_);
    g.DrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(drawn.size()));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(drawn.size());
    g.BindVertexArray(0);
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
}

}  // namespace qm
