/*
 * Turns the outcome of one battle into a single line of JSON. The ordered JSON type keeps keys in
 * the order they are assigned, and fractional numbers go through Round, so equal records give
 * equal text. Missing deaths are written as null, so each line carries the same keys.
 */
#include "app/BattleRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace qm {
namespace {

using Json = nlohmann::ordered_json;

// Game numbers to the precision they are worth, so the lines stay short and
// the same value always prints the same: the double nearest the rounded
// decimal, which prints as that decimal.
double Round(double value, double step) {
    // For 12.34567 and a step of 0.01 this is 1235; the text becomes "12.35" and is read back as
    // the double nearest to it.
    const double rounded = std::round(value / step);
    // The number of decimals comes from the step, 3 for 1e-3, so the step has to be a power of
    // ten. lround takes up any small error of log10.
    const int decimals = static_cast<int>(std::lround(-std::log10(step)));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::max(0, decimals), rounded * step);
    return std::strtod(text, nullptr);
}

// The record's numbers are floats, as the game's are.
double Round(float value, double step = 1e-3) { return Round(static_cast<double>(value), step); }

Json PowerJson(const BattleRecord::Power& power) {
    return {{"maxHp", Round(power.maxHp, 0.01)}, {"damage", Round(power.damage, 0.01)}};
}

Json DeathJson(const BattleRecord::Death& death) {
    return {{"time", Round(death.time)},
            {"killer", death.killer},
            {"killerIsBot", death.killerIsBot},
            {"killerLevel", death.killerLevel},
            {"killerMaxHp", Round(death.killerMaxHp, 0.01)},
            {"killerDamage", Round(death.killerDamage, 0.01)},
            {"killerSpells", death.killerSpells},
            {"bleeding", death.bleeding}};
}

}  // namespace

std::string BattleRecord::ToJsonLine() const {
    Json line;
    line["seed"] = seed;
    line["mode"] = mode;
    line["accountLevel"] = accountLevel;
    line["policy"] = policy;
    line["fighters"] = fighters;
    line["duration"] = Round(duration);
    line["end"] = end;
    line["kills"] = kills;
    line["deaths"] = deaths;
    line["level"] = level;
    Json times = Json::array();
    for (float t : levelTimes) times.push_back(Round(t));
    line["levelTimes"] = times;
    Json taken = Json::array();
    for (const Pick& pick : picks) {
        // The library makes an object of a braced list whose elements are all pairs starting with
        // a string.
        taken.push_back(
            {{"level", pick.level}, {"kind", pick.kind}, {"name", pick.name}, {"offered", pick.offered}});
    }
    line["picks"] = taken;
    line["coins"] = coins;
    line["exp"] = exp;
    line["doubled"] = doubled;
    line["finalDeath"] = finalDeath ? DeathJson(*finalDeath) : Json(nullptr);
    // Both branches are made Json because a conditional expression needs one common type.
    line["firstDeath"] = firstDeath ? Json(Round(*firstDeath)) : Json(nullptr);
    line["player"] = PowerJson(player);
    line["bots"] = PowerJson(bots);
    line["botSpells"] = Round(botSpells, 0.01);
    line["botCount"] = botCount;
    line["ticks"] = ticks;
    line["wallSeconds"] = Round(wallSeconds, 1e-4);
    line["logErrors"] = logErrors;
    line["firstError"] = firstError;
    line["hash"] = hash;
    // An indent of -1 keeps everything on one line, and line breaks inside strings are escaped.
    // Text that is not valid UTF-8, in a name or an error message, gets replacement characters
    // instead of making dump throw.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace qm
