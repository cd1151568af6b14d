/*
 * Goes through a loaded level twice, once for its solids and once for its props, and attaches what
 * draws them.
 */
#include "scenes/LevelDrawing.h"

#include "platform/core/GameObject.h"
#include "platform/level/LevelPrimitive.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/ModelRenderer.h"

namespace qm {

// Meant to run once per level: nothing checks for boxes or models added earlier, so a second call
// would add another set.
void DrawLevel(GameObject& levelRoot) {
    for (LevelPrimitive* solid : levelRoot.GetComponentsInChildren<LevelPrimitive>()) {
        // The box is made on the solid's own object with no offset, so it takes its place from
        // there.
        GameObject* box = CreatePrimitive(solid->gameObject(), PrimitiveType::Box, solid->color,
                                          Vector3::zero(), solid->size);
        auto* renderer = box->GetComponent<MeshRenderer>();
        renderer->SetTexture(solid->texture, solid->textureTile);
        renderer->SetCastShadows(solid->castsShadow);
    }
    // A missing model is logged once by the loader and leaves its place empty.
    for (LevelProp* prop : levelRoot.GetComponentsInChildren<LevelProp>()) {
        if (auto model = ModelAsset::Load(prop->model)) prop->gameObject().AddComponent<ModelRenderer>(model);
    }
}

}  // namespace qm
