#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class GameObject;
class HouseAdService;
class Image;
class RectTransform;
class Text;

/// The words on the house ad's card, in the interface language.
struct HouseAdTexts {
    std::string title;
    std::array<std::string, 3> taglines;  ///< shown in turn; empty ones are passed over
    std::string rewardHint;               ///< under the card of a rewarded ad
    std::string testBadge;                ///< in a corner, in test mode
};

/// The full-screen overlay of a house ad, drawn by the game over everything:
/// a dimmed screen, a card about the game that slides in, a title that
/// breathes, taglines in turn, three bobbing pictures, a bar and a number
/// counting the seconds down, and a close control (Escape closes too). The
/// dimmed screen takes every press, so nothing under the ad is touched.
/// It runs on unscaled time, so a paused game does not stall it.
class HouseAdCard : public Component {
public:
    /// Reference resolution of the overlay's canvas, canvas units.
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;
    /// Above every other canvas of the game.
    static constexpr int kSortingOrder = 30000;
    /// The card's slide-in, seconds.
    static constexpr float kSlideSeconds = 0.35f;
    /// How long each tagline stays, seconds.
    static constexpr float kTaglineSeconds = 2.0f;

    /// Builds the overlay, hidden, as a child of `parent`, reporting to `service`.
    static HouseAdCard* Build(GameObject& parent, HouseAdService& service);

    /// Shows the card for `seconds`; a rewarded card carries the reward hint.
    void Play(bool rewarded, float seconds, const HouseAdTexts& texts, bool testMode);
    /// The close control: ends the card early.
    void Close();

    bool playing() const { return playing_; }
    /// Seconds the countdown still has to run.
    float timeLeft() const;
    /// The number the countdown shows: whole seconds left, rounded up.
    int countdownShown() const;

protected:
    void Update() override;
    void OnClone(const CloneMap& map) override;

private:
    void Animate();
    void Finish(bool watchedToEnd);
    void ShowTagline();

    Ref<HouseAdService> service_;
    Ref<Image> backdrop_;
    Ref<RectTransform> card_;
    Ref<RectTransform> title_;
    Ref<Text> tagline_;
    std::array<Ref<RectTransform>, 3> pictures_;
    Ref<Image> bar_;
    Ref<Text> countdown_;
    Ref<Text> hint_;
    Ref<Text> badge_;

    HouseAdTexts texts_;
    float length_ = 0.0f;
    float elapsed_ = 0.0f;
    bool playing_ = false;
};

}  // namespace qm
