/*
 * Turns command-line arguments into an Options value or an error text, and leaves printing and
 * exiting to the caller. ParseOptions handles the plain flags itself; other arguments go through
 * SplitOption, a table of setters keyed by name, and TakeOptionValue, so "--name=value" and
 * "--name value" both work. A setter returns false to refuse its value, and the message is then
 * built in one place. Arguments apply from left to right, so a repeated option keeps its last
 * value, and a bad argument ends the parse.
 */
#include "app/Options.h"

#include <charconv>
#include <functional>
#include <map>

namespace qm {
namespace {

// The whole text must be the number: "12x" is refused because ptr stops before the end, and
// from_chars takes no leading space or plus sign. A value too large for Int comes back as an
// error. Since out may already be written when "12x" is refused, the setters parse into a local
// first.
template <class Int>
bool ParseInt(const std::string& text, Int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

OptionArgument SplitOption(const std::string& arg) {
    OptionArgument option{arg, {}, false};
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The split is at the first "=": "--scene=a=b" gives the name "--scene" and the value "a=b".
    if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
        option.value = arg.substr(eq + 1);
        option.name = arg.substr(0, eq);
        option.inlineValue = true;
    }
    return option;
}

// An inline value is kept even when empty, as in "--scene=", and the setter judges it. Otherwise
// the next argument is taken as it stands, even if it starts with "--", and i moves onto it so
// that the caller's loop does not read it again as an option.
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t& i, OptionArgument& option,
                     std::string& error) {
    if (option.inlineValue) return true;
    if (i + 1 >= args.size()) {
        error = "option " + option.name + " needs a value";
        return false;
    }
    option.value = args[++i];
    return true;
}

// Written by hand apart from the parser, so a new option or a changed range or default has to be
// updated here too.
std::string UsageText() {
    return "Usage: quillmarsh [options]\n"
           "\n"
           "  --help               show this text and exit\n"
           "  --version            show the version and exit\n"
           "  --headless           run without a window, sound or input devices\n"
           "  --frames N           run N frames, then exit\n"
           "  --scene NAME         open scene NAME instead of the boot scene\n"
           "  --seed N             fix the random sequence (a run with the same seed repeats)\n"
           "  --data-dir DIR       keep the save file and preferences in DIR\n"
           "  --content-dir DIR    read the game's content from DIR\n"
           "  --battle-mode MODE   the battle scene's mode: deadly (fallen bots are replaced,\n"
           "                       the default) or royale (only the bots placed at the start)\n"
           "  --width N            window width in screen points (default 1280)\n"
           "  --height N           window height in screen points (default 720)\n"
           "  --fullscreen         start in fullscreen (F11 toggles it)\n"
           "  --ads on|off         off: no ad breaks, and the revival and double-reward\n"
           "                       offers show no video (default on)\n"
           "  --shadows MODE       the sun's shadows: map (a shadow map, true shapes), blobs\n"
           "                       (a soft disc under each fighter, the cheapest) or auto\n"
           "                       (the map, and blobs in a crowd; the default)\n"
           "  --input-script FILE  play the input written in FILE (clicks, keys, typing) through\n"
           "                       the window, with frames of fixed length; exit 3 if a step fails\n"
           "  --screenshot FILE    after the last frame write it to FILE as PNG and exit;\n"
           "                       with --frames N, frames are of fixed length for a\n"
           "                       reproducible picture (default 1 frame)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    using Setter = std::function<bool(const std::string&)>;
    // The setters hold a reference to this call's result, so the table must stay local; a static
    // one would write into a result that is gone.
    const std::map<std::string, Setter> valued = {
        {"--frames",
         [&](const std::string& v) {
             int frames = 0;
             // Zero is a valid count; only negative numbers are refused.
             if (!ParseInt(v, frames) || frames < 0) return false;
             o.frames = frames;
             return true;
         }},
        {"--scene",
         [&](const std::string& v) {
             // Stored before it is checked, but an empty value still ends the parse with an error.
             o.scene = v;
             return !v.empty();
         }},
        {"--seed",
         [&](const std::string& v) {
             std::uint64_t seed = 0;
             // The type is unsigned, so "-1" is refused rather than wrapped to a huge seed.
             if (!ParseInt(v, seed)) return false;
             o.seed = seed;
             return true;
         }},
        {"--data-dir",
         [&](const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--screenshot",
         [&](const std::string& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--input-script",
         [&](const std::string& v) {
             o.inputScript = v;
             return !v.empty();
         }},
        {"--width",
         [&](const std::string& v) {
             int size = 0;
             // Both limits are allowed: 16 and 16384 pass, 15 and 16385 do not.
             if (!ParseInt(v, size) || size < 16 || size > 16384) return false;
             o.width = size;
             return true;
         }},
        {"--height",
         [&](const std::string& v) {
             int size = 0;
             if (!ParseInt(v, size) || size < 16 || size > 16384) return false;
             o.height = size;
             return true;
         }},
        {"--ads",
         [&](const std::string& v) {
             if (v != "on" && v != "off") return false;
             o.ads = v == "on";
             return true;
         }},
        {"--shadows",
         [&](const std::string& v) {
             if (v != "auto" && v != "map" && v != "blobs") return false;
             o.shadows = v;
             return true;
         }},
        {"--content-dir",
         [&](const std::string& v) {
             o.contentDir = v;
             return !v.empty();
         }},
        {"--battle-mode",
         [&](const std::string& v) {
             if (v != "deadly" && v != "royale") return false;
             o.battleRoyale = v == "royale";
             // Records that the mode was asked for, which battleRoyale alone cannot tell when the
             // value is "deadly".
             o.battleModeGiven = true;
             return true;
         }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Flags are compared whole, before any split, so "--headless=1" matches none of them and
        // ends as an unknown option. Parsing goes on after --help, so a later bad argument still
        // sets the error.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        if (arg == "--fullscreen") {
            o.fullscreen = true;
            continue;
        }
        OptionArgument option = SplitOption(arg);
        auto it = valued.find(option.name);
        if (it == valued.end()) {
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        if (!TakeOptionValue(args, i, option, result.error)) return result;
        if (!it->second(option.value)) {
            result.error = "bad value '" + option.value + "' for " + option.name;
            return result;
        }
    }
    // Checked after the loop so that the two options clash in either order.
    if (!o.screenshot.empty() && o.headless) {
        result.error = "--screenshot draws the game and needs the window; it cannot go with --headless";
    }
    return result;
}

}  // namespace qm
