#pragma once

namespace qm {

class GameObject;

/// Gives every solid of a loaded level (the LevelPrimitives under `levelRoot`)
/// a box renderer of its size, colour and picture, and every prop (its
/// LevelProps) its model, so the scenes draw the level they stand on.
void DrawLevel(GameObject& levelRoot);

}  // namespace qm
