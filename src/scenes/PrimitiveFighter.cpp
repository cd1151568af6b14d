/*
 * Assembles a figure from coloured primitives, each a child of the given root placed by a fixed
 * offset and scale. The caller's colour goes on the body, arms and shield; skin, steel and leather
 * are fixed.
 */
#include "scenes/PrimitiveFighter.h"

#include "platform/core/GameObject.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"

namespace qm {

void BuildPrimitiveFighter(GameObject& root, Color armour) {
    const Color skin = Color::FromBytes(230, 190, 160);
    const Color steel = Color::FromBytes(190, 195, 205);
    const Color leather = Color::FromBytes(110, 75, 50);
    CreatePrimitive(root, PrimitiveType::Capsule, armour, {0.0f, 1.15f, 0.0f}, {0.7f, 0.45f, 0.5f});  // body
    CreatePrimitive(root, PrimitiveType::Sphere, skin, {0.0f, 1.85f, 0.0f}, {0.45f, 0.45f, 0.45f});   // head
    CreatePrimitive(root, PrimitiveType::Cone, steel, {0.0f, 2.15f, 0.0f}, {0.5f, 0.15f, 0.5f});  // helmet
    CreatePrimitive(root, PrimitiveType::Cylinder, armour, {-0.45f, 1.2f, 0.0f},
                    {0.18f, 0.3f, 0.18f});  // arms
    CreatePrimitive(root, PrimitiveType::Cylinder, armour, {0.45f, 1.2f, 0.0f}, {0.18f, 0.3f, 0.18f});
    // The centre height equals the vertical scale, 0.35, which is what rests the feet on y 0;
    // change the two together.
    CreatePrimitive(root, PrimitiveType::Cylinder, leather, {-0.17f, 0.35f, 0.0f},
                    {0.22f, 0.35f, 0.22f});  // legs
    CreatePrimitive(root, PrimitiveType::Cylinder, leather, {0.17f, 0.35f, 0.0f}, {0.22f, 0.35f, 0.22f});
    // Centred at z 0.45 with a length of 0.9, the blade runs forward from z 0 to 0.9, and the
    // guard crosses it near the rear end.
    CreatePrimitive(root, PrimitiveType::Box, steel, {0.55f, 1.1f, 0.45f}, {0.08f, 0.08f, 0.9f});    // sword
    CreatePrimitive(root, PrimitiveType::Box, leather, {0.55f, 1.1f, 0.05f}, {0.3f, 0.06f, 0.06f});  // guard
    CreatePrimitive(root, PrimitiveType::Box, armour, {-0.6f, 1.15f, 0.15f}, {0.08f, 0.6f, 0.5f});   // shield
    root.AddComponent<BlobShadow>(0.7f);
}

}  // namespace qm
