/*
 * Turns batched instance lists into instanced OpenGL draws: lit primitives, depth-only sun casters
 * and soft blob discs. The constructor uploads the primitive meshes once and records their
 * attribute layouts in vertex arrays; after that a draw only refills an instance buffer, and
 * DrawMeshes and DrawCasters share both the arrays and DrawInstances. The attribute locations in
 * the shader strings, the float offsets in the constructor and the field order of the instance
 * structs must therefore agree. DrawShadows tests against depth but writes none, so the opaque
 * meshes have to be drawn before it.
 */
#include "platform/render/MeshPass.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/render/SunShadowGlsl.h"
#include "platform/render/TextureCache.h"

namespace qm {
namespace {

// GLSL wants #version before any other code, so the shared sun-shadow text is joined in after this
// head and ahead of the body that calls it. Locations 2 to 10 advance per instance: four model
// matrix columns, three normal matrix columns, colour and tile size.
const char* kMeshVertexHead = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec2 iTile;
)";

// Transposing turn undoes the rotation, given axes at right angles, but keeps scale and position,
// which is what holds the picture at world size. The dominant component of the unrotated normal
// picks the two axes to map. With a tile of 2 units, a side face running from x = -2 to 2 gets u
// from -1 to 1, two copies; height 0 gives v = 1 and height 2 gives v = 0.
const char* kMeshVertexBody = R"(
uniform mat4 uViewProjection;
uniform bool uTextured;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vUv = vec2(0.0);
    if (uTextured) {
        // The picture lies along the object's own axes at world size: a solid
        // of any size tiles it at one scale, and unturned neighbours line up.
        mat3 turn = mat3(normalize(model[0].xyz), normalize(model[1].xyz), normalize(model[2].xyz));
        vec3 p = transpose(turn) * world.xyz;
        vec3 a = abs(aNormal);
        vec2 plane = a.y >= a.x && a.y >= a.z ? p.xz : (a.x >= a.z ? p.zy : p.xy);
        // The picture's bottom row sits on the ground (y = 0), its top one tile up.
        vUv = vec2(plane.x / iTile.x, 1.0 - plane.y / iTile.y);
    }
    SunShadowCoordinates(world.xyz, vNormal);
}
)";

// Lambert light plus ambient; the sky half of the ambient is a little
// brighter than the ground half so faces in shade still read as shapes.
// The sun's share is what its shadow map lets through.
const char* kMeshFragmentHead = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
)";

const char* kMeshFragmentBody = R"(
void main() {
    vec3 n = normalize(vNormal);
    vec3 albedo = uTextured ? texture(uTexture, vUv).rgb : vColor.rgb;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    if (diffuse > 0.0) diffuse *= Sunlit();
    float sky = 0.9 + 0.1 * n.y;
    vec3 lit = albedo * (uAmbient * sky + uLightColor * diffuse);
    fragColor = vec4(mix(albedo, lit, vColor.a), 1.0);
}
)";

// Depth only: where the sun's light stops.
const char* kCasterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// The body can be empty because the rasteriser writes depth by itself and there is no colour to
// output.
const char* kCasterFragment = R"(#version 330 core
void main() {}
)";

// iDisc holds the centre in xyz and the radius in w. The corners run from -1 to 1 and are spread
// over x and z, so the quad lies flat and vLocal measures distance in radii.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iDisc;
layout(location = 2) in float iOpacity;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vOpacity;
void main() {
    // Lifted a hair above the ground so the disc never fights the floor's depth.
    vec3 world = vec3(iDisc.x + aCorner.x * iDisc.w, iDisc.y + 0.01, iDisc.z + aCorner.y * iDisc.w);
    gl_Position = uViewProjection * vec4(world, 1.0);
    vLocal = aCorner;
    vOpacity = iOpacity;
}
)";

const char* kShadowFragment = R"(#version 330 core
in vec2 vLocal;
in float vOpacity;
out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float alpha = vOpacity * (1.0 - smoothstep(0.3, 1.0, d));
    if (alpha <= 0.0) discard;
    fragColor = vec4(0.0, 0.0, 0.0, alpha);
}
)";

// Acts on the vertex array and GL_ARRAY_BUFFER bound at the time of the call; the pointer call
// stores that buffer in the vertex array. The stride is in bytes but the offset is in floats, so
// an offset of 3 becomes byte 12.
void FloatAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offsetFloats, bool perInstance) {
    const gl::Api& g = gl::api();
    g.EnableVertexAttribArray(location);
    // GL takes buffer offsets as pointers.
    g.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
    // A divisor of 1 steps the attribute once per instance; the default of 0 steps it per vertex.
    if (perInstance) g.VertexAttribDivisor(location, 1);
}

std::string Join(std::initializer_list<const char*> parts) {
    std::string text;
    for (const char* part : parts) text += part;
    return text;
}

}  // namespace

// The program must already be in use, because the uniform calls act on the current one. Without a
// map only the switch and the sampler unit are set.
void BindSunShadow(const gl::Program& program, const SunShadow& shadow, GLenum unit) {
    const gl::Api& g = gl::api();
    const bool on = shadow.depthTexture != 0;
    g.Uniform1i(program.Uniform("uShadowed"), on ? 1 : 0);
    // Set even when shadows are off, so the sampler does not stay on its default unit 0, where
    // DrawMeshes binds pictures. A sampler takes the unit's number, so GL_TEXTURE1 becomes 1.
    g.Uniform1i(program.Uniform("uShadowMap"), static_cast<GLint>(unit - GL_TEXTURE0));
    if (!on) return;
    g.ActiveTexture(unit);
    g.BindTexture(GL_TEXTURE_2D, shadow.depthTexture);
    // Unit 0 is made active again so that later texture binds do not replace the shadow map.
    g.ActiveTexture(GL_TEXTURE0);
    g.UniformMatrix4fv(program.Uniform("uWorldToMap"), 1, GL_FALSE, shadow.worldToMap.m.data());
    // Two texels for a face toward the sun (more at a slant, SunShadowGlsl.h).
    g.Uniform1f(program.Uniform("uNormalOffset"), 2.0f * shadow.texelSize);
}

namespace {
// Joined on the first call and kept for the life of the program, so the c_str() pointers taken by
// the constructor stay valid.
const std::string& MeshVertexSource() {
    static const std::string text = Join({kMeshVertexHead, glsl::kSunShadowVertex, kMeshVertexBody});
    return text;
}
const std::string& MeshFragmentSource() {
    static const std::string text = Join({kMeshFragmentHead, glsl::kSunShadowFragment, kMeshFragmentBody});
    return text;
}
}  // namespace

// Needs a current GL context with its functions loaded. The buffers are made whether or not the
// shader programs are ok; the draw methods check that themselves.
MeshPass::MeshPass()
    : meshProgram_("mesh", MeshVertexSource().c_str(), MeshFragmentSource().c_str()),
      shadowProgram_("blob shadow", kShadowVertex, kShadowFragment),
      casterProgram_("mesh shadow caster", kCasterVertex, kCasterFragment) {
    const gl::Api& g = gl::api();
    for (int s = 0; s < kPrimitiveTypeCount; ++s) {
        // The slot in shapes_ is the enum's value, which lets DrawMeshes index the array directly
        // with a batch's shape.
        const Mesh& mesh = PrimitiveMesh(static_cast<PrimitiveType>(s));
        ShapeBuffers& shape = shapes_[static_cast<std::size_t>(s)];
        std::vector<float> interleaved;
        interleaved.reserve(mesh.positions.size() * 6);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            // Position then normal, six floats per vertex, matching the stride and offsets below.
            // The mesh must have a normal for every position.
            interleaved.insert(interleaved.end(),
                               {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z,
                                mesh.normals[i].x, mesh.normals[i].y, mesh.normals[i].z});
        }
        g.GenVertexArrays(1, &shape.vao);
        g.BindVertexArray(shape.vao);
        g.GenBuffers(1, &shape.vertices);
        g.BindBuffer(GL_ARRAY_BUFFER, shape.vertices);
        g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        FloatAttribute(0, 3, 6 * sizeof(float), 0, false);
        FloatAttribute(1, 3, 6 * sizeof(float), 3, false);
        g.GenBuffers(1, &shape.indices);
        // The index buffer binding is part of the vertex array, so it has to be made while
        // shape.vao is bound; DrawInstances later binds nothing but that array.
        g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
        g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        shape.indexCount = static_cast<GLsizei>(mesh.indices.size());
        shape.instances.Create(GL_ARRAY_BUFFER);
        // The per-instance attributes below record this buffer, so uploads have to keep refilling
        // the same buffer object.
        g.BindBuffer(GL_ARRAY_BUFFER, shape.instances.id());
        constexpr GLsizei stride = sizeof(MeshInstance);
        // Offsets in floats within MeshInstance: model matrix 0 to 15, normal matrix 16 to 24,
        // colour 25 to 28, tile 29 and 30. Reordering the struct's fields means changing these
        // numbers too.
        for (GLuint c = 0; c < 4; ++c) FloatAttribute(2 + c, 4, stride, c * 4, true);
        for (GLuint c = 0; c < 3; ++c) FloatAttribute(6 + c, 3, stride, 16 + c * 3, true);
        FloatAttribute(9, 4, stride, 25, true);
        FloatAttribute(10, 2, stride, 29, true);
    }

    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    g.GenVertexArrays(1, &shadowVao_);
    g.BindVertexArray(shadowVao_);
    g.GenBuffers(1, &shadowQuad_);
    g.BindBuffer(GL_ARRAY_BUFFER, shadowQuad_);
    g.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    FloatAttribute(0, 2, 2 * sizeof(float), 0, false);
    shadowInstances_.Create(GL_ARRAY_BUFFER);
    g.BindBuffer(GL_ARRAY_BUFFER, shadowInstances_.id());
    // ShadowInstance starts with the disc's four floats, followed by the opacity at float 4.
    FloatAttribute(1, 4, sizeof(ShadowInstance), 0, true);
    FloatAttribute(2, 1, sizeof(ShadowInstance), 4, true);
    // Unbound so that later buffer and attribute calls cannot alter the last vertex array by
    // accident.
    g.BindVertexArray(0);
}

// The GL context that owns these objects must still be current here.
MeshPass::~MeshPass() {
    const gl::Api& g = gl::api();
    for (ShapeBuffers& shape : shapes_) {
        g.DeleteVertexArrays(1, &shape.vao);
        g.DeleteBuffers(1, &shape.vertices);
        g.DeleteBuffers(1, &shape.indices);
    }
    g.DeleteVertexArrays(1, &shadowVao_);
    g.DeleteBuffers(1, &shadowQuad_);
}

// The caller sets the program, uniforms and render state, and skips empty lists. Each call
// overwrites the shape's instance buffer and draws at once, so one shape can be drawn several
// times in a frame, plain, textured or as a caster.
void MeshPass::DrawInstances(ShapeBuffers& shape, const std::vector<MeshInstance>& list, RenderStats& stats) {
    const gl::Api& g = gl::api();
    shape.instances.Upload(list.data(), list.size() * sizeof(MeshInstance));
    g.BindVertexArray(shape.vao);
    g.DrawElementsInstanced(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    stats.meshInstances += static_cast<int>(list.size());
    // Widened to 64 bits before multiplying. A shape of 36 indices drawn 10 times adds 120
    // triangles.
    stats.triangles += static_cast<std::int64_t>(list.size()) * (shape.indexCount / 3);
}

void MeshPass::DrawMeshes(const SceneBatches& batches, const Matrix4& viewProjection,
                          const ViewLighting& lighting, TextureCache& textures, RenderStats& stats) {
    if (!meshProgram_.ok()) return;
    const gl::Api& g = gl::api();
    // The depth, blend and culling state is set in full rather than assumed; DrawShadows, for one,
    // leaves the depth test at GL_LEQUAL.
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LESS);
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
    // Meshes wind so that Cross(b - a, c - a) points outward; in the
    // left-handed view that is clockwise on screen.
    g.Enable(GL_CULL_FACE);
    g.FrontFace(GL_CW);
    g.CullFace(GL_BACK);
    meshProgram_.Use();
    g.UniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    // The shader normalises the surface normal but not this vector, so any other length would
    // scale the sun's brightness.
    const Vector3 l = lighting.lightDirection.Normalized();
    g.Uniform3f(meshProgram_.Uniform("uLightDirection"), l.x, l.y, l.z);
    g.Uniform3f(meshProgram_.Uniform("uLightColor"), lighting.lightColor.r, lighting.lightColor.g,
                lighting.lightColor.b);
    g.Uniform3f(meshProgram_.Uniform("uAmbient"), lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    // Pictures use unit 0 and the shadow map unit 1, so both stay bound while the batches change.
    g.Uniform1i(meshProgram_.Uniform("uTexture"), 0);
    BindSunShadow(meshProgram_, lighting.shadow, GL_TEXTURE1);
    const GLint textured = meshProgram_.Uniform("uTextured");
    // Plain batches go first with the picture switch off; the textured loop then sets it for each
    // batch.
    g.Uniform1i(textured, 0);
    for (int s = 0; s < kPrimitiveTypeCount; ++s) {
        const auto& list = batches.meshes[static_cast<std::size_t>(s)];
        if (!list.empty()) DrawInstances(shapes_[static_cast<std::size_t>(s)], list, stats);
    }
    for (const TexturedBatch& batch : batches.textured) {
        if (batch.instances.empty()) continue;
        // A picture that cannot be read leaves its surfaces in their flat colour.
        const GLuint texture = textures.Get(batch.texture);
        g.Uniform1i(textured, texture ? 1 : 0);
        g.ActiveTexture(GL_TEXTURE0);
        g.BindTexture(GL_TEXTURE_2D, texture);
        DrawInstances(shapes_[static_cast<std::size_t>(batch.shape)], batch.instances, stats);
    }
    g.BindVertexArray(0);
    // The blob quads wind so that their front faces down; with culling left on they would vanish
    // when seen from above.
    g.Disable(GL_CULL_FACE);
}

// Sets no depth, culling or viewport state, so the caller prepares those along with the target.
// Casters in textured batches are not read here: whatever should cast must be in casters.meshes.
void MeshPass::DrawCasters(const SceneBatches& casters, const Matrix4& lightViewProjection,
                           RenderStats& stats) {
    if (!casterProgram_.ok()) return;
    casterProgram_.Use();
    gl::api().UniformMatrix4fv(casterProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                               lightViewProjection.m.data());
    for (int s = 0; s < kPrimitiveTypeCount; ++s) {
        const auto& list = casters.meshes[static_cast<std::size_t>(s)];
        if (list.empty()) continue;
        DrawInstances(shapes_[static_cast<std::size_t>(s)], list, stats);
        // DrawInstances has already added these to meshInstances, so a caster counts in both
        // figures.
        stats.shadowCasters += static_cast<int>(list.size());
    }
    gl::api().BindVertexArray(0);
}

void MeshPass::DrawShadows(const SceneBatches& batches, const Matrix4& viewProjection, RenderStats& stats) {
    if (!shadowProgram_.ok() || batches.shadows.empty()) return;
    const gl::Api& g = gl::api();
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    // Discs are hidden by nearer meshes but write no depth, so overlapping discs blend together
    // instead of one cutting into another.
    g.DepthMask(GL_FALSE);
    g.Enable(GL_BLEND);
    g.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shadowProgram_.Use();
    g.UniformMatrix4fv(shadowProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    shadowInstances_.Upload(batches.shadows.data(), batches.shadows.size() * sizeof(ShadowInstance));
    g.BindVertexArray(shadowVao_);
    // Four corners as a fan give two triangles per disc; they are counted under shadows, not under
    // triangles.
    g.DrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(batches.shadows.size()));
    ++stats.drawCalls;
    stats.shadows += static_cast<int>(batches.shadows.size());
    g.BindVertexArray(0);
    // Depth writes must come back on, because clearing the depth buffer obeys this mask as well.
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
}

}  // namespace qm
