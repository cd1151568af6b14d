/*
 * Turns the live particles of the showing systems into one instanced draw of quads for each
 * camera. Collect walks the systems, works out a world position and two half-axes for each visible
 * particle, sorts the alpha-blended ones and appends the additive ones; DrawInView uploads that
 * list and draws it. ParticleInstance, the attribute setup in the constructor and the vertex
 * shader's inputs describe the same sixteen floats, so they have to change together. The list
 * Collect returns belongs to the gatherer and is overwritten by its next call. Building, drawing
 * and destroying the layer need the GL context to be current.
 */
#include "platform/render/ParticleLayer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/ParticleSprites.h"

namespace qm {
namespace {

using Settings = ParticleSystem::Settings;

// The alignment is worked out once a particle on the CPU: a vertex only
// turns its corner and places it, with no branch for the rasteriser to run both ways.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionBack;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iAcrossRotation;
layout(location = 4) in vec4 iAlongStyle;
uniform mat4 uViewProjection;
uniform vec2 uTiles;
out vec2 vUv;
out vec4 vColor;
out float vAdditive;
void main() {
    float c = cos(iAcrossRotation.w), s = sin(iAcrossRotation.w);
    vec2 turned = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    vec3 world = iPositionBack.xyz + iAcrossRotation.xyz * (turned.x - iPositionBack.w) + iAlongStyle.xyz * turned.y;
    gl_Position = uViewProjection * vec4(world, 1.0);
    float additive = step(64.0, iAlongStyle.w);
    float sprite = iAlongStyle.w - 64.0 * additive;
    vec2 tile = vec2(mod(sprite, uTiles.x), floor(sprite / uTiles.x));
    vUv = (tile + vec2(0.5 + 0.5 * aCorner.x, 0.5 - 0.5 * aCorner.y)) / uTiles;
    vColor = iColor;
    vAdditive = additive;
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

// Where a system's particles are in the world: its pose taken once as a
// matrix, not a walk up the hierarchy for each particle (exact without
// rotated, non-uniformly scaled parents, as Transform::lossyScale).
struct Placement {
    // Stays false for a system simulated outside local space: its particles then pass through
    // unchanged and the fields below are not used.
    bool local = false;
    Vector3 origin;
    Vector3 rows[3];  // rotation times scale, by rows
    Vector3 turn[3];  // rotation alone, by rows

    explicit Placement(const ParticleSystem& system) {
        if (system.settings().simulationSpace != ParticleSystem::SimulationSpace::Local) return;
        const Transform& t = system.transform();
        local = true;
        origin = t.position();
        const Quaternion rotation = t.rotation();
        const Vector3 scale = t.lossyScale();
        const Vector3 x = rotation * Vector3::right(), y = rotation * Vector3::up(),
                      z = rotation * Vector3::forward();
        // The turned unit axes are the columns of the rotation matrix. Kept by rows, they let
        // Apply find each component with one dot product.
        turn[0] = {x.x, y.x, z.x};
        turn[1] = {x.y, y.y, z.y};
        turn[2] = {x.z, y.z, z.z};
        // Scaling a row component by component applies the scale before the rotation. Unrotated
        // with scale (2, 1, 1), rows[0] is (2, 0, 0), so the local point (1, 0, 0) lands 2 units
        // from the origin.
        for (int r = 0; r < 3; ++r) rows[r] = Vector3::Scale(turn[r], scale);
    }
    static Vector3 Apply(const Vector3 (&m)[3], Vector3 v) {
        return {Vector3::Dot(m[0], v), Vector3::Dot(m[1], v), Vector3::Dot(m[2], v)};
    }
    Vector3 Point(Vector3 p) const { return local ? origin + Apply(rows, p) : p; }
    // Leaves out origin and scale, so a scaled system turns its velocities without lengthening
    // them.
    Vector3 Direction(Vector3 v) const { return local ? Apply(turn, v) : v; }
};

// Sorts far to near as plain numbers: the camera z's bits turned so that
// unsigned order is the reverse of the float's, then the index, so ties keep
// the gathering order.
std::uint64_t FarFirstKey(float z, std::uint32_t index) {
    // Bits of positive floats already rise with the value, those of negative ones fall. Setting
    // the sign bit of the first and inverting the second gives one rising order, which the last
    // line inverts again. So z = 1 ends as 0x407fffff and z = 2 as 0x3fffffff, and the farther one
    // sorts first.
    const auto bits = std::bit_cast<std::uint32_t>(z);
    const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return (static_cast<std::uint64_t>(~ascending) << 32) | index;
}

// The two half-axes of a quad of `radius` lying across `normal`.
void PlaneAxes(Vector3 normal, float radius, Vector3& across, Vector3& along) {
    const Vector3 n = normal.Normalized();
    // The helper must not be parallel to the normal, or the cross product vanishes; within about 8
    // degrees of vertical the x axis takes over from up.
    const Vector3 helper = std::abs(n.y) < 0.99f ? Vector3::up() : Vector3::right();
    const Vector3 r = Vector3::Cross(helper, n).Normalized();
    across = r * radius;
    // n and r are perpendicular unit vectors, so this product needs no normalising.
    along = Vector3::Cross(n, r) * radius;
}

}  // namespace

const std::vector<ParticleInstance>& ParticleGather::Collect(const Matrix4& view) {
    // Clearing keeps the capacity, so a steady number of particles needs no new memory from frame
    // to frame.
    alpha_.clear();
    additive_.clear();
    order_.clear();
    // The view matrix's rows are the camera's axes in the world.
    const Vector3 right{view.at(0, 0), view.at(0, 1), view.at(0, 2)};
    const Vector3 up{view.at(1, 0), view.at(1, 1), view.at(1, 2)};
    const Vector3 forward{view.at(2, 0), view.at(2, 1), view.at(2, 2)};
    ParticleSystem::allShowing().ForEach([&](const ParticleSystem& system) {
        if (system.particleCount() == 0) return;
        const Settings& settings = system.settings();
        const bool additive = settings.blend == ParticleSystem::Blend::Additive;
        const auto alignment = settings.alignment;
        // One float carries both the sprite and the blend kind, so sprite numbers must stay below
        // 64. An additive particle with sprite 3 sends 67, which the shader splits back into 1 and
        // 3.
        const float style =
            static_cast<float>(settings.sprite) + (additive ? ParticleInstance::kAdditive : 0.0f);
        std::vector<ParticleInstance>& into = additive ? additive_ : alpha_;
        const Placement place(system);
        // The camera's own axes make a quad that faces it. Emitter alignment replaces them once
        // for the whole system, velocity alignment once for each particle further down.
        Vector3 planeAcross = right, planeAlong = up;  // of a unit radius
        if (alignment == ParticleSystem::Alignment::Emitter)
            PlaneAxes(system.EmitterAxis(), 1.0f, planeAcross, planeAlong);
        for (const Particle& p : system.particles()) {
            const ParticleSystem::Look look = system.LookOf(p);
            // A particle with no size or no opacity would show nothing, so it takes up no instance
            // and is not counted as drawn.
            if (look.size <= 0.0f || look.color.a <= 0.0f) continue;
            const Vector3 w = place.Point(p.position);
            // The size is the full width of the quad, while the shader's corners run from -1 to 1
            // and need half of it.
            const float radius = 0.5f * look.size;
            Vector3 across = planeAcross * radius, along = planeAlong * radius;
            float back = 0.0f, rotation = p.rotation;
            if (alignment == ParticleSystem::Alignment::Velocity) {
                // Back from the particle along its flight as the camera sees it; the head stays put.
                const Vector3 travel = place.Direction(p.velocity) * settings.stretch;
                // Taking out the part along the camera's forward leaves the movement seen in the
                // picture.
                const Vector3 seen = travel - forward * Vector3::Dot(travel, forward);
                const float length = seen.Magnitude();
                // A particle flying straight at or away from the camera has almost no seen length
                // to divide by. It falls back to the camera's right and comes out as a plain
                // facing quad.
                const Vector3 dir = length > 1e-5f ? seen / length : right;
                // Half of the radius at both ends plus the streak. With size 1 and a seen length
                // of 3, radius is 0.5, half is 2 and back is 0.75, so the shader's x from -1 to 1
                // spans -3.5 to 0.5 along the flight: the front edge stays one radius ahead.
                const float half = radius + 0.5f * length;
                across = dir * half;
                along = Vector3::Cross(forward, dir) * radius;
                back = 0.5f * length / half;
                // The particle's own spin is dropped, as it would turn the quad out of line with
                // its flight.
                rotation = 0.0f;
            }
            // The values fill the struct by position, so their order has to follow its fields.
            into.push_back({{w.x, w.y, w.z},
                            back,
                            {look.color.r, look.color.g, look.color.b, look.color.a},
                            {across.x, across.y, across.z},
                            rotation,
                            {along.x, along.y, along.z},
                            style});
        }
    });
    // Far to near by camera z (the distance in front of it).
    order_.reserve(alpha_.size());
    for (std::size_t i = 0; i < alpha_.size(); ++i) {
        const auto& p = alpha_[i].position;
        // Only the third row of the view matrix is needed, since depth alone decides the order.
        const float z = view.at(2, 0) * p[0] + view.at(2, 1) * p[1] + view.at(2, 2) * p[2] + view.at(2, 3);
        order_.push_back(FarFirstKey(z, static_cast<std::uint32_t>(i)));
    }
    // Sorting 8-byte keys moves far less memory than sorting the 64-byte instances, which are
    // copied just once afterwards. The index makes each key unique, so an unstable sort still
    // gives a fixed order.
    std::sort(order_.begin(), order_.end());
    drawn_.clear();
    drawn_.reserve(alpha_.size() + additive_.size());
    for (const std::uint64_t key : order_) drawn_.push_back(alpha_[key & 0xffffffffu]);
    // Being drawn last, additive particles shine over alpha-blended ones even when those are
    // nearer.
    drawn_.insert(drawn_.end(), additive_.begin(), additive_.end());
    return drawn_;
}

void CollectParticles(const Matrix4& view, std::vector<ParticleInstance>& out) {
    ParticleGather gather;
    // Copies the list, because the returned reference dies with the local gatherer.
    out = gather.Collect(view);
}

ParticleLayer::ParticleLayer() : program_("particles", kVertex, kFragment) {
    const gl::Api& g = gl::api();
    // The corners run around the quad in order, as a triangle fan needs to cover it with two
    // triangles.
    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    g.GenVertexArrays(1, &vao_);
    g.BindVertexArray(vao_);
    g.GenBuffers(1, &quad_);
    g.BindBuffer(GL_ARRAY_BUFFER, quad_);
    g.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    instances_.Create(GL_ARRAY_BUFFER);
    // VertexAttribPointer records the buffer bound at that moment, so the instance buffer has to
    // replace the quad here, before the loop.
    g.BindBuffer(GL_ARRAY_BUFFER, instances_.id());
    for (GLuint attribute = 1; attribute <= 4; ++attribute) {
        // Each attribute is four floats wide: attribute 2 starts at byte 16, right after position
        // and back, where the colour lies.
        g.EnableVertexAttribArray(attribute);
        // GL takes buffer offsets as pointers.
        g.VertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<const void*>((attribute - 1) * 4 * sizeof(float)));
        // Steps once per instance, while the corner in attribute 0 steps once per vertex.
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
    // Without this limit GL would expect levels down to a single pixel and treat the texture as
    // incomplete. Three levels below the full size make a chain of 4, so the last level is 3.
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
    // With nothing to draw, the GL state is left untouched and no draw call is counted.
    if (drawn.empty()) return;
    const gl::Api& g = gl::api();
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    // If quads wrote depth, the faint edge of a near one would cut holes into additive ones drawn
    // after it from farther away.
    g.DepthMask(GL_FALSE);
    g.Disable(GL_CULL_FACE);  // a quad may face either way
    g.Enable(GL_BLEND);
    // A particle of opacity 0.25 adds its already weakened colour and keeps 0.75 of what is
    // behind; an additive one sends alpha 0 and keeps all of it.
    g.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    g.UniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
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
    // glClear obeys the depth mask, so leaving it off would keep the next camera from clearing its
    // depth.
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
}

}  // namespace qm
