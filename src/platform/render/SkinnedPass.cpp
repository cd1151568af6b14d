/*
 * Draws skinned meshes with instancing, either lit for a camera or depth-only for the sun's shadow
 * map. Draw and DrawCasters each load their own poses into the one shared pose texture, set their
 * program's uniforms and hand over to DrawBatches, so one must finish its draw calls before the
 * other replaces the poses. DrawBatches streams the per-instance pose offsets and asks Upload for
 * each batch's buffers, which are cached by primitive and skeleton. The vertex shader turns an
 * offset and a joint number into three texels and blends the matrices straight into world space,
 * so there is no model matrix.
 */
#include "platform/render/SkinnedPass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/render/SunShadowGlsl.h"

#include "platform/core/Log.h"

namespace qm {
namespace {

// Skinning, shared by the lit and the depth-only programs: the instance's
// joints from the pose texture, one to four per vertex.
const char* kSkinning = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in float iPose;
uniform mat4 uViewProjection;
uniform sampler2D uPoses;
uniform int uInfluences;  // joints per vertex in this primitive, 1 to 4
vec4 Texel(int i) { return texelFetch(uPoses, ivec2(i & 1023, i >> 10), 0); }
void Skin(out vec3 world, out vec3 normal) {
    int base = int(iPose + 0.5);
    vec4 p = vec4(aPosition, 1.0);
    vec4 n = vec4(aNormal, 0.0);
    world = vec3(0.0);
    normal = vec3(0.0);
    for (int k = 0; k < uInfluences; ++k) {
        float w = aWeights[k];
        int t = base + int(aJoints[k] + 0.5) * 3;
        vec4 r0 = Texel(t), r1 = Texel(t + 1), r2 = Texel(t + 2);
        world += w * vec3(dot(r0, p), dot(r1, p), dot(r2, p));
        normal += w * vec3(dot(r0, n), dot(r1, n), dot(r2, n));
    }
}
)";

// The blended normal goes on at whatever length the joint matrices give it: the fragment shader
// normalises it per pixel, and SunShadowCoordinates divides by its length.
const char* kSkinnedVertexBody = R"(
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec3 world, normal;
    Skin(world, normal);
    gl_Position = uViewProjection * vec4(world, 1.0);
    vWorld = world;
    vNormal = normal;
    vColor = aColor;
    SunShadowCoordinates(world, normal);
}
)";

// Here uViewProjection is the light's matrix. Skin is the same function the lit program uses, so
// the shadow follows the drawn pose exactly.
const char* kCasterVertexBody = R"(
void main() {
    vec3 world, normal;
    Skin(world, normal);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Empty because depth is written without any shader output.
const char* kCasterFragment = R"(#version 330 core
void main() {}
)";

// The mesh pass's light (Lambert, the sky half of the ambient a little
// brighter), with a highlight that sharpens as the surface gets smoother and
// takes the surface's colour on metal, and the material's own glow on top.
const char* kSkinnedFragmentHead = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec4 uBaseColor;
uniform float uMetallic;
uniform float uRoughness;
uniform vec3 uEmissive;
uniform bool uFlat;
out vec4 fragColor;
)";

// Roughness both widens and weakens the highlight: at 0.5 the exponent is 42 and the strength one
// half, at 1 the highlight is gone. step() also removes it where no sun arrives, whether the
// surface faces away or lies in shadow. The ambient factor runs from 0.8 on a face looking down to
// 1.0 on one looking up.
const char* kSkinnedFragmentBody = R"(
void main() {
    vec3 toEye = normalize(uCamera - vWorld);
    vec3 n;
    if (uFlat) {
        // The face's own slope, turned toward the eye (only faces that look at it are drawn).
        n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, toEye) < 0.0) n = -n;
    } else {
        n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
    }
    vec3 albedo = uBaseColor.rgb * vColor.rgb;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    if (diffuse > 0.0) diffuse *= Sunlit();
    float sky = 0.9 + 0.1 * n.y;
    vec3 halfway = normalize(toEye - uLightDirection);
    float shininess = mix(80.0, 4.0, uRoughness);
    float highlight = pow(max(dot(n, halfway), 0.0), shininess) * (1.0 - uRoughness) * step(0.0001, diffuse);
    vec3 specular = mix(vec3(0.04), albedo, uMetallic);
    vec3 lit = albedo * (1.0 - 0.4 * uMetallic) * (uAmbient * sky + uLightColor * diffuse)
             + specular * (uLightColor * highlight + uAmbient * 0.35 * uMetallic) + uEmissive;
    fragColor = vec4(lit, 1.0);
}
)";

// The attribute is recorded in the bound vertex array and refers to the buffer bound to
// GL_ARRAY_BUFFER at the time of the call, so both must be bound first. `offset` counts bytes from
// the start of that buffer.
void Attribute(GLuint location, GLint size, GLenum type, bool normalized, GLsizei stride,
               std::size_t offset) {
    const gl::Api& g = gl::api();
    g.EnableVertexAttribArray(location);
    g.VertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

// Interleaved as the shader reads it: position, normal, colour (4 bytes),
// joints (4 bytes), weights.
struct GpuVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    std::uint8_t joints[4];
    float weights[4];
};
// 12 + 12 + 4 + 4 + 16 = 48, which leaves no room for padding.
static_assert(sizeof(GpuVertex) == 48, "the vertex layout is read as 48 packed bytes");

std::string Join(std::initializer_list<const char*> parts) {
    std::string text;
    for (const char* part : parts) text += part;
    return text;
}

// GLSL wants #version ahead of any other code, so this leads the joined vertex shaders; the
// fragment sources carry their own.
const char* kVersion = "#version 330 core\n";

}  // namespace

// The order of the parts matters, since GLSL needs Skin, SunShadowCoordinates and Sunlit declared
// before the bodies that call them. The joined strings are temporaries that live until the
// program's constructor returns.
SkinnedPass::SkinnedPass()
    : program_("skinned mesh",
               Join({kVersion, kSkinning, glsl::kSunShadowVertex, kSkinnedVertexBody}).c_str(),
               Join({kSkinnedFragmentHead, glsl::kSunShadowFragment, kSkinnedFragmentBody}).c_str()),
      casterProgram_("skinned shadow caster", Join({kVersion, kSkinning, kCasterVertexBody}).c_str(),
                     kCasterFragment) {
    instances_.Create(GL_ARRAY_BUFFER);
    const gl::Api& g = gl::api();
    g.GenTextures(1, &poseTexture_);
    g.BindTexture(GL_TEXTURE_2D, poseTexture_);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete and unreadable even to texelFetch. Storage comes later, in UploadPoses.
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// GL names are plain integers that nothing else releases, so the context must still be current
// here.
SkinnedPass::~SkinnedPass() {
    const gl::Api& g = gl::api();
    for (auto& [key, gpu] : primitives_) {
        g.DeleteVertexArrays(1, &gpu.vao);
        g.DeleteBuffers(1, &gpu.vertices);
        g.DeleteBuffers(1, &gpu.indices);
    }
    g.DeleteTextures(1, &poseTexture_);
}

const SkinnedPass::GpuPrimitive* SkinnedPass::Upload(const SkinnedBatch& batch) {
    // The skeleton is part of the key because its joint numbers are baked into the vertices: the
    // same primitive on another skeleton needs its own buffers. The entry shares ownership of
    // model and skeleton, so a cached address cannot be reused by a different object.
    const Key key{batch.primitive, batch.skeleton.get()};
    if (const auto found = primitives_.find(key); found != primitives_.end()) return &found->second;
    std::string error;
    const std::optional<std::vector<int>> map = batch.model->JointMapOnto(*batch.skeleton, error);
    if (!map) return nullptr;  // refused when the renderer was set up
    std::vector<GpuVertex> vertices;
    vertices.reserve(batch.primitive->vertices.size());
    GpuPrimitive gpu;
    for (const SkinnedVertex& v : batch.primitive->vertices) {
        // Finds the highest slot in use over all vertices. Weights 0.5, 0, 0.5, 0 give 3: a zero
        // in the middle still counts, because the shader loops over the first `influences` slots.
        // The bound rises with the result, so later vertices test only the slots above it.
        for (int k = 3; k >= gpu.influences; --k) {
            if (v.weights[static_cast<std::size_t>(k)] > 0.0f) gpu.influences = k + 1;
        }
        GpuVertex out{};
        std::memcpy(out.position, &v.position, sizeof out.position);
        std::memcpy(out.normal, &v.normal, sizeof out.normal);
        std::memcpy(out.color, v.color.data(), 4);
        for (std::size_t k = 0; k < 4; ++k) {
            // From the model's joint number to the skeleton's, which is the order the pose texture
            // is laid out in.
            out.joints[k] = static_cast<std::uint8_t>((*map)[v.joints[k]]);
            out.weights[k] = v.weights[k];
        }
        vertices.push_back(out);
    }
    const gl::Api& g = gl::api();
    gpu.model = batch.model;
    gpu.skeleton = batch.skeleton;
    g.GenVertexArrays(1, &gpu.vao);
    g.BindVertexArray(gpu.vao);
    g.GenBuffers(1, &gpu.vertices);
    g.BindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(GpuVertex);
    Attribute(0, 3, GL_FLOAT, false, stride, offsetof(GpuVertex, position));
    Attribute(1, 3, GL_FLOAT, false, stride, offsetof(GpuVertex, normal));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0. The joints below are not:
    // joint 7 arrives as 7.0.
    Attribute(2, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(GpuVertex, color));
    Attribute(3, 4, GL_UNSIGNED_BYTE, false, stride, offsetof(GpuVertex, joints));
    Attribute(4, 4, GL_FLOAT, false, stride, offsetof(GpuVertex, weights));
    g.GenBuffers(1, &gpu.indices);
    // The index buffer's binding belongs to the vertex array, so it is made while that array is
    // bound and is restored with it at draw time.
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.primitive->indices.size() * sizeof(std::uint32_t)),
                 batch.primitive->indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(batch.primitive->indices.size());
    // Unbound so that later index buffer bindings cannot alter this array.
    g.BindVertexArray(0);
    // Map nodes do not move, so the pointer stays good while later batches add entries.
    return &primitives_.emplace(key, std::move(gpu)).first->second;
}

// Writes the poses row by row: whole rows first, then the remainder. 2500 texels need 3 rows: 2
// full ones, then 452 texels read from float 2 × 1024 × 4 = 8192 onward. The texture stays bound
// to unit 0, where both programs look for uPoses.
void SkinnedPass::UploadPoses(const SkinnedBatches& batches) {
    constexpr int width = SkinnedBatches::kPoseTextureWidth;
    const int texels = static_cast<int>(batches.poseTexels.size() / 4);
    const int rows = (texels + width - 1) / width;
    const gl::Api& g = gl::api();
    g.ActiveTexture(GL_TEXTURE0);
    g.BindTexture(GL_TEXTURE_2D, poseTexture_);
    if (rows > poseRows_) {
        // At least doubling keeps reallocation rare: from 8 rows, a need for 9 gives 16 and a need
        // for 20 gives 20. The old contents are lost, which is harmless as every pose is written
        // again below.
        poseRows_ = std::max(rows, poseRows_ * 2);
        g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, poseRows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    const int fullRows = texels / width;
    if (fullRows > 0)
        g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, fullRows, GL_RGBA, GL_FLOAT,
                        batches.poseTexels.data());
    if (const int rest = texels - fullRows * width; rest > 0) {
        g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest, 1, GL_RGBA, GL_FLOAT,
                        batches.poseTexels.data() + static_cast<std::size_t>(fullRows) * width * 4);
    }
}

void SkinnedPass::Draw(const SkinnedBatches& batches, const Matrix4& viewProjection, Vector3 cameraPosition,
                       const ViewLighting& lighting, RenderStats& stats) {
    // Leaves the GL state and the stats untouched when there is nothing to draw.
    if (!program_.ok() || batches.batches.empty()) return;
    const gl::Api& g = gl::api();
    UploadPoses(batches);
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LESS);
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
    g.FrontFace(GL_CW);  // the engine's winding, as the mesh pass draws it
    g.CullFace(GL_BACK);
    program_.Use();
    g.Uniform1i(program_.Uniform("uPoses"), 0);
    g.UniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    // The way the light travels; the shaders negate it to point at the sun and rely on its unit
    // length.
    const Vector3 l = lighting.lightDirection.Normalized();
    g.Uniform3f(program_.Uniform("uLightDirection"), l.x, l.y, l.z);
    g.Uniform3f(program_.Uniform("uLightColor"), lighting.lightColor.r, lighting.lightColor.g,
                lighting.lightColor.b);
    g.Uniform3f(program_.Uniform("uAmbient"), lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    g.Uniform3f(program_.Uniform("uCamera"), cameraPosition.x, cameraPosition.y, cameraPosition.z);
    // Unit 1, because the pose texture occupies unit 0.
    BindSunShadow(program_, lighting.shadow, GL_TEXTURE1);
    DrawBatches(batches, program_, true, stats);
    stats.poses += batches.poses;
    stats.culled += batches.culled;
}

// Sets no depth, culling or target state of its own, so the caller's settings apply.
void SkinnedPass::DrawCasters(const SkinnedBatches& casters, const Matrix4& lightViewProjection,
                              RenderStats& stats) {
    if (!casterProgram_.ok() || casters.batches.empty()) return;
    UploadPoses(casters);
    casterProgram_.Use();
    gl::api().Uniform1i(casterProgram_.Uniform("uPoses"), 0);
    gl::api().UniformMatrix4fv(casterProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                               lightViewProjection.m.data());
    // With 40 instances before and 12 drawn here, shadowCasters grows by 12 and skinnedInstances
    // returns to 40. Draw calls and triangles keep what the casters added.
    const int before = stats.skinnedInstances;
    DrawBatches(casters, casterProgram_, false, stats);
    // Counted as casters, not as what the camera shows.
    stats.shadowCasters += stats.skinnedInstances - before;
    stats.skinnedInstances = before;
}

// Shared by both programs. It walks the batches twice in the same order, first to join their pose
// offsets and then to draw, so a running `offset` finds each batch's share.
void SkinnedPass::DrawBatches(const SkinnedBatches& batches, const gl::Program& program, bool lit,
                              RenderStats& stats) {
    const gl::Api& g = gl::api();
    std::vector<float> all;
    for (const SkinnedBatch& batch : batches.batches)
        all.insert(all.end(), batch.poses.begin(), batch.poses.end());
    // One upload for all batches, done before the first draw, so the buffer is not rewritten
    // between calls.
    instances_.Upload(all.data(), all.size() * sizeof(float));
    // Of these the caster program declares only uInfluences; the material uniforms are set under
    // `lit` alone.
    const GLint baseColor = program.Uniform("uBaseColor"), metallic = program.Uniform("uMetallic"),
                roughness = program.Uniform("uRoughness"), emissive = program.Uniform("uEmissive"),
                influences = program.Uniform("uInfluences"), flat = program.Uniform("uFlat");
    std::size_t offset = 0;
    for (const SkinnedBatch& batch : batches.batches) {
        const std::size_t count = batch.poses.size();
        const GpuPrimitive* gpu = Upload(batch);
        const ModelMaterial& m =
            batch.model->materials()[static_cast<std::size_t>(batch.primitive->material)];
        // A flame or a glowing rune is light, not a body: it casts no shadow.
        const bool glowing = std::max({m.emissive.r, m.emissive.g, m.emissive.b}) > 0.5f;
        // Skips a batch whose joints could not be mapped or that has no instances, and a glowing
        // one in the shadow pass.
        if (gpu && count > 0 && (lit || !glowing)) {
            if (lit) {
                if (m.doubleSided)
                    g.Disable(GL_CULL_FACE);
                else
                    g.Enable(GL_CULL_FACE);
                g.Uniform4f(baseColor, m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a);
                g.Uniform1f(metallic, m.metallic);
                g.Uniform1f(roughness, m.roughness);
                g.Uniform3f(emissive, m.emissive.r, m.emissive.g, m.emissive.b);
                g.Uniform1i(flat, m.flatShading ? 1 : 0);
            }
            // A rigid part (one joint per vertex) reads one matrix, not four.
            g.Uniform1i(influences, gpu->influences);
            g.BindVertexArray(gpu->vao);
            g.BindBuffer(GL_ARRAY_BUFFER, instances_.id());
            g.EnableVertexAttribArray(5);
            // Set again for each draw because the vertex array remembers the last offset, while a
            // batch's place changes with what is visible. After batches of 3 and 2 instances, a
            // third starts at byte 5 × 4 = 20.
            g.VertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, sizeof(float),
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            // Advances once per instance; with the default of 0 it would advance per vertex.
            g.VertexAttribDivisor(5, 1);
            g.DrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(count));
            ++stats.drawCalls;
            stats.skinnedInstances += static_cast<int>(count);
            // Widened before multiplying, so a large crowd does not overflow an int.
            stats.triangles += static_cast<std::int64_t>(count) * (gpu->indexCount / 3);
        }
        // Outside the condition, since a skipped batch's entries are in the buffer too.
        offset += count;
    }
    g.BindVertexArray(0);
    g.Disable(GL_CULL_FACE);
}

}  // namespace qm
