#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace qm {

/// The sun: a directional light shining along its object's +z. The first
/// enabled one lights the world; without one, objects get ambient light only.
class Light : public Component {
public:
    Light() = default;
    Light(const Light& other) = default;
    ~Light() override;

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    /// Multiplies the colour; 0 turns the light off, values above 1 are allowed.
    float intensity() const { return intensity_; }
    void SetIntensity(float value) { intensity_ = value < 0.0f ? 0.0f : value; }

    /// The light that shines on the world now, or nullptr.
    static Light* main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::FromBytes(255, 244, 214);
    float intensity_ = 1.0f;
};

/// How the sun's shadows are drawn.
enum class ShadowMode {
    Blobs,  ///< a soft disc under every BlobShadow: nearly free
    Map,    ///< a shadow map from the sun: every caster's true shape, on everything
    Auto,   ///< the map while what casts into it is light work, blobs for a crowd
};

/// World-wide lighting settings: the ambient light that reaches every surface
/// whether it faces the sun or not, and how the sun's shadows are drawn.
class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(Color color);

    /// Auto by default. While the map is drawn (Map, or Auto below its
    /// crowd), blob shadows are not; without a sun that shines, or where the
    /// map cannot be made, they are.
    static ShadowMode shadowMode();
    static void SetShadowMode(ShadowMode mode);
};

}  // namespace qm
