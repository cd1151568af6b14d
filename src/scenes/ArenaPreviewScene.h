#pragma once

namespace qm {

class Scene;

/// The arena sandbox: the level lit, fighters of primitives walking between
/// spawn points on navigation agents, each with a bar and a name over its
/// head, a floating number now and then, and a screen label in English and
/// Russian. "arena_preview" has 10 fighters, "arena_preview_crowd" 100.
inline constexpr const char* kArenaPreviewScene = "arena_preview";
inline constexpr const char* kArenaPreviewCrowdScene = "arena_preview_crowd";

void BuildArenaPreview(Scene& scene, int fighters);
void RegisterArenaPreviewScenes();

}  // namespace qm
