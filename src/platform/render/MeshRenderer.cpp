/*
 * Holds what a drawn primitive looks like and keeps a shared list of the renderers now enabled.
 * OnEnable appends to the list, while OnDisable and the destructor both leave it through
 * Unregister. Each renderer remembers its own index there, so the list and the slots must change
 * together.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/TextureName.h"

namespace qm {
namespace {
std::vector<MeshRenderer*>& Enabled() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
}  // namespace

MeshRenderer::MeshRenderer(PrimitiveType primitive, Color color) : primitive_(primitive), color_(color) {}

// slot_ is left out on purpose: a copy starts unregistered and gets its own entry when enabled.
// With a copied slot it would remove the original's entry.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      primitive_(other.primitive_),
      color_(other.color_),
      unlit_(other.unlit_),
      castShadows_(other.castShadows_),
      texture_(other.texture_),
      textureTile_(other.textureTile_) {}

void MeshRenderer::SetTexture(std::string_view resourcePath, Vector2 unitsPerTile) {
    texture_ = TextureName::Intern(resourcePath);
    // The mesh shader divides by these sizes, so zero, negative and NaN values all become 1.
    textureTile_ = {unitsPerTile.x > 0.0f ? unitsPerTile.x : 1.0f,
                    unitsPerTile.y > 0.0f ? unitsPerTile.y : 1.0f};
}

MeshRenderer::~MeshRenderer() { Unregister(); }

const std::vector<MeshRenderer*>& MeshRenderer::allEnabled() { return Enabled(); }

void MeshRenderer::OnEnable() {
    // A second enable must not add a duplicate entry.
    if (slot_ >= 0) return;
    slot_ = static_cast<std::ptrdiff_t>(Enabled().size());
    Enabled().push_back(this);
}

void MeshRenderer::OnDisable() { Unregister(); }

void MeshRenderer::Unregister() {
    if (slot_ < 0) return;
    // Swap-remove keeps enabling and disabling O(1) for thousands of parts.
    auto& list = Enabled();
    const auto index = static_cast<std::size_t>(slot_);
    MeshRenderer* last = list.back();
    // With four entries and slot 1 leaving, the entry from slot 3 moves to 1 and takes that
    // number. If this is itself the last entry, the moves change nothing, which is why slot_ is
    // reset only afterwards.
    list[index] = last;
    last->slot_ = slot_;
    list.pop_back();
    slot_ = -1;
}

GameObject* CreatePrimitive(GameObject& parent, PrimitiveType primitive, Color color, Vector3 localPosition,
                            Vector3 localScale) {
    GameObject* part = parent.CreateChild(std::string(PrimitiveName(primitive)));
    part->transform().SetLocalPosition(localPosition);
    part->transform().SetLocalScale(localScale);
    part->AddComponent<MeshRenderer>(primitive, color);
    return part;
}

}  // namespace qm
