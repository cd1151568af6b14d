#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "combat/CharacterStats.h"
#include "framework/UpdateManager.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {

constexpr int kFighterLayer = 10;

/// A headless battle ground without any manager: physics, animation and the
/// tick walk run, and every random draw is scripted.
class CombatTest : public ::testing::Test {
protected:
    using DamageInfo = CharacterStats::DamageInfo;

    /// Past the scripted draws every integer draw is 99, so any chance under
    /// 99 fails and a float spread lands near its top.
    static constexpr int kUnlucky = 99;

    CombatTest() {
        world.engine.AddSystem<PhysicsSystem>();
        world.engine.AddSystem<AnimationSystem>();
        world.Create("UpdateManager")->AddComponent<UpdateManager>();
    }

    /// A fighter with its feet at `feet` facing `yawDegrees` from +z: 100 hit
    /// points, damage 10, speed 5, every chance 0. `setup` runs before the
    /// fighter's creation step, as scene data would.
    CharacterStats* Fighter(const std::string& name, Vector3 feet = {}, float yawDegrees = 0.0f,
                            const std::function<void(CharacterStats&)>& setup = {}) {
        GameObject* object = world.Create(name);
        object->SetActive(false);
        object->transform().SetPosition(feet);
        object->transform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
        CharacterStats* stats = Outfit(*object, setup);
        object->SetActive(true);
        return stats;
    }

    /// Gives `object` a fighter's components and numbers (see Fighter).
    static CharacterStats* Outfit(GameObject& object,
                                  const std::function<void(CharacterStats&)>& setup = {}) {
        object.SetLayer(kFighterLayer);
        object.AddComponent<Rigidbody>()->SetIsKinematic(true);
        object.AddComponent<CapsuleCollider>(0.5f, 2.0f)->SetCenter({0.0f, 1.0f, 0.0f});
        object.AddComponent<Animator>(FighterController());
        auto* stats = object.AddComponent<CharacterStats>();
        stats->name = object.name();
        stats->maxHp = stats->currentHp = 100.0f;
        stats->damage = 10.0f;
        stats->movementSpeed = 5.0f;
        if (setup) setup(*stats);
        return stats;
    }

    /// A blow of exactly `value` that cannot be dodged (so it draws nothing).
    static DamageInfo Blow(CharacterStats* attacker, float value, bool bleeding = false) {
        DamageInfo info;
        info.damageValue = value;
        info.isBleeding = bleeding;
        info.attackCharacter = attacker;
        info.cantВodge = true;
        info.attackerName = attacker ? attacker->name : std::string();
        return info;
    }

    static std::uint32_t Draw(int result) { return Random::RawFor(result, 0, 100); }
    static constexpr std::uint32_t kLowestFloat = 0u;            // a float spread's bottom end
    static constexpr std::uint32_t kHighestFloat = 0xFFFFFFFFu;  // its top end

    /// The next raw draws, in order.
    void Script(std::initializer_list<std::uint32_t> raws) { script.insert(script.end(), raws); }

    static std::shared_ptr<const AnimatorController> FighterController() {
        static const auto controller = AnimatorController::Load("Animation/Fighter");
        return controller;
    }

    HeadlessWorld world;
    std::deque<std::uint32_t> script;
    Random::ScopedSource source{[this] {
        if (script.empty()) return Draw(kUnlucky);
        std::uint32_t raw = script.front();
        script.pop_front();
        return raw;
    }};
};

}  // namespace qm::testing
