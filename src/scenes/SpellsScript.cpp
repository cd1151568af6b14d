/*
 * Turns a line of text into a plan of spells and timed button presses, then plays that plan frame
 * by frame through the choice panel and the spell buttons. A spell's index in `learn` ties the
 * parts together: Parse stores it in each press, TakeOpenChoice learns spells in that order, and
 * PressButton uses it to find the button. learned_ counts the spells picked so far and so tells
 * which buttons may be pressed. Pool and LevelNeeded give the scene what it must set up beforehand
 * for the plan's spells to be offered.
 */
#include "scenes/SpellsScript.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>

#include "combat/CharacterStats.h"
#include "levelup/LvlUpUpgradManager.h"
#include "overlay/LvlUpUpgradButton.h"
#include "overlay/SkillButton.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Image.h"
#include "scenes/SpellsScene.h"
#include "spells/SpellFactory.h"

namespace qm {
namespace {

constexpr std::string_view kHowToWrite =
    "write spell names and presses such as \"iceBall@90 shield@120\" (a name learns the spell, "
    "@frame also presses its button at that frame, from 1)";

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

// The views point into `text`, which must outlive them. Runs of separators give no empty tokens:
// "a, b" yields "a" and "b".
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSeparator(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        // After trailing separators both positions are at the end of the text, and nothing is
        // added.
        if (end > at) tokens.push_back(text.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// The mixer that holds the voices of `source`: its group's, or the engine's output.
std::shared_ptr<AudioMixer> MixerOf(const AudioSource* source) {
    if (source && source->outputAudioMixerGroup()) return source->outputAudioMixerGroup().audioMixer();
    Engine* engine = Engine::Current();
    AudioSystem* audio = engine ? engine->GetSystem<AudioSystem>() : nullptr;
    return audio ? audio->output() : nullptr;
}

// The name of the picture a choice button shows, or "".
std::string_view ShownName(const LvlUpUpgradButton& button) {
    // A hidden button may still hold a picture, which must not be taken for an offer.
    if (!button.gameObject().activeSelf()) return {};
    const Image* icon = button.upgradImage.Get();
    return icon && icon->sprite() ? std::string_view(icon->sprite()->name) : std::string_view{};
}

}  // namespace

// ---------------------------------------------------------------------------
// SpellsPlan

std::optional<SpellsPlan> SpellsPlan::Parse(std::string_view text, std::string& error) {
    SpellsPlan plan;
    for (std::string_view token : Tokens(text)) {
        const std::size_t at = token.find('@');
        // Without an '@' the position is npos, and substr then takes the whole token.
        const std::string_view name = token.substr(0, at);
        const std::optional<Spells::SpellType> type = Spells::Parse(name);
        if (!type || !SpellFactory::Implemented(*type)) {
            error = "\"" + std::string(name) + "\" is not a spell of the game; " + std::string(kHowToWrite);
            return std::nullopt;
        }
        // A repeated name reuses its first place: "iceBall@90 shield@120 iceBall@200" learns two
        // spells and presses buttons 0, 1 and 0.
        auto known = std::find(plan.learn.begin(), plan.learn.end(), *type);
        if (known == plan.learn.end()) {
            if (static_cast<int>(plan.learn.size()) == kMaxSpells) {
                error = "more than three different spells; a fighter has three spell buttons";
                return std::nullopt;
            }
            plan.learn.push_back(*type);
            // push_back may move the elements, so the iterator is taken again before the index is
            // computed from it.
            known = plan.learn.end() - 1;
        }
        if (at == std::string_view::npos) continue;

        const std::string_view digits = token.substr(at + 1);
        int frame = 0;
        const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
        // from_chars stops at the first character that is no digit, so the end is checked too:
        // "90x" fails there, "-5" fails the range, and an empty or overflowing number sets the
        // error code.
        if (failed != std::errc{} || end != digits.data() + digits.size() || frame < 1 || frame > kMaxFrame) {
            error = "\"" + std::string(token) + "\": the frame after @ must be a whole number from 1 to " +
                    std::to_string(kMaxFrame);
            return std::nullopt;
        }
        plan.presses.push_back({static_cast<int>(known - plan.learn.begin()), frame});
    }
    // Reached when the text holds nothing but separators.
    if (plan.learn.empty()) {
        error = "no spell named; " + std::string(kHowToWrite);
        return std::nullopt;
    }
    return plan;
}

// Two levels for each spell, so two spells need level 4. An empty plan counts as one spell and
// gives 2.
int SpellsPlan::LevelNeeded() const { return 2 * std::max(1, static_cast<int>(learn.size())); }

std::vector<Spells::SpellType> SpellsPlan::Pool() const {
    std::vector<Spells::SpellType> pool = learn;
    // Fills the free places in enum order, skipping spells already in the pool; a plan of one
    // spell gains up to two others.
    for (int i = 0; i < Spells::kCount && pool.size() < static_cast<std::size_t>(kMaxSpells); ++i) {
        const auto type = static_cast<Spells::SpellType>(i);
        if (SpellFactory::Implemented(type) && std::find(pool.begin(), pool.end(), type) == pool.end())
            pool.push_back(type);
    }
    return pool;
}

// ---------------------------------------------------------------------------
// SpellsScript

void SpellsScript::OnClone(const CloneMap& map) {
    map.Remap(player);
    map.Remap(choices);
    map.Remap(range);
}

void SpellsScript::Update() {
    // Counted before use, so the first Update is frame 1 and matches "@1".
    ++frame_;
    // The choice comes before the presses, so learned_ already includes a spell picked in this
    // same frame.
    if (LvlUpUpgradManager* picker = choices.Get(); picker && picker->offerOpen()) TakeOpenChoice(*picker);
    for (const SpellsPlan::Press& press : plan.presses) {
        if (press.frame == frame_) PressButton(press);
    }
}

void SpellsScript::TakeOpenChoice(LvlUpUpgradManager& picker) {
    int pick = 0;  // an upgrade: the first card
    // Also guards the index below: once every spell is learned, learned_ equals the size of
    // `learn` and must not be used to read it.
    const bool wantSpell = learned_ < static_cast<int>(plan.learn.size());
    for (std::size_t p = 0; p < picker.lvlUpUpgradButtonMas.size(); ++p) {
        const LvlUpUpgradButton* button = picker.lvlUpUpgradButtonMas[p].Get();
        if (!button) continue;
        // A name that is no spell parses to an empty optional, which equals no spell, so such a
        // card is passed over.
        const std::optional<Spells::SpellType> shown = Spells::Parse(ShownName(*button));
        if (wantSpell && shown == plan.learn[static_cast<std::size_t>(learned_)]) {
            pick = static_cast<int>(p);
            // Moves on only when the wanted spell was on a card; otherwise the first card is taken
            // and the next choice looks for the same spell again.
            ++learned_;
            break;
        }
    }
    picker.ChooseGain(pick);
}

void SpellsScript::PressButton(const SpellsPlan::Press& press) {
    const std::string_view spell = Spells::Name(plan.learn[static_cast<std::size_t>(press.button)]);
    LvlUpUpgradManager* picker = choices.Get();
    SkillButton* button =
        picker ? picker->skillButtonsMas[static_cast<std::size_t>(press.button)].Get() : nullptr;
    CharacterStats* fighter = player.Get();
    // Button i belongs to the plan's spell i, so with one spell learned a press of button 0 passes
    // and one of button 1 is refused with a warning.
    if (!button || !fighter || press.button >= learned_) {
        Log::Warning("SpellsScript: frame " + std::to_string(frame_) + ": " + std::string(spell) +
                     " is not on a spell button yet; press it later than the choices take");
        return;
    }
    // Turned first, so that the spell is used with the new facing.
    FaceNearestOpponent(*fighter);
    const std::shared_ptr<AudioMixer> mixer = MixerOf(fighter->GetComponent<AudioSource>());
    // The mixer's count is a running total; the difference across UseSpell leaves just the voices
    // started during that call. Without a mixer the log shows 0.
    const std::uint64_t before = mixer ? mixer->startedVoiceCount() : 0;
    button->UseSpell();
    const std::uint64_t sounds = mixer ? mixer->startedVoiceCount() - before : 0;
    Log::Info("SpellsScript: frame " + std::to_string(frame_) + ": pressed " + std::string(spell) +
              " (button " + std::to_string(press.button + 1) +
              "); sounds started on the player: " + std::to_string(sounds));
}

void SpellsScript::FaceNearestOpponent(CharacterStats& fighter) const {
    const SpellsRange* referee = range.Get();
    if (!referee) return;
    const Vector3 from = fighter.transform().position();
    float nearest = std::numeric_limits<float>::max();
    Vector3 toward = Vector3::zero();
    for (const CharacterStats* other : referee->livingFighters()) {
        // The list includes the player while standing, who must not be chosen as the target.
        if (other == &fighter) continue;
        Vector3 offset = other->transform().position() - from;
        // Without the height difference the player turns on the spot instead of tilting up or
        // down.
        offset.y = 0.0f;
        const float distance = offset.Magnitude();
        // An opponent at almost the same spot gives no usable direction and is skipped.
        if (distance > 1e-3f && distance < nearest) {
            nearest = distance;
            toward = offset;
        }
    }
    // Still at the maximum when no opponent qualified; the player then keeps the present facing.
    if (nearest < std::numeric_limits<float>::max()) {
        fighter.transform().SetRotation(Quaternion::LookRotation(toward));
    }
}

}  // namespace qm
