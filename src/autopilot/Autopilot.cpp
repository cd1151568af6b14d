#include "autopilot/Autopilot.h"

#include <array>

#include "platform/core/Time.h"

namespace qm {
namespace {

constexpr std::array<KeyCode, 3> kSpellKeys{KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
constexpr KeyCode kAttackKey = KeyCode::J;

// SplitMix64: a stream of its own from the seed, so picking a card never
// moves the game's Random.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void Autopilot::OnDisable() { controls_.LetGo(); }

std::uint32_t Autopilot::Draw() {
    if (!drawSeeded_) {
        drawState_ = seed;
        drawSeeded_ = true;
    }
    return static_cast<std::uint32_t>(SplitMix(drawState_) >> 32);
}

void Autopilot::Update() {
    // Keys and clicks last one frame: what was pressed in the last frame is let go first.
    controls_.Release();
    if (++frames_ < kFramesPerLook) return;
    frames_ = 0;
    view_.fighterLayers = fighterLayers;
    if (!view_.Look()) return;
    tactics_.roams = roams;
    tactics_.leaveWhenAloneFor = leaveWhenAloneFor;
    Play(static_cast<double>(Time::time()));
}

void Autopilot::Play(double now) {
    const SeenWindows& windows = view_.windows();
    if (windows.endShown) {
        controls_.Stick({});
        AnswerEnd(now);
        return;
    }
    if (windows.exitShown) {
        const SeenControl& press = leaving_ ? windows.leave : windows.stay;
        if (press.Reachable()) controls_.Click(press.point);
        return;
    }
    if (windows.revivalShown) {
        controls_.Stick({});
        AnswerRevival(now);
        return;
    }
    if (view_.choice().open) Choose();
    if (!fights) {
        controls_.Stick({});
        return;
    }
    const Intent intent = tactics_.Decide(view_, now);
    controls_.Stick(intent.stick);
    if (intent.strike) controls_.Tap(kAttackKey);
    if (intent.spell >= 0) controls_.Tap(kSpellKeys[static_cast<std::size_t>(intent.spell)]);
    if (intent.leave && !leaving_) {
        leaving_ = true;
        controls_.Tap(KeyCode::Escape);
    }
}

void Autopilot::Choose() {
    const SeenChoice& choice = view_.choice();
    if (choice.names.empty()) return;
    std::vector<std::string> known;
    for (const SeenSpell& spell : view_.spells()) {
        if (spell.type) known.emplace_back(Spells::Name(*spell.type));
    }
    const int pick = policy.Choose(choice.names, known, Draw());
    const SeenControl& card = choice.cards[static_cast<std::size_t>(pick)];
    if (!card.shown) return;
    controls_.Click(card.point);
    picks_.push_back(choice.names[static_cast<std::size_t>(pick)]);
    offers_.push_back(choice.names);
}

// Revive once a battle; if pressing it brought no video over the window
// (no ad to watch), the offer is declined and the battle ends.
void Autopilot::AnswerRevival(double now) {
    const SeenWindows& windows = view_.windows();
    if (!reviveTried_) {
        if (!windows.revive.Reachable()) return;
        controls_.Click(windows.revive.point);
        reviveTried_ = true;
        revivePressedAt_ = now;
        return;
    }
    if (now - revivePressedAt_ >= kNothingHappened && windows.decline.Reachable()) {
        controls_.Click(windows.decline.point);
    }
}

// The doubled reward when a video can be watched for it, then the menu.
void Autopilot::AnswerEnd(double now) {
    const SeenWindows& windows = view_.windows();
    if (leftBattle_) return;
    if (windows.doubleReward.shown && !doubleTried_) {
        if (!windows.doubleReward.Reachable()) return;
        controls_.Click(windows.doubleReward.point);
        doubleTried_ = true;
        doublePressedAt_ = now;
        return;
    }
    const bool videoOver = !windows.doubleReward.shown || now - doublePressedAt_ >= kNothingHappened;
    if (videoOver && windows.toMenu.Reachable()) {
        controls_.Click(windows.toMenu.point);
        leftBattle_ = true;
    }
}

}  // namespace qm
