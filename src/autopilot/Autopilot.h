#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "autopilot/BattleView.h"
#include "autopilot/Controls.h"
#include "autopilot/LevelUpPolicy.h"
#include "autopilot/Tactics.h"
#include "platform/core/Component.h"

namespace qm {

/// Plays the player's fighter in a battle the way a person does: it looks at
/// the screen (BattleView: the fighters on it with their overhead bars, the
/// spell buttons and their cooldown shades, the choice panel, the windows)
/// every few frames and works the controls a person has (Controls: the
/// stick, the attack and spell keys, presses on the interface). It fights by
/// Tactics, picks level-up cards by its LevelUpPolicy, takes the revival
/// offer (and declines it when nothing comes of it), and at the end asks for
/// the doubled reward and leaves to the menu.
///
/// Add it to the battle scene once the scene is loaded. Everything it does
/// goes through the engine's input, so a recording of the input replays its
/// battle without it.
class Autopilot : public Component {
public:
    /// Frames between two looks: twenty looks a second at 60 frames per
    /// second, about a person's reaction time apart, and cheap beside the battle.
    static constexpr int kFramesPerLook = 3;
    /// After pressing revive, a press of "No, thanks" follows when nothing
    /// has covered the window (no video) for this long, seconds.
    static constexpr double kNothingHappened = 1.5;

    LevelUpPolicy policy;
    /// Seeds its own draws (random picks), kept apart from the game's Random.
    std::uint64_t seed = 1;
    /// False: it stands still and only answers the windows and the choices,
    /// the measure an idle player gives.
    bool fights = true;
    /// Walks the arena while nobody is in sight, and asks to leave when
    /// nobody has been for `leaveWhenAloneFor` seconds (0: never): a battle
    /// without reinforcements has no one left to fight.
    bool roams = false;
    float leaveWhenAloneFor = 0.0f;
    /// The physics layers of the fighters' bodies (the scene's choice).
    std::uint32_t fighterLayers = 0xFFFFFFFFu;

    /// The cards it took, by picture name, in order: the k-th is the choice
    /// of level k + 2 (the choices come one level at a time, the oldest first).
    const std::vector<std::string>& picks() const { return picks_; }
    /// The three cards each of those choices offered, in the same order.
    const std::vector<std::vector<std::string>>& offers() const { return offers_; }
    /// Whether it has pressed the end window's way to the menu.
    bool leftBattle() const { return leftBattle_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Play(double now);
    void AnswerRevival(double now);
    void AnswerEnd(double now);
    void Choose();
    std::uint32_t Draw();

    BattleView view_;
    Controls controls_;
    Tactics tactics_;
    std::vector<std::string> picks_;
    std::vector<std::vector<std::string>> offers_;
    int frames_ = 0;
    std::uint64_t drawState_ = 0;
    bool drawSeeded_ = false;
    bool reviveTried_ = false;
    double revivePressedAt_ = 0.0;
    bool doubleTried_ = false;
    double doublePressedAt_ = 0.0;
    bool leaving_ = false;
    bool leftBattle_ = false;
};

}  // namespace qm
