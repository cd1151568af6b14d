/*
 * Turns effect names into a plan and plays effects on a row of fighters, counting in frames. One
 * table pairs each name with a ParticleController hook or a spell type, and both the parser and
 * the player work from pointers into it. On each update the show advances its frame, plays the
 * showings of each stand, places that stand's fighter, and last writes the names now showing to
 * the caption. Starts, replays and switch-offs are found by comparing frame numbers, so the count
 * must grow by exactly one per update.
 */
#include "scenes/EffectsShow.h"

#include <charconv>
#include <cmath>

#include "combat/CharacterStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Text.h"
#include "presentation/ParticleController.h"
#include "spells/ISpell.h"

namespace qm {
namespace {

using P = ParticleController;
using Kind = EffectEntry::Kind;

constexpr std::string_view kHowToWrite =
    "write effect names such as \"stun frostExplosion@30 IceBall@60\" (the names of the fighter's "
    "effects and projectiles; @frame starts one at that frame, from 1)";

// A run of these counts as one break, so "stun, shield" gives two names. '@' is not among them: in
// "stun @30" the second token has an empty name and is refused.
bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

// Built from the table, so the error text lists a newly added effect without further work.
std::string KnownNames() {
    std::string names;
    for (const EffectEntry& entry : EffectEntry::All()) {
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}

}  // namespace

// ---------------------------------------------------------------------------
// EffectEntry

const std::vector<EffectEntry>& EffectEntry::All() {
    // Built on the first call and never changed afterwards, so pointers to its elements stay good;
    // plans and showings keep such pointers. The values go by position: a pacing row has to write
    // a spell to reach the last field, and Play does not read that spell for a switched effect.
    static const std::vector<EffectEntry> entries = {
        {"lvlUpParticle", Kind::OneShot, &P::LvlUpEffect},
        {"healStream", Kind::OneShot, &P::HealStreamEffect},
        {"invulnerability", Kind::Switched, nullptr, &P::InvulnerabilityEffect},
        {"shield", Kind::Switched, nullptr, &P::ShieldEffect},
        {"berserk", Kind::Switched, nullptr, &P::BerserkEffect},
        {"acceleration", Kind::Switched, nullptr, &P::AccelerationEffect, Spells::stunShot, true},
        {"poisonAura", Kind::Switched, nullptr, &P::PoisonAuraEffect},
        {"frostExplosion", Kind::OneShot, &P::FrostExplosionEffect},
        {"freezingEffect", Kind::Switched, nullptr, &P::FreezingEffect},
        {"iceStorm", Kind::Switched, nullptr, &P::IceStormEffect},
        {"circularKick", Kind::OneShot, &P::CircularKickEffect},
        {"deathBlow", Kind::OneShot, &P::DeathBlowEffect},
        {"vampireBlow", Kind::OneShot, &P::VampireBlowEffect},
        {"stun", Kind::Switched, nullptr, &P::StunEffect},
        {"jerk", Kind::Switched, nullptr, &P::JerkEffect, Spells::stunShot, true},
        {"fieryLunge", Kind::Switched, nullptr, &P::FieryLungeEffect, Spells::stunShot, true},
        {"deafeningWave", Kind::Switched, nullptr, &P::DeafeningWaveEffect, Spells::stunShot, true},
        {"StunShot", Kind::Projectile, nullptr, nullptr, Spells::stunShot},
        {"IceBall", Kind::Projectile, nullptr, nullptr, Spells::iceBall},
        {"BloodySphere", Kind::Projectile, nullptr, nullptr, Spells::bloodySphere},
        {"PowerWave", Kind::Projectile, nullptr, nullptr, Spells::powerWave},
    };
    return entries;
}

// The match is exact, case included: "stun" is found, "Stun" is not.
const EffectEntry* EffectEntry::Find(std::string_view name) {
    for (const EffectEntry& entry : All()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// EffectsPlan

std::optional<EffectsPlan> EffectsPlan::Parse(std::string_view text, std::string& error) {
    EffectsPlan plan;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSeparator(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        // Only separators were left, as after the last name in "stun ".
        if (end == at) break;
        const std::string_view token = text.substr(at, end - at);
        at = end;
        const std::size_t mark = token.find('@');
        // Without an '@' the mark is npos, and substr then takes the whole token as the name.
        const std::string_view name = token.substr(0, mark);
        Entry entry;
        entry.effect = EffectEntry::Find(name);
        if (!entry.effect) {
            error = "\"" + std::string(name) + "\" is no effect of the fighters (" + KnownNames() + "); " +
                    std::string(kHowToWrite);
            return std::nullopt;
        }
        if (mark != std::string_view::npos) {
            const std::string_view digits = token.substr(mark + 1);
            // from_chars stops at the first character that is no digit, so the end is checked too:
            // "30x" is refused. "stun@" fails for want of digits, a number too big for an int
            // fails as out of range, and "-5" is read but falls to the lower bound.
            const auto [stop, failed] =
                std::from_chars(digits.data(), digits.data() + digits.size(), entry.frame);
            if (failed != std::errc{} || stop != digits.data() + digits.size() || entry.frame < 1 ||
                entry.frame > kMaxFrame) {
                error = "\"" + std::string(token) +
                        "\": the frame after @ must be a whole number from 1 to " + std::to_string(kMaxFrame);
                return std::nullopt;
            }
        }
        // Tested before the push, so a plan may hold exactly kMaxEntries and the next one fails. A
        // name written twice counts twice and gets two entries.
        if (static_cast<int>(plan.entries.size()) == kMaxEntries) {
            error =
                "more than " + std::to_string(kMaxEntries) + " effects; the camera frames a row of that many";
            return std::nullopt;
        }
        plan.entries.push_back(entry);
    }
    // Reached with empty text or with nothing but separators.
    if (plan.entries.empty()) {
        error = "no effect named; " + std::string(kHowToWrite);
        return std::nullopt;
    }
    return plan;
}

// ---------------------------------------------------------------------------
// EffectsShow

void EffectsShow::OnClone(const CloneMap& map) {
    for (Stand& stand : stands) map.Remap(stand.fighter);
    map.Remap(caption);
}

void EffectsShow::Update() {
    // Counted before anything is compared, so the first update is frame 1, the earliest frame a
    // plan can name.
    ++frame_;
    std::string playing;
    for (Stand& stand : stands) {
        CharacterStats* fighter = stand.fighter.Get();
        if (!fighter) continue;
        bool pacing = false;
        for (const Showing& showing : stand.showings) {
            if (frame_ >= showing.from && frame_ <= showing.to) {
                // One pacing effect among those showing is enough to set the fighter moving.
                pacing = pacing || showing.effect->paces;
                if (!playing.empty()) playing += "   ";
                playing += showing.effect->name;
            }
            // Called outside the showing's range as well, because a switched effect is switched
            // off on the frame after its last.
            Play(*fighter, showing);
        }
        Pace(stand, pacing);
    }
    // With nothing showing the string is empty, which clears the caption.
    if (Text* text = caption.Get()) text->SetText(playing);
}

void EffectsShow::Play(CharacterStats& fighter, const Showing& showing) {
    ParticleController* effects = fighter.GetComponent<ParticleController>();
    const EffectEntry& effect = *showing.effect;
    if (!effects) return;
    const bool starts = frame_ == showing.from;
    // Replays count from the showing's own start: from 1 to 400 with replayFrames at 150, it plays
    // at frames 1, 151 and 301. The last frame is left out, so nothing is replayed just as the
    // showing ends. replayFrames must not be zero, as it divides here.
    const bool again =
        frame_ > showing.from && frame_ < showing.to && (frame_ - showing.from) % replayFrames == 0;
    switch (effect.kind) {
        case Kind::OneShot:
            if (starts || again) (effects->*effect.oneShot)();
            break;
        case Kind::Switched:
            if (starts) (effects->*effect.switched)(true);
            // The last frame still shows the effect: with a range of 1 to 150 it goes on at frame
            // 1 and off at 151.
            if (frame_ == showing.to + 1) (effects->*effect.switched)(false);
            break;
        case Kind::Projectile:
            if (!starts && !again) break;
            // The fighter throws from its own spell list, so a spell missing there throws nothing,
            // and each entry of the wanted type is used.
            for (const Ref<ISpell>& ref : fighter.spellList) {
                ISpell* spell = ref.Get();
                if (spell && spell->ReturnSpellType() == effect.spell) spell->UseSpell();
            }
            break;
    }
}

// Needs a living fighter, which Update has checked before it calls.
void EffectsShow::Pace(Stand& stand, bool pacing) {
    Transform& body = stand.fighter.Get()->transform();
    if (!pacing) {
        // Set on each frame without pacing, so a fighter that has just stopped pacing is back home
        // at once, facing +z.
        body.SetPositionAndRotation(stand.home, Quaternion::identity());
        return;
    }
    // To and fro across the view: a triangle wave over the reach on either side.
    const float span = 4.0f * paceReach;
    // With a reach of 3 the span is 12: along 0 gives offset -3, 3 gives 0, 6 gives 3, and 9 gives
    // 0 on the way back. At speed 8 the round takes 1.5 seconds. The wave follows the game's time,
    // not the showing's start, so pacing begins wherever the wave then is. The reach must be above
    // zero for fmod to have a result.
    const float along = std::fmod(Time::time() * paceSpeed, span);
    const bool outward = along < span * 0.5f;
    const float offset = outward ? along - paceReach : 3.0f * paceReach - along;
    body.SetPositionAndRotation(stand.home + Vector3::right() * offset,
                                Quaternion::LookRotation(outward ? Vector3::right() : Vector3::left()));
}

}  // namespace qm
