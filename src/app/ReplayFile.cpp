/*
 * Turns a recording into text and back. Both directions share one layout: the magic line, "key
 * value" lines that depend on the kind, an "input" line, then the tape in its own format. Reading
 * first gathers the header into a map, so the order of the keys does not matter, then checks the
 * values one after another and stops at the first unusable one. A key added to the writer needs
 * its counterpart in the reader, in the branch of the same kind.
 */
#include "app/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <map>

namespace qm {
namespace {

// Succeeds when the whole text is one number that fits the type: "12" passes, while "12x", " 12",
// an empty text and an overflowing value fail.
template <class Number>
bool Parse(const std::string& text, Number& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Writes the shortest digits that read back as exactly the same float, whatever the locale, so a
// replay gets the very value that was recorded; 32 characters are ample for that form.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string ReplayFile::Write() const {
    std::string out = std::string(kMagic) + "\n";
    auto line = [&](const char* key, const std::string& value) {
        out += std::string(key) + " " + value + "\n";
    };
    line("kind", kind);
    line("seed", std::to_string(seed));
    if (kind == "battle") {
        line("mode", battle.royale ? "royale" : "deadly");
        line("account-level", std::to_string(battle.accountLevel));
        line("policy", std::string(battle.policy.name()));
        line("max-minutes", FloatText(battle.maxMinutes));
        line("fighters", std::to_string(battle.fighters));
        line("ads", battle.ads ? "on" : "off");
        line("fights", battle.fights ? "yes" : "no");
    } else {
        line("scene", EscapeTapeText(scene));
        line("mode", royale ? "royale" : "deadly");
        line("ads", ads ? "on" : "off");
        line("prefs", EscapeTapeText(prefsText));
    }
    line("screen", std::to_string(width) + "x" + std::to_string(height));
    line("save", EscapeTapeText(saveText));
    line("hash", hash);
    out += "input\n";
    out += tape.Write();
    return out;
}

std::optional<ReplayFile> ReplayFile::Read(std::string_view text, std::string& error) {
    // The newline on both sides makes this match a whole line. As the magic line must come first,
    // the match cannot lie before that line's own newline, so the length computed for the header
    // below cannot go negative.
    const std::size_t input = text.find("\ninput\n");
    if (text.substr(0, kMagic.size() + 1) != std::string(kMagic) + "\n" || input == std::string_view::npos) {
        error = "not a recording of this game (it starts with '" + std::string(kMagic) +
                "' and has an 'input' line)";
        return std::nullopt;
    }
    std::map<std::string, std::string> fields;
    // Keeps the newline that ends the last header line. With no header lines at all the length is
    // 0 and the loop is skipped.
    std::string_view head = text.substr(kMagic.size() + 1, input - kMagic.size());
    while (!head.empty()) {
        const std::size_t end = head.find('\n');
        const std::string_view row = head.substr(0, end);
        head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
        if (row.empty()) continue;
        const std::size_t space = row.find(' ');
        // Splits at the first space, so a value may hold further spaces. A row without a space
        // becomes a key with an empty value, a repeated key keeps its last value, and unknown keys
        // are ignored.
        fields[std::string(row.substr(0, space))] =
            space == std::string_view::npos ? "" : std::string(row.substr(space + 1));
    }
    ReplayFile file;
    // Looking up an absent key in the map yields "", which the number and word checks refuse, so
    // one message covers both a missing and a malformed line.
    auto bad = [&](const std::string& key) {
        error = "the recording's '" + key + "' line is missing or unusable";
        return std::nullopt;
    };
    file.kind = fields["kind"];
    if (file.kind != "battle" && file.kind != "run") return bad("kind");
    if (!Parse(fields["seed"], file.seed)) return bad("seed");
    const std::string mode = fields["mode"];
    if (mode != "deadly" && mode != "royale") return bad("mode");
    const std::string ads = fields["ads"];
    if (ads != "on" && ads != "off") return bad("ads");
    const std::string screen = fields["screen"];
    const std::size_t x = screen.find('x');
    // "1280x720" splits at index 4 into 1280 and 720; both sides must lie within 16 to 16384.
    if (x == std::string::npos || !Parse(screen.substr(0, x), file.width) ||
        !Parse(screen.substr(x + 1), file.height) || file.width < 16 || file.height < 16 ||
        file.width > 16384 || file.height > 16384)
        return bad("screen");
    std::optional<std::string> save = UnescapeTapeText(fields["save"]);
    if (!save) return bad("save");
    file.saveText = std::move(*save);
    file.hash = fields["hash"];
    if (file.kind == "battle") {
        BattleSetup& b = file.battle;
        b.seed = file.seed;
        b.royale = mode == "royale";
        b.ads = ads == "on";
        // Anything but "no" counts as yes, a missing line included, unlike the strict words for
        // mode and ads.
        b.fights = fields["fights"] != "no";
        std::optional<LevelUpPolicy> policy = LevelUpPolicy::Parse(fields["policy"]);
        if (!policy) return bad("policy");
        b.policy = *policy;
        if (!Parse(fields["account-level"], b.accountLevel) || b.accountLevel < 1)
            return bad("account-level");
        // The number parser also accepts "inf" and "nan", hence the separate check for a finite
        // value.
        if (!Parse(fields["max-minutes"], b.maxMinutes) || !std::isfinite(b.maxMinutes) ||
            b.maxMinutes <= 0.0f)
            return bad("max-minutes");
        if (!Parse(fields["fighters"], b.fighters) || b.fighters < 0) return bad("fighters");
    } else {
        std::optional<std::string> scene = UnescapeTapeText(fields["scene"]);
        std::optional<std::string> prefs = UnescapeTapeText(fields["prefs"]);
        if (!scene) return bad("scene");
        if (!prefs) return bad("prefs");
        file.scene = std::move(*scene);
        file.prefsText = std::move(*prefs);
        file.royale = mode == "royale";
        file.ads = ads == "on";
    }
    // The marker is 7 characters long, newlines included, so the tape starts right after it. The
    // tape's reader sets `error` itself.
    std::optional<InputTape> tape = InputTape::Read(text.substr(input + 7), error);
    if (!tape) return std::nullopt;
    file.tape = std::move(*tape);
    return file;
}

}  // namespace qm
