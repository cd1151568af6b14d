#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace qm {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

/// The engine's error log. Every line is kept in memory (the most recent
/// kMaxEntries) so tests and the game can read what was reported, and echoed
/// to stderr unless echo is turned off.
class Log {
public:
    static constexpr std::size_t kMaxEntries = 4096;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static const std::deque<LogEntry>& Entries();
    /// Number of kept lines that contain `text`.
    static int Count(std::string_view text);
    static bool Contains(std::string_view text) { return Count(text) > 0; }
    static void Clear();

    /// Whether lines are also written to stderr (on by default; tests turn it off).
    static void SetEcho(bool echo);
    /// Lowest level echoed to stderr.
    static void SetEchoLevel(LogLevel level);
};

}  // namespace qm
