#pragma once

#include <cstdint>

namespace qm {

class GameObject;

/// Process-wide count of the moments a scene manager (a component whose
/// IsSceneManager() is true) may have become findable: one attached, cloned,
/// shown or moved under an active parent, a scene built, an engine made or
/// ended. A lookup that missed at the current count would miss again, so it
/// need not search.
std::uint64_t ManagerGeneration();
/// Counts one such moment; the engine calls it.
void BumpManagerGeneration();
/// Counts one if `object`'s tree, just shown, holds a live scene manager.
void NoteShownManagers(const GameObject& object);

}  // namespace qm
