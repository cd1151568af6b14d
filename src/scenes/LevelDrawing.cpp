#include "scenes/LevelDrawing.h"

#include "platform/core/GameObject.h"
#include "platform/level/LevelPrimitive.h"
#include "platform/render/MeshRenderer.h"

namespace qm {

void DrawLevel(GameObject& levelRoot) {
    for (LevelPrimitive* solid : levelRoot.GetComponentsInChildren<LevelPrimitive>()) {
        CreatePrimitive(solid->gameObject(), PrimitiveType::Box, solid->color, Vector3::zero(), solid->size);
    }
}

}  // namespace qm
