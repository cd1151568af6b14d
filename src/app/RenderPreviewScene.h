#pragma once

namespace qm {

class GameObject;
struct Color;

/// Name of the sandbox scene that shows the renderer on its own: a lit
/// floor, a ring of primitive fighters and a camera.
inline constexpr const char* kRenderPreviewScene = "render_preview";

/// Registers "render_preview".
void RegisterRenderPreviewScene();

/// Builds a stand-in fighter of ten primitives (body, head, helmet, arms,
/// legs, sword, shield) under `root`, facing its +z, feet at y 0, about 2
/// units tall, with a blob shadow.
void BuildPrimitiveFighter(GameObject& root, Color armour);

}  // namespace qm
