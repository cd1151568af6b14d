#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {

/// What the command line asked of the game.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<int> frames;          ///< frames to run before exiting; unset: until quit
    std::string scene;                  ///< scene to open; empty: the boot scene
    std::optional<std::uint64_t> seed;  ///< fixes the random sequence
    std::string dataDir;                ///< persistent data directory override
    std::string contentDir;             ///< content root override
    float frameSeconds = 1.0f / 60.0f;  ///< headless frame time
    std::string screenshot;             ///< PNG written after the last frame; empty: none
    std::string inputScript;            ///< input played from this file (InputScript); empty: none
    int width = 1280;                   ///< window width, screen points (headless: the screen's pixels)
    int height = 720;                   ///< window height, screen points
    bool fullscreen = false;
    bool ads = true;               ///< false: the advertising service reports ads unsupported
    bool battleRoyale = false;     ///< the battle scene without reinforcements (--battle-mode royale)
    bool battleModeGiven = false;  ///< --battle-mode was given: it overrides the menu's choice
    std::string shadows = "auto";  ///< the sun's shadows: "auto", "map" or "blobs" (--shadows)
};

struct ParseResult {
    Options options;
    std::string error;  ///< empty when the command line was understood
};

/// Parses argv (without the program name). Options take their value as the
/// next argument or after '=' ("--frames 10", "--frames=10").
ParseResult ParseOptions(const std::vector<std::string>& args);

/// The --help text.
std::string UsageText();

/// One argument read as an option: "--name=value" carries its value,
/// "--name" takes it from the next argument.
struct OptionArgument {
    std::string name;
    std::string value;
    bool inlineValue = false;
};
/// Splits an argument that starts with "--" at its first '='.
OptionArgument SplitOption(const std::string& arg);
/// Gives `option` its value from the argument after `i` (and steps past it)
/// unless it carried one; false, with `error` said, when there is none.
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t& i, OptionArgument& option,
                     std::string& error);

}  // namespace qm
