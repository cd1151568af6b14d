#pragma once

namespace qm {

class GameObject;
struct Color;

/// Builds a stand-in fighter of ten primitives (body, head, helmet, arms,
/// legs, sword, guard, shield) under `root`, facing its +z, feet at y 0,
/// about 2 units tall, with a blob shadow.
void BuildPrimitiveFighter(GameObject& root, Color armour);

}  // namespace qm
