/*
 * Keeps recent log lines in one process-wide state and echoes them to stderr. Info, Warning and
 * Error all go through Write, which stores first and then applies the echo settings, so silencing
 * the echo loses nothing from Entries or Count.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace qm {
namespace {

struct LogState {
    std::deque<LogEntry> entries;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
};

// Built on first use, so code running during static initialisation can already log.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (state.entries.size() >= kMaxEntries) state.entries.pop_front();
    state.entries.push_back({level, std::string(message)});
    if (state.echo && level >= state.echoLevel) {
        // A string_view need not end in a null, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
}

const std::deque<LogEntry>& Log::Entries() { return State().entries; }

int Log::Count(std::string_view text) {
    int count = 0;
    for (const LogEntry& entry : State().entries) {
        // A line counts once however often it holds the text, and an empty text matches every
        // line.
        if (entry.message.find(text) != std::string::npos) ++count;
    }
    return count;
}

void Log::Clear() { State().entries.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetEchoLevel(LogLevel level) { State().echoLevel = level; }

}  // namespace qm
