#pragma once

#include "GlbWriter.h"

namespace qm::tools {

/// The bare fighter: skin, undershirt and boots on the rig, with every clip
/// the fighters play. What the equipment pieces are worn over.
ModelFile MakeBody();

/// The clips on the rig, named as the animation controller's states ask
/// for them (content/Animation/Fighter.json), each as long as its state.
std::vector<ClipKeys> MakeClips();

/// A tapered prism from `from` to `to` with radii `rFrom`, `rTo` (a limb).
void Limb(MeshBuilder& b, Vector3 from, Vector3 to, float rFrom, float rTo, int sides);

}  // namespace qm::tools
