#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/HeadlessWorld.h"

namespace qm::testing {

constexpr int kFighterLayer = 10;
constexpr int kLevelLayer = 8;

/// A headless world with physics stepping, and one-line builders for the
/// bodies the game uses.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { world.engine.AddSystem<PhysicsSystem>(); }

    GameObject* Box(std::string name, Vector3 position, Vector3 size, int layer = kLevelLayer) {
        GameObject* object = world.Create(std::move(name));
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider>(size);
        return object;
    }

    /// A fighter: a capsule 2 high and 0.5 in radius standing on `feet`, with a kinematic body.
    GameObject* Fighter(std::string name, Vector3 feet) {
        GameObject* object = world.Create(std::move(name));
        object->SetLayer(kFighterLayer);
        object->transform().SetPosition(feet);
        object->AddComponent<Rigidbody>()->SetIsKinematic(true);
        object->AddComponent<CapsuleCollider>(0.5f, 2.0f)->SetCenter({0.0f, 1.0f, 0.0f});
        return object;
    }

    /// Exactly one physics step (a frame of one step's length).
    void FixedStep(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.engine.Step(0.02f);
    }

    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (Collider* collider : colliders) names.push_back(collider->name());
        return names;
    }

    HeadlessWorld world;
};

}  // namespace qm::testing
