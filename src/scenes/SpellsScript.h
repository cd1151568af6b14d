#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Spells.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class CharacterStats;
class LvlUpUpgradManager;
class SpellsRange;

/// A scripted round of the spells sandbox, so that each spell can be seen
/// and heard at a known frame (pictures with `--screenshot`, checks of the
/// log). Written as tokens separated by spaces or commas: `name` learns the
/// spell, `name@frame` also presses its button at that frame of the scene
/// (frames counted from 1, the first frame of the sandbox). At most three
/// different spells, learned in the order first named.
///
/// Example: `iceBall@90 shield@90 frostExplosion@240`.
struct SpellsPlan {
    /// One press of a spell button.
    struct Press {
        int button = 0;  ///< 0..2: the spell's place in `learn`
        int frame = 1;   ///< the scene's frame, from 1
    };

    std::vector<Spells::SpellType> learn;  ///< the spells to learn, in order
    std::vector<Press> presses;            ///< in the order written

    static constexpr int kMaxSpells = 3;
    static constexpr int kMaxFrame = 1000000;  ///< about 4.6 hours at 60 frames per second

    /// Reads a plan; nullopt with `error` saying what is wrong and how to write it.
    static std::optional<SpellsPlan> Parse(std::string_view text, std::string& error);

    /// The level the player must reach for every spell of the plan to be a
    /// choice: 2, 4 or 6.
    int LevelNeeded() const;
    /// The spell pool that makes every spell choice offer the plan's spells:
    /// exactly three kinds, the plan's own first, then others the game has.
    std::vector<Spells::SpellType> Pool() const;
};

/// Plays a SpellsPlan through the sandbox's own controls: takes each
/// waiting choice on the choice panel (the button that shows the next spell
/// of the plan; the first button for an upgrade), one pick a frame as a
/// player would, and at each press's frame turns the player toward the
/// nearest opponent and presses the spell button. Every press is logged with
/// the sounds it started on the player's emitter.
class SpellsScript : public Component {
public:
    SpellsPlan plan;
    Ref<CharacterStats> player;
    Ref<LvlUpUpgradManager> choices;
    Ref<SpellsRange> range;

    /// Frames of the scene this script has seen, from 1.
    int frame() const { return frame_; }
    /// Spells of the plan learned so far.
    int learned() const { return learned_; }

protected:
    void Update() override;
    void OnClone(const CloneMap& map) override;

private:
    void TakeOpenChoice(LvlUpUpgradManager& picker);
    void PressButton(const SpellsPlan::Press& press);
    void FaceNearestOpponent(CharacterStats& fighter) const;

    int frame_ = 0;
    int learned_ = 0;
};

}  // namespace qm
