#pragma once

#include <string_view>

namespace qm {

/// The game's four scenes and what crosses from one to the next besides the
/// profile: the scene the loader is to open, and the battle experience not
/// yet credited to the account. Both live in the preference store.
struct SceneFlow {
    static constexpr std::string_view kStartingScene = "starting_scene";  ///< the main menu
    static constexpr std::string_view kLoadScene = "load_scene";          ///< the loader
    static constexpr std::string_view kBattleScene = "battle_scene";

    static constexpr const char* kLoadSceneNameKey = "LoadSceneName";  ///< text: the loader's target
    static constexpr const char* kPlayerExpKey = "PlayerExp";  ///< int: experience waiting for the menu

    /// Writes `target` under "LoadSceneName" and loads the loader at the end
    /// of this frame; the loader then builds `target`.
    static void LoadThroughLoader(std::string_view target);
    /// The scene the loader opens for `requested` (the key's value): the
    /// requested one when it is registered; the menu for anything else (an
    /// empty or unknown name), logged, so a loader is never left with nowhere to go.
    static std::string_view LoaderTarget(std::string_view requested);
};

}  // namespace qm
