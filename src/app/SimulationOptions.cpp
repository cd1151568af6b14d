/*
 * Takes the options for simulated battles, recordings, replays and the autopilot out of the
 * command line and leaves the other arguments for the game's own parser. ParseSimulationOptions
 * looks each name up in a table of setters, which check the value and store it, and after the loop
 * it checks that the options given go together. The first problem found ends up in `error`, and
 * the caller must look at that before it uses the options.
 */
#include "app/SimulationOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "app/Options.h"

namespace qm {
namespace {

// The whole text has to be the number: "12x" stops before the end, "" has no digits, and a value
// too large for int sets `ec`. `out` may already hold a refused number, as with 5000 against a
// limit of 4096, so callers must heed the result.
bool ParseInt(const std::string& text, int& out, int low, int high) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && out >= low && out <= high;
}

// from_chars also reads "inf" and "nan" as numbers, which is why the value must be finite as well
// as in range.
bool ParseFloat(const std::string& text, float& out, float low, float high) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out) && out >= low &&
           out <= high;
}

// Built from LevelUpPolicy::kNames, so the help text and the error message for a bad policy name
// follow that list.
std::string PolicyList() {
    std::string list;
    for (std::string_view name : LevelUpPolicy::kNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

}  // namespace

std::string SimulationUsageText() {
    return "\n"
           "Battles the game plays by itself (headless, with the autopilot):\n"
           "  --simulate N         play N battles and write one JSON line per battle and a\n"
           "                       summary line to standard output (battle i has seed S+i)\n"
           "  --jobs J             battles played at once, each in its own process\n"
           "                       (default: one per processor)\n"
           "  --mode MODE          deadly (the default) or royale\n"
           "  --account-level L    the scratch profile's account level (default 1): the\n"
           "                       best pieces it unlocks, and the bots' band\n"
           "  --policy P           how the autopilot picks its level-up cards,\n"
           "                       one of " +
           PolicyList() +
           "\n"
           "                       (default random)\n"
           "  --max-minutes M      stop a battle after M minutes of game time (default 30)\n"
           "  --fighters N         fighters at the start, the player included (default:\n"
           "                       the battle's own)\n"
           "  --record FILE        keep the input (a replay); with several battles FILE is a\n"
           "                       folder of SEED.qmreplay files. Without --simulate it\n"
           "                       records the game as it is played, in the window or not\n"
           "  --replay FILE        replay a recording (in the window, or with --headless)\n"
           "                       and check that it ends where the recording ended\n"
           "  --autopilot          the autopilot plays the battle scene, in the window or\n"
           "                       not, through the input a person gives; --policy P picks\n"
           "                       its cards\n";
}

SimulationParse ParseSimulationOptions(const std::vector<std::string>& args) {
    SimulationParse result;
    SimulationOptions& o = result.options;
    // These flags note what was seen and are judged after the loop, so the options may come in
    // either order.
    bool needsSimulate = false;
    bool policyGiven = false;
    bool autopilot = false;
    using Setter = std::function<bool(const std::string&)>;
    // Each setter returns false for a value it refuses, which the loop below turns into the error
    // message. They write to the locals above by reference, so the table must not outlive this
    // call.
    const std::map<std::string, Setter> valued = {
        {"--simulate",
         [&](const std::string& v) {
             int n = 0;
             // The comma expression sets `simulate` after a successful parse, so a bad count
             // leaves it unset.
             return ParseInt(v, n, 1, 100'000'000) && (o.simulate = n, true);
         }},
        {"--jobs",
         [&](const std::string& v) {
             needsSimulate = true;
             return ParseInt(v, o.jobs, 1, 4096);
         }},
        {"--account-level",
         [&](const std::string& v) {
             needsSimulate = true;
             return ParseInt(v, o.accountLevel, 1, 1'000'000);
         }},
        {"--max-minutes",
         [&](const std::string& v) {
             needsSimulate = true;
             return ParseFloat(v, o.maxMinutes, 0.01f, 100'000.0f);
         }},
        {"--fighters",
         [&](const std::string& v) {
             needsSimulate = true;
             return ParseInt(v, o.fighters, 1, 100'000);
         }},
        {"--policy",
         [&](const std::string& v) {
             policyGiven = true;
             std::optional<LevelUpPolicy> policy = LevelUpPolicy::Parse(v);
             if (policy) o.policy = *policy;
             return policy.has_value();
         }},
        {"--mode",
         [&](const std::string& v) {
             needsSimulate = true;
             if (v != "deadly" && v != "royale") return false;
             o.royale = v == "royale";
             return true;
         }},
        {"--record",
         [&](const std::string& v) {
             o.record = v;
             // An empty name is refused because "" in this field stands for no recording.
             return !v.empty();
         }},
        {"--replay",
         [&](const std::string& v) {
             o.replay = v;
             return !v.empty();
         }},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        OptionArgument option = SplitOption(args[i]);
        // Takes no value. Written as --autopilot=something it matches neither this test nor the
        // table, and so passes on to the game's own parser.
        if (option.name == "--autopilot" && !option.inlineValue) {
            autopilot = true;
            continue;
        }
        auto it = valued.find(option.name);
        if (it == valued.end()) {
            // Kept as typed and in order, not as the split name, so that the next parser sees the
            // argument unchanged.
            result.rest.push_back(args[i]);
            continue;
        }
        if (!TakeOptionValue(args, i, option, result.error)) return result;
        if (!it->second(option.value)) {
            result.error = "bad value '" + option.value + "' for " + option.name +
                           (option.name == "--policy" ? " (the policies: " + PolicyList() + ")" : "");
            return result;
        }
    }
    // Copied once all arguments are read, so a --policy that follows --autopilot on the command
    // line still counts.
    if (autopilot) o.autopilot = o.policy;
    // --policy is satisfied by either --simulate or --autopilot, the others by --simulate alone:
    // "--autopilot --policy random" passes, while "--autopilot --jobs 4" is refused. As the checks
    // form one chain, the first that applies gives the message.
    if ((needsSimulate || (policyGiven && !autopilot)) && !o.simulate) {
        result.error =
            "--jobs, --mode, --account-level, --max-minutes and --fighters go with --simulate N, --policy "
            "with --simulate N or --autopilot (a battle played by hand takes --battle-mode)";
    } else if (!o.replay.empty() && (o.simulate || !o.record.empty() || o.autopilot)) {
        result.error =
            "--replay plays a recording as it was; it takes no --simulate, --record or --autopilot";
    } else if (o.simulate && o.autopilot) {
        result.error = "--simulate always plays with the autopilot; pick its cards with --policy";
    }
    return result;
}

}  // namespace qm
