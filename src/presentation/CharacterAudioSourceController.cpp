/*
 * Plays a fighter's sounds through the AudioSource on the same object. The public sound methods
 * choose a clip and pass it to Play, which skips unset clips and finds the source itself if Start
 * has not run yet. Spell sounds are chosen through a table of member pointers indexed by the
 * spell's value.
 */
#include "presentation/CharacterAudioSourceController.h"

#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace qm {
namespace {

using Controller = CharacterAudioSourceController;

// The clip field of each SpellType value, indexed by the value.
constexpr auto kSpellClips = [] {
    // Entries start as null member pointers, and SpellClip applies them unchecked, so a new spell
    // needs its line here as well as its clip field.
    std::array<Controller::Clip Controller::*, Spells::kCount> clips{};
    clips[Spells::stunShot] = &Controller::stunShot;
    clips[Spells::jerk] = &Controller::jerk;
    clips[Spells::shield] = &Controller::shield;
    clips[Spells::poisonAura] = &Controller::poisonAura;
    clips[Spells::vampireBlow] = &Controller::vampireBlow;
    clips[Spells::berserk] = &Controller::berserk;
    clips[Spells::iceBall] = &Controller::iceBall;
    clips[Spells::frostExplosion] = &Controller::frostExplosion;
    clips[Spells::iceStorm] = &Controller::iceStorm;
    clips[Spells::bloodySphere] = &Controller::bloodySphere;
    clips[Spells::acceleration] = &Controller::acceleration;
    clips[Spells::deafeningWave] = &Controller::deafeningWave;
    clips[Spells::powerWave] = &Controller::powerWave;
    clips[Spells::fieryLunge] = &Controller::fieryLunge;
    clips[Spells::deathBlow] = &Controller::deathBlow;
    clips[Spells::treatment] = &Controller::treatment;
    clips[Spells::invulnerability] = &Controller::invulnerability;
    clips[Spells::circularKick] = &Controller::circularKick;
    return clips;
}();

}  // namespace

void CharacterAudioSourceController::Start() {
    audioSource = GetComponent<AudioSource>();
    // Not final: Play looks again on each call, so a source added later is still found.
    if (!audioSource) {
        Log::Error("CharacterAudioSourceController on '" + name() +
                   "' has no AudioSource beside it; the fighter's sounds are silent");
    }
}

void CharacterAudioSourceController::AttackSound() {
    // An empty list would index past its end; the hit is simply silent.
    if (audioClipAttack.empty()) return;
    // The upper bound must be exclusive for the index to stay valid: three clips allow 0 to 2.
    const int index = Random::Range(0, static_cast<int>(audioClipAttack.size()));
    Play(audioClipAttack[static_cast<std::size_t>(index)]);
}

void CharacterAudioSourceController::AttackMissSound() { Play(audioClipMiss); }

void CharacterAudioSourceController::LvlUpSound() { Play(lvlUp); }

void CharacterAudioSourceController::CriticalSound() { Play(critical); }

void CharacterAudioSourceController::SpellSoundEffect(Spells::SpellType spellType) {
    if (Clip* clip = SpellClip(spellType)) Play(*clip);
}

CharacterAudioSourceController::Clip* CharacterAudioSourceController::SpellClip(Spells::SpellType spellType) {
    // Both ends are tested because the cast below would turn a negative value into a huge index.
    if (spellType < 0 || spellType >= Spells::kCount) return nullptr;
    // Yields the address of this component's own field, so writing through it replaces the clip,
    // and it is valid only while the component lives.
    return &(this->*kSpellClips[static_cast<std::size_t>(spellType)]);
}

void CharacterAudioSourceController::Play(const Clip& clip) {
    if (!clip) return;
    // A fighter can be struck in the frame it appears, before this component's
    // Start; the source is looked up then rather than losing the sound.
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    // With no source even now, the sound is dropped without a message; Start does the logging.
    if (AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
}

}  // namespace qm
