#pragma once

namespace qm {

class GameObject;
class Scene;

/// The battle's kill-feed line (GameAssets::mrderReport): the killer's name,
/// a skull, the victim's name, 400 × 30 canvas units, for the overlay's feed
/// to stack. Names take one of seven bright colours; a line holds for one
/// second and fades over 1.5.
GameObject* CreateKillFeedTemplate(Scene& scene);

}  // namespace qm
