#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qm {

class Window;

/// Plays a player's input from a file through the window's own event queue
/// (SDL), so every press goes the way a real one goes: the event pump, the
/// input state, the interface's event system. For end-to-end runs of the
/// game (--input-script). One command per line, run one after another, each
/// taking one frame unless it says otherwise (a click or a key takes two: the
/// press, then the release, so the next command sees what it did); "#"
/// starts a comment:
///
///     wait N              N frames pass
///     click NAME          the left button goes down over the centre of the shown
///                         interface object NAME (a name or "Parent/Child" path),
///                         and up on the next frame
///     key NAME            a key (Return, Escape, Tab, Up, Down, Left, Right, Space, A..Z, 0..9,
///                         F1..F12)
///                         goes down, and up on the next frame
///     type TEXT           TEXT is typed (the rest of the line, UTF-8, at most 31 bytes)
///     until-scene NAME    frames pass until the active scene is NAME (at most 600)
///     until-shown NAME    frames pass until the interface object NAME is shown
///                         (at most ten minutes of frames)
///     expect-text NAME T  the label NAME reads T (the rest of the line)
///     quit                the game ends
///
/// A command that cannot be carried out (no such object, a wait that runs
/// out, a text that differs) is logged and makes the run a failure.
class InputScript {
public:
    /// The script read from `path`; nothing (with `error` set) when it cannot
    /// be read or a line is not a command.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    /// Runs the script's next part; call once per frame before the window's
    /// events are read. Asks the engine to quit when the script is done.
    void OnFrame(Window& window);
    bool failed() const { return failed_; }
    bool done() const { return next_ >= commands_.size(); }

private:
    struct Command {
        std::string verb;
        std::string argument;  // the rest of the line
        std::string second;    // expect-text's text
        int line = 0;
    };
    void Fail(const Command& command, const std::string& why);
    bool Run(Window& window, const Command& command);

    std::vector<Command> commands_;
    std::size_t next_ = 0;
    int waiting_ = 0;           // frames left of a wait
    int untilFrames_ = 0;       // frames an until-scene or until-shown has waited
    std::vector<int> release_;  // what goes up next frame: a key scancode, or -1 for the mouse button
    int releaseX_ = 0, releaseY_ = 0;
    bool failed_ = false;
};

}  // namespace qm
