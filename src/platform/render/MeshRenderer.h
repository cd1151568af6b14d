#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Mesh.h"

namespace qm {

class GameObject;
class Transform;
struct Vector3;

/// Draws one procedural primitive at its object's pose in a flat material
/// colour. A model is an object tree with one MeshRenderer per part; hiding
/// the object or disabling the renderer stops the drawing.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType primitive, Color color = Color::white());
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    PrimitiveType primitive() const { return primitive_; }
    void SetPrimitive(PrimitiveType primitive) { primitive_ = primitive; }
    /// The material colour (alpha is ignored: primitives are opaque).
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    /// Unlit parts show their colour as it is, whatever the light.
    bool unlit() const { return unlit_; }
    void SetUnlit(bool unlit) { unlit_ = unlit; }

    /// The picture laid over the surface (a TextureName number; 0: none, the
    /// flat colour). It is laid along the object's own axes at world size,
    /// one copy per `unitsPerTile` (x across, y up the picture), so a solid of
    /// any size shows it at one scale and neighbouring solids line up; the
    /// colour stays what the surface shows without its picture.
    int texture() const { return texture_; }
    Vector2 textureTile() const { return textureTile_; }
    /// Names the picture by resource path ("Textures/ArenaFloor"; "" for none);
    /// tile sizes at or below 0 are taken as 1 unit.
    void SetTexture(std::string_view resourcePath, Vector2 unitsPerTile = {1.0f, 1.0f});
    /// Whether the part darkens what lies behind it from the sun in the
    /// shadow map (default yes; the floor and glowing parts need not).
    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool value) { castShadows_ = value; }

    /// Renderers that are enabled on active objects, in no fixed order.
    static const std::vector<MeshRenderer*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();

    PrimitiveType primitive_ = PrimitiveType::Box;
    Color color_ = Color::white();
    bool unlit_ = false;
    bool castShadows_ = true;
    int texture_ = 0;
    Vector2 textureTile_{1.0f, 1.0f};
    std::ptrdiff_t slot_ = -1;  // index in the enabled list while registered
};

/// A new child of `parent` holding a MeshRenderer: the quick way scenes and
/// tests assemble models from parts.
GameObject* CreatePrimitive(GameObject& parent, PrimitiveType primitive, Color color, Vector3 localPosition,
                            Vector3 localScale);

}  // namespace qm
