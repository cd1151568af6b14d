/*
 * Builds a full-screen overlay from UI objects and runs it against a clock. Build makes the whole
 * hierarchy hidden, Play stores the texts and length, restarts the clock and shows it, and Update
 * moves the clock on. Animate works out the movement, colours and numbers from that clock alone,
 * so a second Play needs no other reset. Escape, the close control and the end of the countdown
 * all go through Finish, which hides the overlay and tells the service whether the countdown ran
 * out.
 */
#include "ads/HouseAdCard.h"

#include <algorithm>
#include <cmath>

#include "ads/HouseAdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"

namespace qm {
namespace {

constexpr Vector2 kCardSize{720.0f, 420.0f};
constexpr float kSlideFrom = -600.0f;  // canvas units below the centre
constexpr float kBackdropAlpha = 0.86f;
constexpr float kBreathHz = 0.8f;
constexpr float kBreathScale = 0.04f;
constexpr float kBobHz = 0.9f;
constexpr float kBobHeight = 10.0f;   // canvas units
constexpr float kTaglineFade = 0.3f;  // seconds at each end of a tagline's turn

const Color kBackdrop = Color::FromBytes(8, 12, 20);
const Color kTitle = Color::FromBytes(255, 206, 84);
const Color kInk = Color::FromBytes(244, 238, 224);
const Color kFaint = Color::FromBytes(170, 184, 204);
const Color kBar = Color::FromBytes(96, 214, 255);

std::shared_ptr<const Sprite> Gui(const char* name) { return SpriteAtlas::FindSprite("GUI", name); }

// Both anchors are the same point of the parent, so the rect keeps its own size and `at` is an
// offset from that point, with y pointing up. An anchor of {0.5, 1} with {0, -62} means 62 units
// below the middle of the top edge.
RectTransform* Place(GameObject& parent, const char* name, Vector2 size, Vector2 anchor, Vector2 at) {
    RectTransform* rect = CreateUiObject(parent, name, size);
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(at);
    return rect;
}

// Pictures let presses through by default. The backdrop and the close cross, which must catch
// them, switch the raycast target back on after this call.
Image* Picture(RectTransform& rect, std::shared_ptr<const Sprite> sprite, Color color = Color::white()) {
    auto* image = rect.gameObject().AddComponent<Image>(std::move(sprite));
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

Text* Label(RectTransform& rect, int size, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* label = rect.gameObject().AddComponent<Text>();
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(align);
    label->SetRaycastTarget(false);
    return label;
}

// Cubic ease: fast at first, slowing towards the end. Halfway through, x = 0.5 gives 1 - 0.125 =
// 0.875. The clamp holds the result at 1 for any later time, so callers may pass a ratio that
// keeps growing.
float EaseOut(float x) {
    const float rest = 1.0f - Mathf::Clamp01(x);
    return 1.0f - rest * rest * rest;
}

// Replaces only the alpha, so the label keeps the colour it was given in Build.
void SetAlpha(Text& text, float alpha) {
    Color color = text.color();
    color.a = alpha;
    text.SetColor(color);
}

}  // namespace

// The root is switched off before any component is added, so a half-built overlay does not appear;
// Play switches it on. Each part that changes later is kept in a Ref on the card, and the rest is
// set up here once.
HouseAdCard* HouseAdCard::Build(GameObject& parent, HouseAdService& service) {
    GameObject* root = parent.CreateChild("HouseAd");
    root->SetActive(false);
    root->AddComponent<RectTransform>();
    // Sizes and offsets below are in units of this reference resolution, not in screen pixels.
    root->AddComponent<CanvasScaler>(Vector2{kReferenceWidth, kReferenceHeight}, 0.5f);
    root->AddComponent<Canvas>(Canvas::RenderMode::ScreenSpaceOverlay)->SetSortingOrder(kSortingOrder);
    auto* card = root->AddComponent<HouseAdCard>();
    card->service_ = &service;

    RectTransform* dim = CreateUiObject(*root, "Backdrop");
    dim->StretchToParent();
    Image* backdrop = Picture(*dim, nullptr, kBackdrop);
    backdrop->SetRaycastTarget(true);  // the ad takes every press meant for the game below
    card->backdrop_ = backdrop;

    RectTransform* panel = Place(*root, "Card", kCardSize, {0.5f, 0.5f}, {});
    Picture(*panel, Gui("panel"))->SetType(Image::Type::Sliced);
    card->card_ = panel;
    GameObject& face = panel->gameObject();

    RectTransform* title = Place(face, "Title", {660.0f, 80.0f}, {0.5f, 1.0f}, {0.0f, -62.0f});
    Label(*title, 60, kTitle);
    // The rect is kept rather than the Text because Animate scales it; Play fetches the Text from
    // the same object.
    card->title_ = title;

    // The names serve both as object names and as sprite names. The loop runs over pictures_, so
    // this list needs at least as many entries as that array.
    const char* pictures[] = {"attack_button", "coin", "diamond"};
    for (std::size_t i = 0; i < card->pictures_.size(); ++i) {
        // Centres the row on the card: i = 0, 1, 2 gives x = -150, 0, 150. The height of 30 is
        // also the resting height in Animate, so change both together.
        const float x = (static_cast<float>(i) - 1.0f) * 150.0f;
        RectTransform* rect = Place(face, pictures[i], {96.0f, 96.0f}, {0.5f, 0.5f}, {x, 30.0f});
        Picture(*rect, Gui(pictures[i]));
        card->pictures_[i] = rect;
    }

    RectTransform* tagline = Place(face, "Tagline", {660.0f, 70.0f}, {0.5f, 0.0f}, {0.0f, 120.0f});
    card->tagline_ = Label(*tagline, 28, kInk);

    RectTransform* track = Place(face, "Progress", {600.0f, 20.0f}, {0.5f, 0.0f}, {0.0f, 56.0f});
    Picture(*track, Gui("bar_background"))->SetType(Image::Type::Sliced);
    RectTransform* fillRect = CreateUiObject(track->gameObject(), "Fill");
    fillRect->StretchToParent(3.0f, 3.0f, 3.0f, 3.0f);
    Image* fill = Picture(*fillRect, Gui("bar_fill"), kBar);
    // A filled image shows only the part given by its fill amount, from 0 to 1, which Animate sets
    // from the clock.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    card->bar_ = fill;

    RectTransform* hint = Place(face, "RewardHint", {660.0f, 30.0f}, {0.5f, 0.0f}, {0.0f, 24.0f});
    card->hint_ = Label(*hint, 20, kFaint);

    RectTransform* clock = Place(*root, "Countdown", {64.0f, 64.0f}, {0.0f, 1.0f}, {56.0f, -56.0f});
    Picture(*clock, Gui("joystick_knob"));
    RectTransform* number = CreateUiObject(clock->gameObject(), "Seconds", {64.0f, 64.0f});
    card->countdown_ = Label(*number, 30, Color::FromBytes(30, 38, 52));

    RectTransform* badge = Place(*root, "TestBadge", {240.0f, 30.0f}, {0.0f, 1.0f}, {220.0f, -56.0f});
    card->badge_ = Label(*badge, 22, kTitle, TextAnchor::MiddleLeft);

    RectTransform* close = Place(*root, "Close", {64.0f, 64.0f}, {1.0f, 1.0f}, {-56.0f, -56.0f});
    auto* button = close->gameObject().AddComponent<Button>();
    Image* cross = Picture(*close, Gui("close"));
    // Picture has just turned this off, and without it the button would get no presses.
    cross->SetRaycastTarget(true);
    button->SetTargetGraphic(cross);
    button->onClick.Bind(card, &HouseAdCard::Close);
    return card;
}

// Restarts the card from scratch, so one card can serve one ad after another. A negative length
// counts as zero, and a zero-length card ends as watched at its first Update, unless Escape is
// pressed in that frame.
void HouseAdCard::Play(bool rewarded, float seconds, const HouseAdTexts& texts, bool testMode) {
    texts_ = texts;
    length_ = std::max(seconds, 0.0f);
    elapsed_ = 0.0f;
    playing_ = true;
    if (Text* title = title_ ? title_->GetComponent<Text>() : nullptr) title->SetText(texts_.title);
    // The empty string matters: it clears a hint left by an earlier rewarded ad. The badge below
    // works the same way.
    if (Text* hint = hint_.Get()) hint->SetText(rewarded ? texts_.rewardHint : std::string());
    if (Text* badge = badge_.Get()) badge->SetText(testMode ? texts_.testBadge : std::string());
    gameObject().SetActive(true);
    // Puts everything in its starting pose at once; otherwise the overlay could appear as the
    // previous ad left it.
    Animate();
}

// Does nothing once the card has ended, so the service hears of one ending for each Play.
void HouseAdCard::Close() {
    if (playing_) Finish(false);
}

float HouseAdCard::timeLeft() const { return playing_ ? std::max(length_ - elapsed_, 0.0f) : 0.0f; }

// With 4.2 seconds left this gives 5, and with 0.3 left it gives 1, so a running countdown does
// not show 0 ahead of time.
int HouseAdCard::countdownShown() const { return static_cast<int>(std::ceil(timeLeft())); }

// Escape is looked at before the clock, so an ad closed in the very frame its time runs out counts
// as closed early. Both exits return at once: Finish can lead, through the service's callback, to
// a new Play on this same card, and that ad must not be advanced in this pass.
void HouseAdCard::Update() {
    if (!playing_) return;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Finish(false);
        return;
    }
    elapsed_ += Time::unscaledDeltaTime();
    if (elapsed_ >= length_) {
        Finish(true);
        return;
    }
    Animate();
}

void HouseAdCard::Animate() {
    const float t = elapsed_;
    if (Image* dim = backdrop_.Get()) {
        Color color = dim->color();
        // Rises from 0 to 0.86 during the slide and then stays there; at 0.175 of 0.35 seconds it
        // is 0.43.
        color.a = kBackdropAlpha * std::min(t / kSlideSeconds, 1.0f);
        dim->SetColor(color);
    }
    if (RectTransform* card = card_.Get()) {
        // Starts 600 units below the centre, is 75 below it at half the slide time (600 * 0.125),
        // and rests at the centre from then end of the slide on.
        card->SetAnchoredPosition({0.0f, kSlideFrom * (1.0f - EaseOut(t / kSlideSeconds))});
    }
    if (RectTransform* title = title_.Get()) {
        // The scale swings between 0.96 and 1.04, one breath every 1.25 seconds.
        const float breath = 1.0f + kBreathScale * std::sin(2.0f * Mathf::PI * kBreathHz * t);
        title->transform().SetLocalScale({breath, breath, 1.0f});
    }
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        RectTransform* picture = pictures_[i].Get();
        if (!picture) continue;
        // Each picture runs 2.1 radians ahead of the one before, about a third of a cycle, so the
        // three bob in turn and not together.
        const float phase = 2.0f * Mathf::PI * kBobHz * t + static_cast<float>(i) * 2.1f;
        Vector2 at = picture->anchoredPosition();
        // Only y is replaced, between 20 and 40; x stays where Build put it.
        at.y = 30.0f + kBobHeight * std::sin(phase);
        picture->SetAnchoredPosition(at);
    }
    ShowTagline();
    // The test avoids dividing zero by zero for a card with no length, which shows a full bar.
    if (Image* bar = bar_.Get()) bar->SetFillAmount(length_ > 0.0f ? t / length_ : 1.0f);
    if (Text* number = countdown_.Get()) number->SetText(std::to_string(countdownShown()));
}

// Picks the line from the clock, without stored state. Only non-empty lines take a turn: if the
// second of three is empty, the first shows for two seconds, then the third, then the first again.
// The pointers refer into texts_, which does not change during the call.
void HouseAdCard::ShowTagline() {
    Text* label = tagline_.Get();
    if (!label) return;
    std::array<const std::string*, 3> lines{};
    std::size_t count = 0;
    for (const std::string& line : texts_.taglines) {
        if (!line.empty()) lines[count++] = &line;
    }
    if (count == 0) {
        label->SetText({});
        return;
    }
    // The whole part of `turn` picks the line and the fraction tells how far into it the clock is.
    // At 5 seconds with three lines, turn is 2.5: the third line, 1 second in.
    const float turn = elapsed_ / kTaglineSeconds;
    const auto index = static_cast<std::size_t>(turn) % count;
    label->SetText(*lines[index]);
    const float into = (turn - std::floor(turn)) * kTaglineSeconds;
    const float fadeIn = std::min(into / kTaglineFade, 1.0f);
    const float fadeOut = std::min((kTaglineSeconds - into) / kTaglineFade, 1.0f);
    // The smaller of the two ramps wins, so the alpha is 0.5 both 0.15 seconds after a line
    // appears and 0.15 seconds before it goes. A single line stays opaque, as it would otherwise
    // fade out only to come back as itself.
    SetAlpha(*label, count == 1 ? 1.0f : std::min(fadeIn, fadeOut));
}

void HouseAdCard::Finish(bool watchedToEnd) {
    playing_ = false;
    gameObject().SetActive(false);
    // The service may show the next ad from its result callback: the card is
    // closed and ready before it hears.
    if (HouseAdService* service = service_.Get()) service->OnCardClosed(watchedToEnd);
}

// Points a copied card's references at the copy's own parts instead of the original's. Every Ref
// member is listed, so a new one must be added here too.
void HouseAdCard::OnClone(const CloneMap& map) {
    map.Remap(service_);
    map.Remap(backdrop_);
    map.Remap(card_);
    map.Remap(title_);
    map.Remap(tagline_);
    for (Ref<RectTransform>& picture : pictures_) map.Remap(picture);
    map.Remap(bar_);
    map.Remap(countdown_);
    map.Remap(hint_);
    map.Remap(badge_);
}

}  // namespace qm
