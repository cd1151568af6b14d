/*
 * Sorts what one view draws into lists for instanced calls. Both collectors empty the caller's
 * SceneBatches, then share one pass over the mesh renderers, which builds a world matrix, tests a
 * bounding sphere against the view's planes and files an instance by shape or by shape and
 * picture. The camera's collector goes on to cast blob shadows onto their ground; the sun's stops
 * at the meshes. The lists must be used before the same object is filled again.
 */
#include "platform/render/SceneBatches.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"

namespace qm {
namespace {

float ColumnLength(const Matrix4& m, int column) {
    return std::sqrt(m.at(0, column) * m.at(0, column) + m.at(1, column) * m.at(1, column) +
                     m.at(2, column) * m.at(2, column));
}

}  // namespace

// The clip planes of a view-projection matrix (Gribb and Hartmann),
// normalised so that a sphere test is a signed distance.
ViewFrustum::ViewFrustum(const Matrix4& m) {
    auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const std::array<float, 4>* sides[3] = {&r0, &r1, &r2};
    for (int i = 0; i < 3; ++i) {
        for (int sign = 0; sign < 2; ++sign) {
            const float s = sign == 0 ? 1.0f : -1.0f;
            const auto& side = *sides[i];
            // A point is inside when -w <= x <= w, and likewise for y and z, so row 3 plus and
            // minus another row gives two planes, positive on the inner side.
            Plane p{r3[0] + s * side[0], r3[1] + s * side[1], r3[2] + s * side[2], r3[3] + s * side[3]};
            const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
            // d is divided too, so the plane stays put: (0, 0, 2, 4) becomes (0, 0, 1, 2), and z =
            // -3 is then 1 unit outside.
            if (length > 0.0f) p = {p.a / length, p.b / length, p.c / length, p.d / length};
            planes_[static_cast<std::size_t>(i * 2 + sign)] = p;
        }
    }
}

bool ViewFrustum::Contains(Vector3 c, float radius) const {
    for (const Plane& p : planes_) {
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -radius) return false;
    }
    return true;
}

// Walks up to the root on every call and caches nothing. The parent multiplies from the left
// because a point goes through the local matrix first.
Matrix4 WorldMatrix(const Transform& transform) {
    const Matrix4 local =
        Matrix4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    const Transform* parent = transform.parent();
    return parent ? WorldMatrix(*parent) * local : local;
}

// Emptied textured batches keep their shape and picture for the next gathering to find, so drawing
// code must expect batches without instances.
void SceneBatches::Clear() {
    for (auto& list : meshes) list.clear();
    for (TexturedBatch& batch : textured) batch.instances.clear();
    shadows.clear();
    culled = 0;
}

std::size_t SceneBatches::meshCount() const {
    std::size_t n = 0;
    for (const auto& list : meshes) n += list.size();
    for (const TexturedBatch& batch : textured) n += batch.instances.size();
    return n;
}

namespace {

enum class Gather { View, Casters };

void GatherRenderers(const Matrix4& viewProjection, Gather gather, SceneBatches& out) {
    const ViewFrustum frustum(viewProjection);
    static std::array<float, kPrimitiveTypeCount> radii = [] {
        std::array<float, kPrimitiveTypeCount> r{};
        for (int i = 0; i < kPrimitiveTypeCount; ++i)
            r[static_cast<std::size_t>(i)] = PrimitiveMesh(static_cast<PrimitiveType>(i)).BoundingRadius();
        return r;
    }();

    for (const MeshRenderer* renderer : MeshRenderer::allEnabled()) {
        if (!renderer->isActiveAndEnabled()) continue;
        if (gather == Gather::Casters && (!renderer->castShadows() || renderer->unlit())) continue;
        const Matrix4 world = WorldMatrix(renderer->transform());
        const auto shape = static_cast<std::size_t>(renderer->primitive());
        // One sphere has to cover the longest axis: scales of 1, 3 and 2 multiply the radius by 3.
        const float scale =
            std::max({ColumnLength(world, 0), ColumnLength(world, 1), ColumnLength(world, 2)});
        const Vector3 centre{world.m[12], world.m[13], world.m[14]};
        if (!frustum.Contains(centre, radii[shape] * scale)) {
            ++out.culled;
            continue;
        }
        const Color color = renderer->color();
        const Vector2 tile = renderer->textureTile();
        MeshInstance instance{world.m,
                              world.NormalMatrix(),
                              {color.r, color.g, color.b, renderer->unlit() ? 0.0f : 1.0f},
                              {tile.x, tile.y}};
        const int texture = gather == Gather::View ? renderer->texture() : 0;
        if (texture == 0) {
            out.meshes[shape].push_back(instance);
            continue;
        }
        auto batch = std::find_if(out.textured.begin(), out.textured.end(), [&](const TexturedBatch& b) {
            return b.texture == texture && b.shape == renderer->primitive();
        });
        if (batch == out.textured.end()) {
            out.textured.push_back({renderer->primitive(), texture, {}});
            // push_back may move the array, which invalidates the old iterator.
            batch = out.textured.end() - 1;
        }
        batch->instances.push_back(instance);
    }
}

}  // namespace

void CollectShadowCasters(const Matrix4& lightViewProjection, SceneBatches& out) {
    out.Clear();
    GatherRenderers(lightViewProjection, Gather::Casters, out);
}

void CollectSceneBatches(const Matrix4& viewProjection, Vector3 lightDirection, SceneBatches& out) {
    out.Clear();
    GatherRenderers(viewProjection, Gather::View, out);
    const ViewFrustum frustum(viewProjection);

    // A light that grazes the ground would stretch shadows to infinity; below
    // this slope they fall straight down instead.
    const Vector3 light = lightDirection.Normalized();
    // At this limit a shadow lands about 3.9 times the height to the side (0.968 / 0.25).
    const bool slanted = light.y < -0.25f;
    for (const BlobShadow* shadow : BlobShadow::allEnabled()) {
        if (!shadow->isActiveAndEnabled() || shadow->radius() <= 0.0f || shadow->opacity() <= 0.0f) continue;
        const Vector3 p = shadow->transform().position();
        const float height = p.y - shadow->groundHeight();
        if (height < -0.05f) continue;  // below its ground: nothing to cast on
        // Fades out at six radii up: with radius 0.5, height 1.5 gives 0.5 and height 3 gives 0.
        // The radius check above prevents a division by zero.
        const float fade = std::clamp(1.0f - height / (6.0f * shadow->radius()), 0.0f, 1.0f);
        if (fade <= 0.0f) continue;
        Vector3 c{p.x, shadow->groundHeight(), p.z};
        if (slanted) {
            // Follows the light down to the ground: from height 2, light (0.6, -0.8, 0) gives t =
            // 2.5 and shifts the disc 1.5 along x.
            const float t = height / -light.y;
            c = {p.x + light.x * t, shadow->groundHeight(), p.z + light.z * t};
        }
        // Tested where the disc lands, so an object outside the view can still cast into it.
        if (!frustum.Contains(c, shadow->radius())) continue;
        out.shadows.push_back({{c.x, c.y, c.z}, shadow->radius(), shadow->opacity() * fade});
    }
}

}  // namespace qm
