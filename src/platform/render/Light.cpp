/*
 * Keeps the enabled lights in the order they were enabled, the front one being the sun, beside the
 * ambient colour and shadow mode that the whole program shares.
 */
#include "platform/render/Light.h"

#include <algorithm>

namespace qm {
namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
}
Color& Ambient() {
    static Color ambient = Color::FromBytes(96, 104, 122);
    return ambient;
}
ShadowMode& Shadows() {
    static ShadowMode mode = ShadowMode::Auto;
    return mode;
}
}  // namespace

// Erases again here so that no dangling pointer stays in the list; erasing an absent light does
// nothing.
Light::~Light() { std::erase(Enabled(), this); }
void Light::OnEnable() { Enabled().push_back(this); }
void Light::OnDisable() { std::erase(Enabled(), this); }
Light* Light::main() { return Enabled().empty() ? nullptr : Enabled().front(); }

Color RenderSettings::ambientLight() { return Ambient(); }
void RenderSettings::SetAmbientLight(Color color) { Ambient() = color; }

}  // namespace qm

namespace qm {
ShadowMode RenderSettings::shadowMode() { return Shadows(); }
void RenderSettings::SetShadowMode(ShadowMode mode) { Shadows() = mode; }
}  // namespace qm
