#pragma once

namespace qm {

/// Name of the sandbox scene that shows the renderer on its own: a lit
/// floor, a ring of primitive fighters and a camera.
inline constexpr const char* kRenderPreviewScene = "render_preview";

/// Registers "render_preview".
void RegisterRenderPreviewScene();

}  // namespace qm
