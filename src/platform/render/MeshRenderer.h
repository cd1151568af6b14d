#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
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
    std::ptrdiff_t slot_ = -1;  // index in the enabled list while registered
};

/// A new child of `parent` holding a MeshRenderer: the quick way scenes and
/// tests assemble models from parts.
GameObject* CreatePrimitive(GameObject& parent, PrimitiveType primitive, Color color, Vector3 localPosition,
                            Vector3 localScale);

}  // namespace qm
