/*
 * Reads a text file into a list of commands and plays them frame by frame as SDL events. Load
 * checks the lines beforehand, so that Run can look up verbs and key names without checking again.
 * On each frame OnFrame first sends the releases left by the last press, then counts down a wait,
 * and only then hands the current command to Run, whose false result means "try again next frame".
 * A failed command is logged and sets a flag, but the script goes on with the next one.
 */
#include "app/InputScript.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"

namespace qm {
namespace {

// Counted in frames, not in time: 600 frames are ten seconds at 60 frames a second.
constexpr int kMaxUntilFrames = 600;
// A window that comes with the course of a battle (its end) may take minutes.
constexpr int kMaxUntilShownFrames = 60 * 60 * 10;

// Built on the first call and shared by Load, which checks names against it, and Run, which looks
// them up. Names are case-sensitive: "A" is a key, "a" is not.
const std::map<std::string, SDL_Scancode>& KeyNames() {
    static const std::map<std::string, SDL_Scancode> names = [] {
        std::map<std::string, SDL_Scancode> keys = {{"Return", SDL_SCANCODE_RETURN},
                                                    {"Escape", SDL_SCANCODE_ESCAPE},
                                                    {"Tab", SDL_SCANCODE_TAB},
                                                    {"Up", SDL_SCANCODE_UP},
                                                    {"Down", SDL_SCANCODE_DOWN},
                                                    {"Left", SDL_SCANCODE_LEFT},
                                                    {"Right", SDL_SCANCODE_RIGHT},
                                                    {"Space", SDL_SCANCODE_SPACE},
                                                    {"Backspace", SDL_SCANCODE_BACKSPACE}};
        // Relies on SDL numbering the letters in a row: 'C' becomes SDL_SCANCODE_A + 2.
        for (char c = 'A'; c <= 'Z'; ++c)
            keys[std::string(1, c)] = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A'));
        // Zero is set apart because SDL numbers it after 9, not before 1.
        keys["0"] = SDL_SCANCODE_0;
        for (char c = '1'; c <= '9'; ++c)
            keys[std::string(1, c)] = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
        for (int f = 1; f <= 12; ++f)
            keys["F" + std::to_string(f)] = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (f - 1));
        return keys;
    }();
    return names;
}

// The shown object at a name or "Parent/Child" path, as the interface finds it.
GameObject* FindShown(const std::string& path) {
    // Only the first slash splits the path: "A/B/C" looks up A, then asks its transform for "B/C".
    // Without a slash, substr takes the whole text and the first object is the answer.
    const std::size_t slash = path.find('/');
    GameObject* first = FindGameObject(path.substr(0, slash));
    if (!first || slash == std::string::npos) return first;
    Transform* found = first->transform().Find(path.substr(slash + 1));
    GameObject* object = found ? &found->gameObject() : nullptr;
    // The child is reached through its parent's transform, so whether it is active is checked
    // here.
    return object && object->activeInHierarchy() ? object : nullptr;
}

void PushKey(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&event);
}

void PushButton(Window& window, int x, int y, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window.id();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the input script '" + path + "'";
        return std::nullopt;
    }
    InputScript script;
    std::string text;
    // The number also advances over blank and comment lines, so messages give the line as an
    // editor shows it.
    for (int number = 1; std::getline(in, text); ++number) {
        // Cuts at the first "#" wherever it stands, so typed or expected text cannot contain one.
        if (const std::size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        // Dropping "\r" lets files with Windows line endings work.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.pop_back();
        const std::size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        text = text.substr(start);
        Command command;
        command.line = number;
        const std::size_t space = text.find(' ');
        command.verb = text.substr(0, space);
        command.argument = space == std::string::npos ? "" : text.substr(space + 1);
        // The label's name ends at the first space: "expect-text Title Game over" gives the
        // argument "Title" and the second text "Game over". With no text given, the label has to
        // be empty. The second part is taken before the argument is shortened, since both come
        // from the same string.
        if (command.verb == "expect-text") {
            const std::size_t gap = command.argument.find(' ');
            command.second = gap == std::string::npos ? "" : command.argument.substr(gap + 1);
            command.argument = command.argument.substr(0, gap);
        }
        const bool known = command.verb == "wait" || command.verb == "click" || command.verb == "key" ||
                           command.verb == "type" || command.verb == "until-scene" ||
                           command.verb == "until-shown" || command.verb == "expect-text" ||
                           command.verb == "quit";
        const bool wellFormed = command.verb == "quit" || !command.argument.empty();
        // Run depends on these checks: a listed key name keeps at() from throwing, and typed text
        // must leave room for the terminating null in SDL's fixed buffer. A wait takes digits
        // only, so no sign.
        if (!known || !wellFormed || (command.verb == "key" && !KeyNames().count(command.argument)) ||
            (command.verb == "type" && command.argument.size() >= sizeof(SDL_TextInputEvent::text)) ||
            (command.verb == "wait" &&
             command.argument.find_first_not_of("0123456789") != std::string::npos)) {
            error = path + ":" + std::to_string(number) + ": not a command: \"" + text + "\"";
            return std::nullopt;
        }
        script.commands_.push_back(std::move(command));
    }
    return script;
}

void InputScript::Fail(const Command& command, const std::string& why) {
    Log::Error("Input script line " + std::to_string(command.line) + " (" + command.verb + " " +
               command.argument + "): " + why);
    failed_ = true;
}

void InputScript::OnFrame(Window& window) {
    // Comes before the wait check because a press sets waiting_ to 1; the other way round, the
    // release would come a frame late.
    for (int code : release_) {
        if (code < 0) {
            PushButton(window, releaseX_, releaseY_, false);
        } else {
            PushKey(static_cast<SDL_Scancode>(code), false);
        }
    }
    release_.clear();
    if (waiting_ > 0) {
        --waiting_;
        return;
    }
    // A command that waits comes back each frame until it is done.
    while (next_ < commands_.size()) {
        const Command& command = commands_[next_];
        if (!Run(window, command)) return;
        ++next_;
        if (command.verb != "expect-text") return;  // one action a frame; a check costs none
    }
    // Reached once the commands are used up, so a final click or key still gets its release first.
    // An empty script quits on its first frame.
    if (Engine* engine = Engine::Current()) engine->Quit();
}

bool InputScript::Run(Window& window, const Command& command) {
    if (command.verb == "wait") {
        // This frame counts as the first: "wait 3" stores 2, the next two frames only count down,
        // and the following command runs on the fourth.
        waiting_ = std::stoi(command.argument) - 1;
    } else if (command.verb == "click") {
        GameObject* object = FindShown(command.argument);
        const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
        if (!rect) {
            // Returning true after a failure moves the script on; false would repeat the command
            // on the next frame.
            Fail(command, "no shown interface object of that name");
            return true;
        }
        const Rect area = rect->screenRect();
        // The interface counts pixels from the bottom; the window, points from the top.
        const float sx =
            static_cast<float>(window.drawableWidth()) / static_cast<float>(window.widthPoints());
        const float sy =
            static_cast<float>(window.drawableHeight()) / static_cast<float>(window.heightPoints());
        // Takes the centre, flips it and scales it to points. With 2560 × 1440 pixels for 1280 ×
        // 720 points, an area at (200, 100) of 100 × 40 gives x = 250 / 2 = 125 and y = (1440 -
        // 100 - 20) / 2 = 660. The point is kept so that the release lands where the press did,
        // even if the object has moved.
        releaseX_ = static_cast<int>((area.x + area.width * 0.5f) / sx);
        releaseY_ = static_cast<int>(
            (static_cast<float>(window.drawableHeight()) - area.y - area.height * 0.5f) / sy);
        // The motion is queued before the press, so the pointer is already over the object when
        // the button goes down.
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = window.id();
        motion.motion.x = releaseX_;
        motion.motion.y = releaseY_;
        SDL_PushEvent(&motion);
        PushButton(window, releaseX_, releaseY_, true);
        release_.push_back(-1);
        waiting_ = 1;  // the release frame: what the click does is seen by the next command
    } else if (command.verb == "key") {
        const SDL_Scancode code = KeyNames().at(command.argument);
        PushKey(code, true);
        release_.push_back(code);
        waiting_ = 1;
    } else if (command.verb == "type") {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window.id();
        // The event was zeroed and the last byte is left alone, so the text stays null-terminated.
        std::strncpy(event.text.text, command.argument.c_str(), sizeof(event.text.text) - 1);
        SDL_PushEvent(&event);
    } else if (command.verb == "until-scene") {
        const Scene* scene = SceneManager::GetActiveScene();
        if (!scene || scene->name() != command.argument) {
            // The first 600 misses wait another frame and the next one gives up. The counter is
            // shared with until-shown, so each way out resets it for the next wait.
            if (++untilFrames_ > kMaxUntilFrames) {
                untilFrames_ = 0;
                Fail(command, "the scene did not come");
                return true;
            }
            return false;
        }
        untilFrames_ = 0;
    } else if (command.verb == "until-shown") {
        if (!FindShown(command.argument)) {
            if (++untilFrames_ > kMaxUntilShownFrames) {
                untilFrames_ = 0;
                Fail(command, "it was not shown");
                return true;
            }
            return false;
        }
        untilFrames_ = 0;
    } else if (command.verb == "expect-text") {
        const GameObject* object = FindShown(command.argument);
        const Text* label = object ? object->GetComponent<Text>() : nullptr;
        if (!label) {
            Fail(command, "no shown label of that name");
        } else if (label->text() != command.second) {
            Fail(command, "it reads \"" + label->text() + "\"");
        }
    } else if (command.verb == "quit") {
        // A command is running, so the list is not empty and the subtraction cannot wrap.
        // OnFrame's increment then brings next_ to the end, which skips whatever follows and makes
        // done() true.
        next_ = commands_.size() - 1;  // the loop steps past it
        if (Engine* engine = Engine::Current()) engine->Quit();
    }
    return true;
}

}  // namespace qm
