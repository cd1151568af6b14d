#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {

/// What one battle played by the game itself came to: the line `--simulate`
/// writes for it. Times are seconds of game time unless named wall.
struct BattleRecord {
    /// A level-up card taken: the level whose choice it was, "spell" or
    /// "upgrade", its name and the names of the cards it was offered among.
    struct Pick {
        int level = 0;
        std::string kind;
        std::string name;
        std::vector<std::string> offered;
    };
    /// Who dealt the player's death: the last fighter to strike it.
    struct Death {
        float time = 0.0f;        ///< the battle's time at the death
        std::string killer;       ///< its nickname; "" when nobody struck (never seen)
        bool killerIsBot = true;  ///< false for the player's own blow (a development control)
        int killerLevel = 0;      ///< its in-battle level
        float killerMaxHp = 0.0f;
        float killerDamage = 0.0f;
        std::vector<std::string> killerSpells;  ///< the spells it knew
        bool bleeding = false;                  ///< the player was bleeding when it fell
    };
    /// Fighting numbers: hit points and the damage of one blow.
    struct Power {
        float maxHp = 0.0f;
        float damage = 0.0f;
    };

    std::uint64_t seed = 0;
    std::string mode;  ///< "deadly" or "royale"
    int accountLevel = 1;
    std::string policy;
    int fighters = 0;  ///< fighters at the start, the player included

    float duration = 0.0f;  ///< the battle's own timer at its end
    /// How it ended: "death" (the player fell for good), "left" (left through
    /// the exit question: nobody was left to fight), "time" (--max-minutes
    /// passed first) or "stuck" (it never ended and never reached the time;
    /// a fault of the battle or the autopilot).
    std::string end;
    int kills = 0;
    int deaths = 0;
    int level = 1;                  ///< the player's in-battle level at the end
    std::vector<float> levelTimes;  ///< when levels 2, 3, ... were reached
    std::vector<Pick> picks;
    int coins = 0;  ///< earned, the doubled reward included
    int exp = 0;
    bool doubled = false;  ///< the reward was doubled after a video
    std::optional<Death> finalDeath;
    std::optional<float> firstDeath;  ///< when the player first fell
    Power player;                     ///< the outfit's numbers at the start
    Power bots;                       ///< the mean of every bot that came in
    float botSpells = 0.0f;           ///< the mean number of spells they brought
    int botCount = 0;
    std::int64_t ticks = 0;  ///< frames stepped
    double wallSeconds = 0.0;
    int logErrors = 0;       ///< errors the game logged during the battle
    std::string firstError;  ///< the first of them
    std::string hash;        ///< FighterHash at the battle's last frame

    /// One compact JSON object, without a line end; everything but
    /// `wallSeconds` is the same on every run of a seed.
    std::string ToJsonLine() const;
};

}  // namespace qm
