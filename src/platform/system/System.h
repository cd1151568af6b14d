#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// What the game asks of the operating system: the player's language, a web
/// page in the browser, and leaving.
class System {
public:
    /// The language the desktop is set to, as a lowercase code ("ru", "en",
    /// "uk"). The first non-empty of LANGUAGE (its first entry: it is a
    /// colon-separated list), LC_ALL, LC_MESSAGES and LANG is used; the code is
    /// the part before any "_", "." or "@" ("ru_RU.UTF-8" is "ru"). "C",
    /// "POSIX", nothing at all or a value that is no language give "en".
    static std::string DeviceLanguage();
    /// The language code read from one locale value, by the rules above.
    static std::string LanguageOf(std::string_view localeValue);
    /// Whether the game shows Russian to speakers of `languageCode`: Russian,
    /// Ukrainian and Belarusian; everyone else gets English.
    static bool PrefersRussian(std::string_view languageCode);

    /// Opens an http:// or https:// address in the desktop's browser, without
    /// waiting for it: through the launcher the window back-end installed
    /// (SDL's), else by starting xdg-open itself. Other schemes, and addresses
    /// with spaces or control characters, are logged and refused. True when
    /// the launcher took it; whether a browser then appears is up to the desktop.
    static bool OpenURL(std::string_view url);
    /// The command OpenURL runs without a launcher, the address as one
    /// argument, never passed through a shell; nothing if the address would be refused.
    static std::optional<std::vector<std::string>> BrowserCommand(std::string_view url);
    /// Opens a page kept on this machine (an existing .html or .htm file, by
    /// absolute path) in the browser, as OpenURL does with its file:// address.
    /// Anything else is logged and refused: no other kind of file is handed to
    /// the desktop, which might run it.
    static bool OpenLocalPage(const std::filesystem::path& page);
    /// The file:// address OpenLocalPage opens (the path percent-encoded), or
    /// nothing for a path it refuses.
    static std::optional<std::string> LocalPageAddress(const std::filesystem::path& page);
    /// Sets how checked addresses are launched (true when launched); an empty
    /// function goes back to starting xdg-open.
    static void SetUrlLauncher(std::function<bool(const std::string& address)> launcher);

    /// Asks the game to stop: calls the handler the app installed (it ends the
    /// main loop after the current frame). Without a handler it logs and does nothing.
    static void Quit();
    /// An empty function removes the handler.
    static void SetQuitHandler(std::function<void()> handler);

private:
    /// Hands a checked address to the launcher, or to xdg-open.
    static bool Launch(const std::string& address);
};

}  // namespace qm
