#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace qm {

/// The exit window's controls, on the overlay (which stays active): Escape
/// opens the window during a battle and closes it again; leaving ends the
/// battle, so the player sees the end-of-battle window with what was earned
/// and leaves from there; staying closes the window. Nothing pauses: the
/// battle goes on behind the question.
class ExitBattleControl : public Component {
public:
    /// True while something drawn over the battle (an ad) takes Escape for
    /// itself, including in the frame it closed on that key. The scene sets it.
    std::function<bool()> escapeTaken;

    /// The leave control: closes the window and ends the battle
    /// (FighterRegistry::EndBattle). Nothing while the window is closed.
    void LeaveBattle();
    /// The stay control: closes the window.
    void StayInBattle();

protected:
    /// Escape toggles the exit window; once the battle is over (the end
    /// window is shown) it does nothing.
    void Update() override;
};

}  // namespace qm
