/*
 * Checks that changes of hit points show a floating number of the right kind over the right
 * fighter. The fixture builds a popup template whose colours encode the kind, and NewPopups turns
 * the popups that appeared since its last call into short strings. Each test therefore calls
 * NewPopups once before acting, to discard anything already there, and again after each step it
 * wants to judge.
 */
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CombatFixture.h"
#include "framework/GameAssets.h"
#include "platform/core/Find.h"
#include "platform/ui/TextMesh.h"
#include "presentation/CharacterUI.h"
#include "presentation/DamagePopup.h"

namespace qm::testing {
namespace {

// The order has to match the tints array in the fixture's constructor, since a popup's kind is
// recovered as an index into this list.
const char* const kKinds[] = {"normal", "critically", "healing", "dodge", "bleeding"};

/// Fighters with their overhead panel, in a scene whose popup template tints
/// each kind of number differently, so a popup tells its kind by its colour.
class PopupTest : public CombatTest {
protected:
    PopupTest() {
        GameObject* popup = world.scene->CreateTemplate("Popup");
        auto* numbers = popup->AddComponent<DamagePopup>();
        // Kinds get red values from 0.1 to 0.5. NewPopups reverses this: 0.3 times 10, rounded,
        // less 1 gives index 2, healing.
        Color* tints[] = {&numbers->normalColor, &numbers->criticallyColor, &numbers->healingColor,
                          &numbers->dodgeColor, &numbers->bleedingColor};
        for (int kind = 0; kind < 5; ++kind)
            *tints[kind] = Color{0.1f * static_cast<float>(kind + 1), 0.0f, 0.0f};
        popup->CreateChild("Text")->AddComponent<TextMesh>();
        world.Create("GameAssets")->AddComponent<GameAssets>()->pfDamagePopup = popup;
    }

    CharacterStats* WithPanel(const std::string& name, Vector3 feet) {
        // The panel is added in the setup callback, so it is there before the fighter's creation
        // step.
        return Fighter(name, feet, 0.0f,
                       [](CharacterStats& s) { s.gameObject().AddComponent<CharacterUI>(); });
    }

    /// The popups shown since the last call, oldest first, as "who kind text"
    /// where who is the fighter standing at the popup's x.
    std::vector<std::string> NewPopups() {
        std::vector<std::string> shown;
        for (DamagePopup* popup : FindObjectsOfType<DamagePopup>()) {
            // A popup is identified by index and generation together, so a new popup that reuses
            // an old index still counts as new.
            if (!seen.insert({popup->handle().index, popup->handle().generation}).second) continue;
            const TextMesh* text = popup->GetComponentInChildren<TextMesh>();
            const int kind = static_cast<int>(text->color().r * 10.0f + 0.5f) - 1;
            // The sign of x names the fighter, so tests must place the attacker at negative x and
            // the target at positive x.
            const std::string who = popup->transform().position().x < 0.0f ? "attacker" : "target";
            shown.push_back(who + " " + (kind >= 0 && kind < 5 ? kKinds[kind] : "?") + " " + text->text());
        }
        return shown;
    }

    std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
};

using Shown = std::vector<std::string>;

TEST_F(PopupTest, EveryChangeOfHitPointsShowsANumberOfItsKind) {
    CharacterStats* attacker = WithPanel("Attacker", {-5.0f, 0.0f, 0.0f});
    CharacterStats* target = WithPanel("Target", {5.0f, 0.0f, 0.0f});
    NewPopups();

    DamageInfo dodgeable = Blow(attacker, 10.0f);
    dodgeable.cantВodge = false;
    target->chanceDodge = 50.0f;
    Script({Draw(10)});
    target->TakeDamage(dodgeable);
    EXPECT_EQ(NewPopups(), (Shown{"target dodge Мимо"}));

    target->TakeDamage(Blow(attacker, 10.0f));
    DamageInfo critical = Blow(attacker, 8.0f);
    critical.isCritical = true;
    target->TakeDamage(critical);
    EXPECT_EQ(NewPopups(), (Shown{"target normal 10", "target critically 8"}));

    target->shield = true;
    target->TakeDamage(Blow(attacker, 1.0f));
    EXPECT_EQ(NewPopups(), (Shown{"target normal 0"})) << "a shielded blow of 1 still shows its 0";
    target->shield = false;

    // 10% of 5 is 0.5, raised to the minimum of 1. The popup shows that amount even though the cap
    // leaves no room to heal.
    attacker->vampirism = 10.0f;  // at full health, and still shown
    target->TakeDamage(Blow(attacker, 5.0f));
    EXPECT_EQ(NewPopups(), (Shown{"target normal 5", "attacker healing +1"}));

    target->BleedingEffectDamage(2, attacker);
    target->Healing(3);
    EXPECT_EQ(NewPopups(), (Shown{"target bleeding 2", "target healing +3"}));

    target->invulnerability = true;
    target->TakeDamage(Blow(attacker, 10.0f, true));
    EXPECT_TRUE(NewPopups().empty()) << "an ignored blow shows nothing";
}

TEST_F(PopupTest, RegenerationShowsItsStepTruncated) {
    CharacterStats* fighter = WithPanel("Fighter", {5.0f, 0.0f, 0.0f});
    fighter->regeneration = 2.5f;
    fighter->currentHp = 50.0f;
    // Puts the last damage far enough back that the pause before regeneration is already over.
    fighter->timeLastDamage = 0.0f;
    NewPopups();
    // Two frames are enough for one regeneration step and far too short for a second. The text
    // drops the fraction of 2.5, while the hit points keep it.
    world.Step(2);
    EXPECT_EQ(NewPopups(), (Shown{"target healing +2"}));
    EXPECT_EQ(fighter->currentHp, 52.5f);
}

}  // namespace
}  // namespace qm::testing
