#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace qm {

class CharacterStats;
class GameObject;
class Scene;

/// The duel sandbox: the arena, the player's fighter under a following
/// camera, the joystick and the attack button, and one sparring fighter at a
/// time cloned from the bot template. J or Space strikes too.
inline constexpr const char* kDuelScene = "duel";

/// Keeps the duel going: clones a sparring fighter at the nearest spawn point
/// that is not on top of the player whenever there is none (at the start,
/// and once the last one's body has been removed, 3 s after its death), and
/// revives the player `reviveDelay` seconds after it falls.
class DuelReferee : public Component {
public:
    Ref<CharacterStats> player;
    std::vector<Ref<Transform>> spawnPoints;
    float reviveDelay = 3.0f;       ///< seconds the player lies before rising again
    float minSpawnDistance = 5.0f;  ///< units between the player and a new opponent

    /// The sparring fighter in play (also while it lies dead); nullptr between two.
    CharacterStats* partner() const;
    /// Sparring fighters cloned so far.
    int partnersSpawned() const { return spawned_; }
    /// Clones a sparring fighter now, dressed from the catalogue's first pieces
    /// and facing the player; nullptr (logged) without a bot template.
    CharacterStats* SpawnPartner();

protected:
    void Start() override;
    void Update() override;
    void OnClone(const CloneMap& map) override;

private:
    Transform* ChooseSpawnPoint() const;

    Ref<CharacterStats> partner_;
    int spawned_ = 0;
    float playerDownFor_ = 0.0f;  // seconds
};

void BuildDuelScene(Scene& scene);
/// The same in three steps (level and navigation mesh, templates and
/// managers, the player and the screen) for a loader to show.
std::vector<SceneBuildStep> DuelSceneSteps();

/// The arena sandboxes' camera, following `player` from above and behind, and
/// their sun and ambient light.
void BuildArenaCamera(Scene& scene, Transform& player);
/// The arena's sun and ambient light.
void BuildArenaLight(Scene& scene);

}  // namespace qm
