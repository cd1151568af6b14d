#include "platform/render/MeshPass.h"

#include <cstdint>
#include <vector>

namespace qm {
namespace {

const char* kMeshVertex = R"(#version 330 core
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
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
}
)";

// Lambert light plus ambient; the sky half of the ambient is a little
// brighter than the ground half so faces in shade still read as shapes.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float sky = 0.9 + 0.1 * n.y;
    vec3 lit = vColor.rgb * (uAmbient * sky + uLightColor * diffuse);
    fragColor = vec4(mix(vColor.rgb, lit, vColor.a), 1.0);
}
)";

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

void FloatAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offsetFloats, bool perInstance) {
    const gl::Api& g = gl::api();
    g.EnableVertexAttribArray(location);
    // GL takes buffer offsets as pointers.
    g.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
    if (perInstance) g.VertexAttribDivisor(location, 1);
}

}  // namespace

MeshPass::MeshPass()
    : meshProgram_("mesh", kMeshVertex, kMeshFragment),
      shadowProgram_("blob shadow", kShadowVertex, kShadowFragment) {
    const gl::Api& g = gl::api();
    for (int s = 0; s < kPrimitiveTypeCount; ++s) {
        const Mesh& mesh = PrimitiveMesh(static_cast<PrimitiveType>(s));
        ShapeBuffers& shape = shapes_[static_cast<std::size_t>(s)];
        std::vector<float> interleaved;
        interleaved.reserve(mesh.positions.size() * 6);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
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
        g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
        g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        shape.indexCount = static_cast<GLsizei>(mesh.indices.size());
        shape.instances.Create(GL_ARRAY_BUFFER);
        g.BindBuffer(GL_ARRAY_BUFFER, shape.instances.id());
        constexpr GLsizei stride = sizeof(MeshInstance);
        for (GLuint c = 0; c < 4; ++c) FloatAttribute(2 + c, 4, stride, c * 4, true);
        for (GLuint c = 0; c < 3; ++c) FloatAttribute(6 + c, 3, stride, 16 + c * 3, true);
        FloatAttribute(9, 4, stride, 25, true);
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
    FloatAttribute(1, 4, sizeof(ShadowInstance), 0, true);
    FloatAttribute(2, 1, sizeof(ShadowInstance), 4, true);
    g.BindVertexArray(0);
}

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

void MeshPass::DrawMeshes(const SceneBatches& batches, const Matrix4& viewProjection,
                          const ViewLighting& lighting, RenderStats& stats) {
    if (!meshProgram_.ok()) return;
    const gl::Api& g = gl::api();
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
    const Vector3 l = lighting.lightDirection.Normalized();
    g.Uniform3f(meshProgram_.Uniform("uLightDirection"), l.x, l.y, l.z);
    g.Uniform3f(meshProgram_.Uniform("uLightColor"), lighting.lightColor.r, lighting.lightColor.g,
                lighting.lightColor.b);
    g.Uniform3f(meshProgram_.Uniform("uAmbient"), lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    for (int s = 0; s < kPrimitiveTypeCount; ++s) {
        const auto& list = batches.meshes[static_cast<std::size_t>(s)];
        if (list.empty()) continue;
        ShapeBuffers& shape = shapes_[static_cast<std::size_t>(s)];
        shape.instances.Upload(list.data(), list.size() * sizeof(MeshInstance));
        g.BindVertexArray(shape.vao);
        g.DrawElementsInstanced(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(list.size()));
        ++stats.drawCalls;
        stats.meshInstances += static_cast<int>(list.size());
        stats.triangles += static_cast<std::int64_t>(list.size()) * (shape.indexCount / 3);
    }
    g.BindVertexArray(0);
    g.Disable(GL_CULL_FACE);
}

void MeshPass::DrawShadows(const SceneBatches& batches, const Matrix4& viewProjection, RenderStats& stats) {
    if (!shadowProgram_.ok() || batches.shadows.empty()) return;
    const gl::Api& g = gl::api();
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.DepthMask(GL_FALSE);
    g.Enable(GL_BLEND);
    g.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shadowProgram_.Use();
    g.UniformMatrix4fv(shadowProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    shadowInstances_.Upload(batches.shadows.data(), batches.shadows.size() * sizeof(ShadowInstance));
    g.BindVertexArray(shadowVao_);
    g.DrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(batches.shadows.size()));
    ++stats.drawCalls;
    stats.shadows += static_cast<int>(batches.shadows.size());
    g.BindVertexArray(0);
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
}

}  // namespace qm
