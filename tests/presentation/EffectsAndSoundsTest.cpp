/*
 * Checks that a fighter's particle hooks and sound operations each set off their own effect or
 * clip and nothing else. Effects are observed through the state of their particle systems while
 * the world is stepped. Sounds are observed by pulling samples out of the mixer: test clips hold
 * one constant level each, so a single mixed sample tells which clip is sounding, and overlapping
 * clips add up. Both fixtures own a fresh world and fighter per test, and the sound controller
 * normally gets one frame to run its Start before it is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "presentation/CharacterAudioSourceController.h"
#include "presentation/ParticleController.h"

namespace qm {
namespace {

using testing::PresentationWorld;
using Effect = Ref<ParticleSystem> ParticleController::*;
using P = ParticleController;

// Clips and mixes share this rate, so a mixed sample equals the clip's own sample with no
// resampling in between.
constexpr int kToneRate = 8000;

// A clip whose every sample is `value`, so the mix tells which clip sounds.
CharacterAudioSourceController::Clip Tone(float value) {
    // 256 mono samples at 8000 Hz last 32 ms.
    return AudioClip::Create("tone", std::vector<float>(256, value), 1, kToneRate);
}

std::vector<float> Mix(AudioMixer& mixer, int frames, int rate = kToneRate) {
    std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
    mixer.Mix(out.data(), frames, 1, rate);
    return out;
}

// The tests watch only what is listed here. A new effect field has to be added, or it could be
// unwired or play at the wrong time without any test noticing.
constexpr Effect kAllEffects[] = {
    &P::lvlUpParticle, &P::healStream,    &P::invulnerability, &P::shield,         &P::berserk,
    &P::acceleration,  &P::poisonAura,    &P::frostExplosion,  &P::freezingEffect, &P::iceStorm,
    &P::circularKick,  &P::deathBlow,     &P::vampireBlow,     &P::stun,           &P::jerk,
    &P::fieryLunge,    &P::deafeningWave,
};

// Members are initialised in the order they are declared, so the world has to come before the
// fighter and the fighter before its effects.
struct FighterEffects : ::testing::Test {
    PresentationWorld world;
    GameObject* fighter = world.Create("Fighter");
    ParticleController* effects = FighterPresentation::AddParticleEffects(*fighter);

    // The effects other than `except` that are emitting or still show particles.
    std::vector<std::string> OthersShowing(Effect except) const {
        const ParticleController& fx = *effects;
        std::vector<std::string> showing;
        for (Effect field : kAllEffects) {
            // An effect that was switched off but still has live particles counts as showing, so
            // leftovers of an earlier case are caught too.
            if (field != except && (fx.*field)->isPlaying()) showing.push_back((fx.*field)->name());
        }
        return showing;
    }
};

TEST_F(FighterEffects, NothingPlaysUntilItsHookIsCalled) {
    // Half a second, time enough for an effect that wrongly starts by itself to show up.
    world.Step(30);
    const ParticleController& fx = *effects;
    for (Effect field : kAllEffects) {
        // An assertion rather than an expectation, because the next line dereferences the effect.
        ASSERT_TRUE(fx.*field) << "every effect is wired";
        EXPECT_TRUE((fx.*field)->transform().IsChildOf(fighter->transform()));
    }
    // A null member pointer equals none of the listed fields, so nothing is left out of the check.
    EXPECT_EQ(OthersShowing(nullptr), std::vector<std::string>{});
}

TEST_F(FighterEffects, SwitchedEffectsRunUntilSwitchedOffAndLetTheirParticlesFinish) {
    const struct {
        void (P::*hook)(bool);
        Effect field;
    } cases[] = {
        {&P::InvulnerabilityEffect, &P::invulnerability},
        {&P::ShieldEffect, &P::shield},
        {&P::BerserkEffect, &P::berserk},
        {&P::AccelerationEffect, &P::acceleration},
        {&P::PoisonAuraEffect, &P::poisonAura},
        {&P::FreezingEffect, &P::freezingEffect},
        {&P::IceStormEffect, &P::iceStorm},
        {&P::StunEffect, &P::stun},
        {&P::JerkEffect, &P::jerk},
        {&P::FieryLungeEffect, &P::fieryLunge},
        {&P::DeafeningWaveEffect, &P::deafeningWave},
    };
    // Through a local: g++ 12's -fsanitize=vptr checks the wrong pointer when a
    // member-function pointer is called on an object reached through `this`.
    ParticleController& fx = *effects;
    // The cases share one fighter and run in turn. Each must therefore have died out completely by
    // its end, or it would be reported among the others in the next case.
    for (const auto& c : cases) {
        ParticleSystem& system = *(fx.*c.field);
        SCOPED_TRACE(system.name());
        (fx.*c.hook)(true);
        world.StepSeconds(3.0f);  // longer than any cycle: still going
        EXPECT_TRUE(system.isEmitting());
        EXPECT_GT(system.particleCount(), 0);
        EXPECT_EQ(OthersShowing(c.field), std::vector<std::string>{});

        (fx.*c.hook)(false);
        // One frame after switching off, emission has stopped but the particles already in the air
        // must remain; clearing them at once would fail the count below.
        world.Step();
        EXPECT_FALSE(system.isEmitting());
        EXPECT_GT(system.particleCount(), 0);
        // Two seconds must outlast the longest particle life among these effects.
        world.StepSeconds(2.0f);
        EXPECT_FALSE(system.isPlaying());
    }
}

TEST_F(FighterEffects, OneShotEffectsEndByThemselves) {
    const struct {
        void (P::*hook)();
        Effect field;
    } cases[] = {
        {&P::LvlUpEffect, &P::lvlUpParticle},           {&P::HealStreamEffect, &P::healStream},
        {&P::FrostExplosionEffect, &P::frostExplosion}, {&P::CircularKickEffect, &P::circularKick},
        {&P::DeathBlowEffect, &P::deathBlow},           {&P::VampireBlowEffect, &P::vampireBlow},
    };
    ParticleController& fx = *effects;  // through a local, as above
    for (const auto& c : cases) {
        ParticleSystem& system = *(fx.*c.field);
        SCOPED_TRACE(system.name());
        (fx.*c.hook)();
        // Two frames are enough for a burst to have emitted. Nothing switches the effect off
        // afterwards, so it has to end within the 3.5 s that follow.
        world.Step(2);
        EXPECT_GT(system.particleCount(), 0);
        EXPECT_EQ(OthersShowing(c.field), std::vector<std::string>{});
        world.StepSeconds(3.5f);
        EXPECT_FALSE(system.isPlaying());
    }
}

TEST(FighterEffectsMissing, HooksOfAFighterWithoutEffectsDoNothing) {
    PresentationWorld world;
    // The controller is added alone, without AddParticleEffects, so its effect fields stay unset
    // and every hook has to cope with that.
    P* bare = world.Create("Fighter")->AddComponent<P>();
    bare->LvlUpEffect();
    bare->HealStreamEffect();
    bare->FrostExplosionEffect();
    bare->CircularKickEffect();
    bare->DeathBlowEffect();
    bare->VampireBlowEffect();
    // The list can be deduced because all these hooks share one signature, void(bool); the
    // one-shot hooks take no argument and are called separately above.
    for (auto hook : {&P::InvulnerabilityEffect, &P::ShieldEffect, &P::BerserkEffect, &P::AccelerationEffect,
                      &P::PoisonAuraEffect, &P::FreezingEffect, &P::IceStormEffect, &P::StunEffect,
                      &P::JerkEffect, &P::FieryLungeEffect, &P::DeafeningWaveEffect}) {
        (bare->*hook)(true);
        (bare->*hook)(false);
    }
    world.Step();
    EXPECT_TRUE(FindObjectsOfType<ParticleSystem>().empty());
}

// ---- sounds ----

struct FighterVoice : ::testing::Test {
    // Declared first because the fighter is created in this world and the mixer reference is bound
    // to its audio output.
    PresentationWorld world;
    GameObject* fighter = world.Create("Fighter");
    AudioMixer& mixer = *world.audio.output();

    CharacterAudioSourceController* Sounds(const FighterSounds& sounds) {
        auto* controller = FighterPresentation::AddSounds(*fighter, sounds);
        world.Step();  // its Start finds the source
        return controller;
    }
    // Counts the voices of this fighter's source only. The source is dereferenced unchecked, so
    // AddSounds must have run first.
    int voices() const { return mixer.VoiceCountOf(fighter->GetComponent<AudioSource>()->handle()); }
};

// Gives every clip a level of its own so one sample identifies it: hits lie at 0.01 to 0.03, the
// single sounds at 0.2 to 0.35, and spells start at 0.4 and rise by 0.01, so spell 3 reads 0.43.
FighterSounds Tones() {
    FighterSounds sounds;
    sounds.attack = {Tone(0.01f), Tone(0.02f), Tone(0.03f)};
    sounds.miss = Tone(0.2f);
    sounds.lvlUp = Tone(0.3f);
    sounds.critical = Tone(0.35f);
    for (int i = 0; i < Spells::kCount; ++i)
        sounds.spells[static_cast<std::size_t>(i)] = Tone(0.4f + 0.01f * i);
    return sounds;
}

TEST_F(FighterVoice, TwoQuickHitsPlayTwoOverlappingSounds) {
    FighterSounds sounds;
    // With a single hit sound the random pick cannot matter: both hits read 0.25 and together 0.5.
    sounds.attack = {Tone(0.25f)};
    auto* controller = Sounds(sounds);
    controller->AttackSound();
    // Three frames are 50 ms, longer than the 32 ms clip. Both voices still count because playback
    // moves on when the mixer is asked for samples, not when the world steps.
    world.Step(3);
    controller->AttackSound();
    EXPECT_EQ(voices(), 2);
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.5f);  // the second did not cut the first off
}

TEST_F(FighterVoice, AHitPicksItsSoundUniformlyFromTheList) {
    auto* controller = Sounds(Tones());
    for (int pick = 0; pick < 3; ++pick) {
        // Finds the raw random value that makes a draw from the three entries land on pick; the
        // scoped source then returns it until the end of this pass.
        std::uint32_t raw = Random::RawFor(pick, 0, 3);
        Random::ScopedSource scripted([raw] { return raw; });
        // Without the stop, levels would add up: 0.01 left over from the first pick plus 0.02 from
        // the second would read 0.03, the level of the third.
        fighter->GetComponent<AudioSource>()->Stop();
        controller->AttackSound();
        EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.01f * static_cast<float>(pick + 1)) << pick;
    }
}

TEST_F(FighterVoice, EachOtherOperationPlaysItsOwnClip) {
    using C = CharacterAudioSourceController;
    auto* controller = Sounds(Tones());
    const struct {
        const char* what;
        void (*play)(C&);
        float tone;
    } cases[] = {
        {"miss", [](C& c) { c.AttackMissSound(); }, 0.2f},
        {"level-up", [](C& c) { c.LvlUpSound(); }, 0.3f},
        {"critical", [](C& c) { c.CriticalSound(); }, 0.35f},
    };
    for (const auto& c : cases) {
        fighter->GetComponent<AudioSource>()->Stop();
        c.play(*controller);
        EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], c.tone) << c.what;
    }
    // The spell's number is also its index in the clip array, so a clip stored in the wrong slot
    // shows up as a wrong level.
    for (int i = 0; i < Spells::kCount; ++i) {
        const auto type = static_cast<Spells::SpellType>(i);
        fighter->GetComponent<AudioSource>()->Stop();
        controller->SpellSoundEffect(type);
        EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.4f + 0.01f * static_cast<float>(i)) << Spells::Name(type);
    }
    // Silences the last spell, so that a count of zero speaks for the out-of-range calls alone.
    fighter->GetComponent<AudioSource>()->Stop();
    // One below the range, the first value past it, and one far outside.
    for (int outside : {-1, Spells::kCount, 1000})
        controller->SpellSoundEffect(static_cast<Spells::SpellType>(outside));
    EXPECT_EQ(voices(), 0);
}

TEST_F(FighterVoice, TheShippedClipsAllLoadAndTreatmentSoundsLikeItsFile) {
    const FighterSounds sounds = FighterSounds::Load();
    EXPECT_EQ(Log::Count("WavFile"), 0);
    ASSERT_EQ(sounds.attack.size(), 3u);
    for (const auto& hit : sounds.attack) EXPECT_TRUE(hit);
    ASSERT_TRUE(sounds.miss);
    ASSERT_TRUE(sounds.lvlUp);
    EXPECT_EQ(sounds.lvlUp->name(), "Audio/lvlUp");
    ASSERT_TRUE(sounds.critical);
    EXPECT_EQ(sounds.critical->name(), "Audio/critical");
    for (int i = 0; i < Spells::kCount; ++i) {
        const auto& clip = sounds.spells[static_cast<std::size_t>(i)];
        ASSERT_TRUE(clip) << i;
        // The clip's name is built from the spell's name, so renaming a spell means renaming its
        // sound as well.
        EXPECT_EQ(clip->name(), "Audio/" + std::string(Spells::Name(static_cast<Spells::SpellType>(i))));
    }

    auto* controller = Sounds(sounds);
    controller->SpellSoundEffect(Spells::treatment);
    const AudioClip& treatment = *sounds.spells[Spells::treatment];
    // The comparison below goes sample by sample against a one-channel mix, which only lines up
    // for a mono clip.
    ASSERT_EQ(treatment.channels(), 1);
    // Mixing at the clip's own rate avoids resampling, so the 512 mixed samples must equal the
    // clip's first 512.
    const std::vector<float> mixed = Mix(mixer, 512, treatment.sampleRate());
    for (std::size_t i = 0; i < mixed.size(); ++i) ASSERT_FLOAT_EQ(mixed[i], treatment.samples()[i]) << i;
}

TEST_F(FighterVoice, ALevelUpPlaysTheBurstAndTheSound) {
    ParticleController* effects = FighterPresentation::AddParticleEffects(*fighter);
    auto* sounds = Sounds(Tones());
    effects->LvlUpEffect();
    sounds->LvlUpSound();
    world.Step(2);
    EXPECT_GT(effects->lvlUpParticle->particleCount(), 0);
    EXPECT_EQ(voices(), 1);
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.3f);
}

TEST_F(FighterVoice, ASoundAskedForBeforeStartStillPlays) {
    FighterSounds sounds;
    sounds.miss = Tone(0.2f);
    // Calls AddSounds directly, since the Sounds helper would step a frame and let Start run
    // first.
    auto* controller = FighterPresentation::AddSounds(*fighter, sounds);
    controller->AttackMissSound();  // struck in the frame it appeared
    EXPECT_EQ(voices(), 1);
}

TEST_F(FighterVoice, MissingClipsAndAMissingSourceAreSkipped) {
    auto* controller = Sounds(FighterSounds{});
    controller->AttackSound();  // an empty list of hits
    controller->AttackMissSound();
    controller->LvlUpSound();
    controller->SpellSoundEffect(Spells::treatment);
    EXPECT_EQ(voices(), 0);

    GameObject* mute = world.Create("Mute");
    // Added by hand, so there is no AudioSource beside it; the step below runs its Start, which
    // logs the lack.
    auto* alone = mute->AddComponent<CharacterAudioSourceController>();
    alone->lvlUp = Tone(0.3f);
    world.Step();
    EXPECT_TRUE(Log::Contains("has no AudioSource"));
    alone->LvlUpSound();
    // Asks the mixer for its total, as voices() would look only at the fighter's source and miss a
    // sound from this object.
    EXPECT_EQ(mixer.voiceCount(), 0);
}

}  // namespace
}  // namespace qm
