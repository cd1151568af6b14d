#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#ifndef QM_GAME_EXECUTABLE
#error "QM_GAME_EXECUTABLE must name the game's executable"
#endif

namespace qm::test {

/// Runs the real game executable with `arguments` (already quoted as a shell
/// would need them), its output thrown away; the exit code, or -1 when it
/// did not exit normally.
inline int RunGame(const std::string& arguments) {
    const std::string command = std::string("'") + QM_GAME_EXECUTABLE + "' " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qm::test
