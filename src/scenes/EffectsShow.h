#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Spells.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace qm {

class CharacterStats;
class ParticleController;
class Text;

/// Every effect a fighter can show, by the name of its ParticleController
/// field (the 17 effects, then the 4 projectiles), and how it is played.
struct EffectEntry {
    enum class Kind {
        OneShot,     // its hook plays it once
        Switched,    // its hook switches it on and off
        Projectile,  // the spell of that name throws it
    };
    std::string_view name;
    Kind kind;
    void (ParticleController::*oneShot)() = nullptr;
    void (ParticleController::*switched)(bool) = nullptr;
    Spells::SpellType spell = Spells::stunShot;  ///< for projectiles
    bool paces = false;  ///< shown on a moving fighter, as its trail is only seen in motion

    /// All 21, in the order above.
    static const std::vector<EffectEntry>& All();
    /// The entry of `name`, or nullptr.
    static const EffectEntry* Find(std::string_view name);
};

/// What the effects sandbox shows, read from the environment: effect names
/// (EffectEntry), each optionally with `@frame` for the frame of the scene it
/// starts at (from 1), separated by spaces or commas. Each named effect gets
/// its own fighter in a row, in the order written. Example:
/// `stun frostExplosion@30 IceBall@60`.
struct EffectsPlan {
    struct Entry {
        const EffectEntry* effect = nullptr;
        int frame = 1;  ///< the scene's frame it starts at, from 1
    };
    std::vector<Entry> entries;

    static constexpr int kMaxEntries = 8;      ///< fighters in a row the camera still frames
    static constexpr int kMaxFrame = 1000000;  ///< about 4.6 hours at 60 frames per second

    /// Reads a plan; nullopt with `error` saying what is wrong and how to write it.
    static std::optional<EffectsPlan> Parse(std::string_view text, std::string& error);
};

/// Plays effects on training fighters: each Showing of a stand starts at its
/// frame and ends at its last (a switched effect is switched off then); a
/// one-shot is played again and a projectile thrown again every `replayFrames`
/// while it shows. A pacing effect walks its fighter to and fro across the
/// view while it shows.
class EffectsShow : public Component {
public:
    struct Showing {
        const EffectEntry* effect = nullptr;
        int from = 1;      ///< first frame
        int to = 1 << 30;  ///< last frame
    };
    struct Stand {
        Ref<CharacterStats> fighter;
        Vector3 home;  ///< where the fighter stands, facing +z
        std::vector<Showing> showings;
    };

    std::vector<Stand> stands;
    int replayFrames = 150;
    float paceSpeed = 8.0f;  ///< units per second
    float paceReach = 3.0f;  ///< units either side of home
    Ref<Text> caption;       ///< shows the names of the effects playing, if set

    /// Frames of the scene this show has seen, from 1.
    int frame() const { return frame_; }

protected:
    void Update() override;
    void OnClone(const CloneMap& map) override;

private:
    void Play(CharacterStats& fighter, const Showing& showing);
    void Pace(Stand& stand, bool pacing);

    int frame_ = 0;
};

}  // namespace qm
