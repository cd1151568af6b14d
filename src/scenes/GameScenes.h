#pragma once

#include <string>

namespace qm {

/// The scene the application starts in.
inline constexpr const char* kBootScene = "boot";

/// Registers every scene of the game and its sandboxes by name.
void RegisterGameScenes();

/// Points storage and resources at the directories given on the command line
/// (empty: the defaults).
void ApplyStartupOptions(const std::string& dataDir, const std::string& contentDir);

}  // namespace qm
