#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/Spells.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace qm {

class Collider;
class CombatUI;
class GameObject;

/// One fighter as the screen shows it: where it stands and faces, and what
/// its overhead bar and number say.
struct SeenFighter {
    Ref<GameObject> body;  ///< the fighter's object: the same fighter from one look to the next
    Vector3 position;
    Vector3 forward;         ///< horizontal facing, unit length
    float health = 1.0f;     ///< the overhead bar's fill, 0..1; it glides to a new value in half a second
    float hitPoints = 0.0f;  ///< the number over the bar
    bool down = false;       ///< the number shows 0: fallen, its body still lying there
    float distance = 0.0f;   ///< from the player, horizontally, units
    /// Whether it faces `point` within `degrees`, horizontally.
    bool Faces(Vector3 point, float degrees) const;
};

/// One of the three spell buttons as shown: whether it is there, the spell
/// its icon names, and whether its cooldown shade is sweeping.
struct SeenSpell {
    bool shown = false;
    std::optional<Spells::SpellType> type;  ///< from the icon's picture name
    float shade = 0.0f;                     ///< the cooldown shade's fill, 0..1
    bool cooling = false;                   ///< the shade moved since the last look
};

/// A control on the screen: whether it is shown and where to press it.
struct SeenControl {
    bool shown = false;
    Vector2 point;  ///< its centre, screen pixels
    Ref<GameObject> object;
    /// Whether a press at `point` would reach it now: shown, and nothing
    /// drawn over it there (such as an ad). A hit test, so asked only of the
    /// control about to be pressed.
    bool Reachable() const;
};

/// The level-up choice panel: the cards' picture names (SpellType or
/// UpgradType value names) and where to press each.
struct SeenChoice {
    bool open = false;
    std::vector<std::string> names;
    std::vector<SeenControl> cards;
};

/// The three windows over the battle and their controls.
struct SeenWindows {
    bool revivalShown = false;
    SeenControl revive, decline;
    bool endShown = false;
    SeenControl doubleReward, toMenu;
    bool exitShown = false;
    SeenControl leave, stay;
};

/// What a person playing the battle sees: the player's fighter and the others
/// on screen with their overhead bars, the overlay's spell buttons and their
/// cooldown shades, the choice panel and the windows. It reads the screen's
/// widgets and the fighters' positions only, never a fighter's numbers: the
/// autopilot plays with what a player knows.
///
/// A look costs what is on screen: the fighters within `sight` of the player
/// (a sphere query) and the overlay's few widgets; the windows' controls are
/// hit-tested only while a window is shown.
class BattleView {
public:
    /// How far the screen shows around the player, units.
    static constexpr float kSight = 14.0f;
    /// The most opponents one look keeps, nearest first.
    static constexpr std::size_t kMostSeen = 24;

    /// The physics layers the fighters' bodies are on (the scene's choice).
    std::uint32_t fighterLayers = 0xFFFFFFFFu;

    BattleView();
    ~BattleView();

    /// Looks again. False while there is no battle overlay or no fighter
    /// tagged "Player" to look at.
    bool Look();

    const SeenFighter& me() const { return me_; }
    /// The other fighters within sight, nearest first, at most kMostSeen.
    const std::vector<SeenFighter>& others() const { return others_; }
    const std::array<SeenSpell, 3>& spells() const { return spells_; }
    const SeenChoice& choice() const { return choice_; }
    const SeenWindows& windows() const { return windows_; }
    /// The frame of the last look.
    std::int64_t frame() const { return frame_; }

private:
    bool Attach();
    void LookAtFighters();
    void LookAtSpells();
    void LookAtChoice();
    void LookAtWindows();

    Ref<CombatUI> ui_;
    Ref<GameObject> player_;
    SeenFighter me_;
    std::vector<SeenFighter> others_;
    std::array<SeenSpell, 3> spells_{};
    SeenChoice choice_;
    SeenWindows windows_;
    struct Near {
        float squaredDistance;
        Collider* collider;
    };
    std::vector<Collider*> hits_;  // reused by every look
    std::vector<Near> near_;
    std::int64_t frame_ = -1;
};

}  // namespace qm
