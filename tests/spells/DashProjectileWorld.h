#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "combat/CharacterMechanics.h"
#include "combat/CharacterStats.h"
#include "framework/XMLManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "presentation/FighterPresentation.h"
#include "scenes/FighterTemplates.h"
#include "scenes/GameSystems.h"
#include "spells/SkillShot.h"
#include "spells/Spell.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {

/// A headless battle ground for the dashes and the projectiles: the real
/// player and bot templates with their managers (the real spell document
/// loaded), a floor on layer 9, physics, animation and sound running, and
/// every random draw scripted (past the script: 99).
class DashProjectileTest : public ::testing::Test {
protected:
    static constexpr float kFrame = HeadlessWorld::kFrame;
    static constexpr int kWallLayer = 8;
    static constexpr int kFloorLayer = 9;

    DashProjectileTest() : audio(world.engine.AddSystem<AudioSystem>()) {
        AddSimulationSystems(world.engine);
        const FighterSounds sounds = FighterSounds::Load();
        botTemplate = FighterTemplates::CreateBotTemplate(*world.scene, sounds);
        FighterTemplates::AddSceneManagers(*world.scene, botTemplate);
        Box("Floor", {0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f}, kFloorLayer);
        GameObject* object = FighterTemplates::CreatePlayer(*world.scene, sounds);
        player = object->GetComponent<CharacterStats>();
        mechanics = object->GetComponent<CharacterMechanics>();
        world.Step(3);  // settled on the floor
    }

    /// Replaces the parsed spell document; spells learned afterwards read it.
    void SpellDocument(const std::string& xml) {
        ASSERT_TRUE(XMLManager::instance()->SpellConfigs.load_string(xml.c_str()));
    }
    /// One element's three numbers under a "Configs" root.
    static std::string Element(const char* name, float modifier, float cooldown, float duration) {
        return "<" + std::string(name) + " SpellModifier=\"" + std::to_string(modifier) + "\" Cooldown=\"" +
               std::to_string(cooldown) + "\" Duration=\"" + std::to_string(duration) + "\"/>";
    }
    void OnlySpell(const char* name, float modifier, float cooldown, float duration) {
        SpellDocument("<Configs>" + Element(name, modifier, cooldown, duration) + "</Configs>");
    }

    /// `fighter` learns S as the level-up choice does, and the spell starts.
    template <class S>
    S* Learn(CharacterStats& fighter) {
        S* spell = fighter.gameObject().AddComponent<S>();
        fighter.spellList.emplace_back(spell);
        world.Step();
        EXPECT_TRUE(spell->HasStarted());
        return spell;
    }

    /// A bot cloned from the template with its feet at `feet`, facing `yaw`.
    CharacterStats* Bot(Vector3 feet, float yaw = 180.0f) {
        GameObject* clone = Object::Instantiate(botTemplate, feet, Quaternion::Euler(0.0f, yaw, 0.0f));
        clone->SetName("Bot " + std::to_string(++bots));
        auto* stats = clone->GetComponent<CharacterStats>();
        stats->name = clone->name();
        return stats;
    }

    GameObject* Box(std::string name, Vector3 centre, Vector3 size, int layer = kWallLayer) {
        GameObject* object = world.Create(std::move(name));
        object->SetLayer(layer);
        object->transform().SetPosition(centre);
        object->AddComponent<BoxCollider>(size);
        return object;
    }

    /// Puts the player at `feet` facing `yaw` degrees from +z.
    void PlacePlayer(Vector3 feet, float yaw) {
        player->transform().SetPosition(feet);
        player->transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        world.Step(2);
    }
    Vector3 Feet() const { return player->transform().position(); }

    /// Sounds the fighter's own source is playing.
    int Voices(const CharacterStats& fighter) const {
        return audio.output()->VoiceCountOf(fighter.GetComponent<AudioSource>()->handle());
    }

    /// Voices started in the whole world so far, also those that have played out.
    std::uint64_t VoicesStarted() const { return audio.output()->startedVoiceCount(); }

    /// Steps until `done` holds, at most `limit` frames; the frames stepped.
    template <class Done>
    int StepUntil(Done done, int limit = 600) {
        int frames = 0;
        while (!done() && frames < limit) {
            world.Step();
            ++frames;
        }
        return frames;
    }

    static std::vector<SkillShot*> Projectiles() { return FindObjectsOfType<SkillShot>(); }

    HeadlessWorld world;
    AudioSystem& audio;
    GameObject* botTemplate = nullptr;
    CharacterStats* player = nullptr;
    CharacterMechanics* mechanics = nullptr;
    int bots = 0;
    std::deque<std::uint32_t> script;
    Random::ScopedSource source{[this] {
        if (script.empty()) return Random::RawFor(99, 0, 100);
        std::uint32_t raw = script.front();
        script.pop_front();
        return raw;
    }};
};

}  // namespace qm::testing
