#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/CombatFixture.h"
#include "framework/ConfigsManager.h"
#include "framework/XMLManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "presentation/FighterPresentation.h"
#include "presentation/ParticleController.h"
#include "spells/ISpell.h"
#include "spells/Spell.h"

namespace qm::testing {

/// One element of a spell document written by a test.
struct SpellNumbers {
    std::string element;
    float spellModifier = 0.0f;
    float cooldown = 0.0f;
    float duration = 0.0f;
};

/// A headless battle ground for spells: the combat fixture's physics,
/// animation and scripted draws, an audio output, and the configuration
/// managers holding the real spell document (tests that need exact numbers
/// put their own in with `UseSpellDocument` before the spells start).
/// Casters carry particle effects and spell sounds; victims are the plain
/// fighters of the combat fixture.
class SpellTest : public CombatTest {
protected:
    SpellTest() : audio(world.engine.AddSystem<AudioSystem>()) {
        GameObject* managers = world.Create("Managers");
        managers->AddComponent<ConfigsManager>();
        xml = managers->AddComponent<XMLManager>();
        world.Step();  // frame time is 1/60 s from here on
    }

    /// Replaces the parsed spell document with `text`.
    void UseSpellDocument(const std::string& text) {
        ASSERT_TRUE(xml->SpellConfigs.load_string(text.c_str())) << text;
    }
    /// A document with root "Configs" and one element per entry.
    void UseSpells(const std::vector<SpellNumbers>& spells) {
        std::string text = "<Configs>";
        for (const SpellNumbers& s : spells) {
            text += "<" + s.element + " SpellModifier=\"" + std::to_string(s.spellModifier) +
                    "\" Cooldown=\"" + std::to_string(s.cooldown) + "\" Duration=\"" +
                    std::to_string(s.duration) + "\"/>";
        }
        UseSpellDocument(text + "</Configs>");
    }

    /// A fighter of the combat fixture that also shows the spells' effects
    /// and plays their sounds.
    CharacterStats* Caster(const std::string& name = "Caster", Vector3 feet = {},
                           const std::function<void(CharacterStats&)>& setup = {}) {
        return Fighter(name, feet, 0.0f, [&](CharacterStats& stats) {
            FighterPresentation::AddParticleEffects(stats.gameObject());
            FighterPresentation::AddSounds(stats.gameObject(), Sounds());
            if (setup) setup(stats);
        });
    }

    /// Attaches spell S to `fighter` and lists it, as a level-up choice does.
    /// It starts on the next frame.
    template <class S>
    S* Learn(CharacterStats* fighter) {
        auto* spell = fighter->gameObject().AddComponent<S>();
        fighter->spellList.emplace_back(static_cast<ISpell*>(spell));
        return spell;
    }
    /// Learn, then one frame so the spell has started and is ready.
    template <class S>
    S* LearnReady(CharacterStats* fighter) {
        S* spell = Learn<S>(fighter);
        world.Step();
        return spell;
    }

    /// Spell sounds played on `fighter` so far (nothing mixes them away headless).
    int Voices(const CharacterStats* fighter) const {
        return audio.output()->VoiceCountOf(fighter->GetComponent<AudioSource>()->handle());
    }
    /// Voices started in the whole world so far; unlike `Voices` it still
    /// counts a clip that has played out.
    std::uint64_t VoicesStarted() const { return audio.output()->startedVoiceCount(); }

    /// Frames stepped until `done` holds, at most `limitSeconds` of them; the
    /// seconds they took.
    float SecondsUntil(const std::function<bool()>& done, float limitSeconds = 60.0f) {
        int frames = 0;
        const int limit = static_cast<int>(limitSeconds / HeadlessWorld::kFrame);
        while (!done() && frames < limit) {
            world.Step();
            ++frames;
        }
        return static_cast<float>(frames) * HeadlessWorld::kFrame;
    }

    /// How far from a caster's ground point a fixture fighter's feet may
    /// stand for its capsule (radius 0.5, lowest sphere centred 0.5 above the
    /// feet) to still touch a sphere of `radius` at height 0.
    static float EdgeOfReach(float radius) {
        constexpr float r = 0.5f;
        return std::sqrt((radius + r) * (radius + r) - r * r);
    }

    static constexpr float kFrameTolerance = 3.0f * HeadlessWorld::kFrame;  // the ends of a timer, s

    AudioSystem& audio;
    XMLManager* xml = nullptr;

private:
    static const FighterSounds& Sounds() {
        static const FighterSounds sounds = [] {
            FighterSounds tones;
            for (auto& clip : tones.spells)
                clip = AudioClip::Create("spell", std::vector<float>(64, 0.1f), 1, 8000);
            return tones;
        }();
        return sounds;
    }
};

}  // namespace qm::testing
