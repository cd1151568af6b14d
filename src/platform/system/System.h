#pragma once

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

    /// Opens an http:// or https:// address in the desktop's browser through
    /// xdg-open, without waiting for it. Other schemes, and addresses with
    /// spaces or control characters, are logged and refused. True when
    /// xdg-open was started; whether a browser then appears is up to the desktop.
    static bool OpenURL(std::string_view url);
    /// The command OpenURL runs, the address as one argument, never passed
    /// through a shell; nothing if the address would be refused.
    static std::optional<std::vector<std::string>> BrowserCommand(std::string_view url);

    /// Asks the game to stop: calls the handler the app installed (it ends the
    /// main loop after the current frame). Without a handler it logs and does nothing.
    static void Quit();
    /// An empty function removes the handler.
    static void SetQuitHandler(std::function<void()> handler);
};

}  // namespace qm
