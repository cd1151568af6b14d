#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector3.h"

namespace qm {

class BattleSceneManager;
class CharacterStats;
class LvlUpUpgradManager;

/// Plays the player's fighter in a battle the way a person at the controls
/// would: every frame it looks at the battle and feeds the game input — the
/// controller stick to walk and turn, a key tap to swing, the spell keys to
/// cast or to pick a level-up choice — which the game reads in the next
/// frame like any device's. Nothing else is touched: the fighter's moves,
/// blows, levels and death are the game's own. For runs without a person:
/// end-to-end tests, soak runs, a demonstration (`--autopilot`).
///
/// It fights the bots that hunt it while it is healthy and backs away from
/// them when it is not, finishes off wounded bots nearby and keeps away from
/// the rest; it takes the first choice of every level and casts its spells
/// whenever an opponent is within `spellRange`. When it falls while a
/// revival is still on offer it takes the offer (what the revival window's
/// accept control does), again every `revivalRetrySeconds` while it lies.
class Autopilot : public Component {
public:
    Ref<CharacterStats> player;
    Ref<BattleSceneManager> battle;   ///< where the opponents are listed
    Ref<LvlUpUpgradManager> choices;  ///< whether a level-up choice is waiting

    /// The keys the scene reads: the swing, and the three spell buttons, which
    /// pick choice 1, 2 or 3 while a level-up choice is offered.
    KeyCode attackKey = KeyCode::J;
    std::array<KeyCode, 3> spellKeys{KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};

    /// Swings at an opponent this close, centre to centre, units (the swing
    /// reaches a little farther).
    float reach = 1.2f;
    /// Casts every spell with an opponent this close, units.
    float spellRange = 2.5f;
    /// Takes on a bot that hunts it above this share of its hit points.
    float braveHealth = 0.4f;
    /// A bot below this share of its hit points counts as wounded.
    float woundedHealth = 0.45f;
    /// How far a hunter, a wounded bot and a bot to keep away from are noticed, units.
    float hunterRange = 6.0f;
    float woundedRange = 12.0f;
    float shyRange = 5.0f;
    /// Seconds between two presses of the revival offer while the player lies.
    float revivalRetrySeconds = 2.0f;

    /// The stick's deflection last fed, each axis in [-1, 1] (right, up = north).
    Vector3 stick() const { return stick_; }
    /// Swings asked for so far.
    int swings() const { return swings_; }
    /// Presses of the revival offer so far.
    int revivalPresses() const { return revivalPresses_; }

protected:
    void Update() override;
    void OnDisable() override;
    void OnClone(const CloneMap& map) override;

private:
    struct Sight {
        CharacterStats* nearest = nullptr;
        CharacterStats* hunter = nullptr;
        CharacterStats* wounded = nullptr;
        float nearestDistance = 0.0f;
    };

    Sight Look(const CharacterStats& me) const;
    void Decide(CharacterStats& me, const Sight& sight);
    void LieDead();
    /// Walks toward `goal`'s position and swings once within reach.
    void Fight(const CharacterStats& me, const CharacterStats& goal);
    /// Feeds the stick toward `way` (y ignored) at `strength` in [0, 1].
    void Walk(Vector3 way, float strength);
    void Feed(Vector3 deflection);
    static void Tap(KeyCode key);

    Vector3 stick_;
    float nextRevivalPress_ = 0.0f;  // seconds until the revival offer is pressed (again)
    int swings_ = 0;
    int revivalPresses_ = 0;
};

}  // namespace qm
