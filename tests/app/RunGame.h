#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#ifndef QM_GAME_EXECUTABLE
#error "QM_GAME_EXECUTABLE must name the game's executable"
#endif

namespace qm::test {

/// Runs the real game executable with `arguments` (already quoted as a shell
/// would need them) and gives its exit code, or -1 when it did not exit
/// normally. Its output is kept aside and printed when the run fails, so a
/// failed end-to-end case says why. A run that LeakSanitizer itself could not
/// finish (its stop-the-world tracer fails now and then on a loaded machine,
/// after the game has ended well) is run once more: that is the tool's fault,
/// not the game's.
inline int RunGame(const std::string& arguments) {
    char path[] = "/tmp/qm_game_output_XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd >= 0) ::close(fd);
    const std::string output = fd >= 0 ? std::string(path) : std::string("/dev/null");
    const std::string command =
        std::string("'") + QM_GAME_EXECUTABLE + "' " + arguments + " >'" + output + "' 2>&1";
    int code = -1;
    std::string said;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int status = std::system(command.c_str());
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        said = text.str();
        if (code == 0 || said.find("LeakSanitizer has encountered a fatal error") == std::string::npos) break;
    }
    if (fd >= 0) std::remove(path);
    if (code != 0 && code != 2 && code != 3) {
        // 2 and 3 are the game's own refusals, which tests ask for on purpose.
        const std::size_t keep = 4000;
        std::cerr << "the game exited with " << code << "; the end of what it said:\n"
                  << (said.size() > keep ? said.substr(said.size() - keep) : said) << "\n";
    }
    return code;
}

}  // namespace qm::test
