/*
 * Keeps the timers and configured numbers that concrete spells build on. The start finds the
 * sibling components and loads the numbers; a cast passes the gate and fills the timers; a
 * per-frame step runs them down. In a duration spell the cooldown stays full until the active time
 * is over, while IsCd blocks casting through both.
 */
#include "spells/Spell.h"

#include <string>

#include "combat/CharacterStats.h"
#include "framework/XMLManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/xml/Xml.h"
#include "presentation/CharacterAudioSourceController.h"
#include "presentation/ParticleController.h"

namespace qm {

void Spell::UpdateTimerCd() {
    if (currentCooldown > 0.0f) {
        currentCooldown -= Time::deltaTime();
    } else {
        // Cleared one step after the timer reaches zero or less, so even a cooldown of 0 blocks
        // casting until the next step.
        IsCd = false;
    }
}

void Spell::StartCd() {
    IsCd = true;
    currentCooldown = cooldown;
}

void Spell::StartDuration() {
    isActiv = true;
    currentDuration = duration;
}

void Spell::UpdateTimerDuration() {
    if (currentDuration > 0.0f) {
        currentDuration -= Time::deltaTime();
    } else {
        EndSpell();
        isActiv = false;
    }
}

void Spell::StartSpell(Spells::SpellType type, std::string_view element) {
    _characterStats = GetComponent<CharacterStats>();
    chAnimator = GetComponent<Animator>();
    particleController = GetComponent<ParticleController>();
    spellType = type;
    LoadConfig(element);
    // Set even when the configuration could not be read: such a spell can be cast, with 0 for the
    // numbers it lacks.
    started_ = true;
}

void Spell::LoadConfig(std::string_view element) {
    XMLManager* xml = XMLManager::instance();
    if (!xml) return;
    const std::string resource = XMLManager::kSpellConfigs;
    for (pugi::xml_node root : xml->SpellConfigs.children("Configs")) {
        const pugi::xml_node node = Xml::Child(root, element);
        if (!node) {
            Log::Error(resource + ": no element <" + std::string(element) + "> under <Configs>; the " +
                       std::string(Spells::Name(spellType)) + " spell keeps 0 for its numbers");
            return;
        }
        // In this order, stopping at the first fault: a value read before it stays.
        for (auto [name, field] : {std::pair{"SpellModifier", &spellModifier},
                                   std::pair{"Cooldown", &cooldown}, std::pair{"Duration", &duration}}) {
            const std::optional<float> value = Xml::FloatAttribute(node, name, resource);
            if (!value) return;  // logged by the reader with the element and the attribute
            *field = *value;
        }
    }
    // A faulty read returns before this point and leaves both running timers untouched; the next
    // cast fills them anyway.
    currentCooldown = cooldown;
    currentDuration = duration;
}

// Passing changes no timer or flag, so the caller must go on to BeginActiveCast or
// BeginInstantCast, or the spell stays castable.
bool Spell::PassCastGate() {
    if (!started_ || IsCd) return false;
    if (CharacterStats* owner = _characterStats.Get()) {
        if (CharacterAudioSourceController* audio = owner->characterAudioSourceController.Get()) {
            audio->SpellSoundEffect(spellType);
        }
    }
    return true;
}

void Spell::BeginActiveCast() {
    isActiv = true;
    IsCd = true;
    currentCooldown = cooldown;
    currentDuration = duration;
}

void Spell::BeginInstantCast() {
    IsCd = true;
    currentCooldown = cooldown;
}

// The two timers run one after the other: with a duration of 5 s and a cooldown of 10 s, the spell
// is ready about 15 s after the cast.
void Spell::DurationSpellStep() {
    if (isActiv) {
        WhileActive();
        // The running work may have ended the effect itself (a dash that hit a wall).
        if (isActiv) UpdateTimerDuration();
    } else if (IsCd) {
        UpdateTimerCd();
    }
}

void Spell::InstantSpellStep() {
    if (IsCd) UpdateTimerCd();
}

void Spell::OnClone(const CloneMap& map) {
    map.Remap(particleController);
    map.Remap(_characterStats);
    map.Remap(chAnimator);
}

}  // namespace qm
