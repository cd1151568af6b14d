// The factory attaches every kind of spell, and the shipped document gives
// each the numbers it needs, on the real player of a battle ground.
#include <string>

#include "DashProjectileWorld.h"
#include "platform/core/Log.h"
#include "spells/SpellFactory.h"

namespace qm::testing {
namespace {

using SpellFactoryTest = DashProjectileTest;

TEST_F(SpellFactoryTest, EveryKindIsAttachedAsItsOwnClassAndStartsFromTheShippedDocument) {
    Log::Clear();
    for (int i = 0; i < Spells::kCount; ++i) {
        const auto type = static_cast<Spells::SpellType>(i);
        SCOPED_TRACE(std::string(Spells::Name(type)));
        ASSERT_TRUE(SpellFactory::Implemented(type));
        ISpell* spell = SpellFactory::Attach(player->gameObject(), type);
        ASSERT_NE(spell, nullptr);
        world.Step();
        auto* base = dynamic_cast<Spell*>(spell);
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->HasStarted());
        EXPECT_EQ(spell->ReturnSpellType(), type);
        EXPECT_FALSE(spell->ReturnCdState()) << "ready at once";
        EXPECT_GT(base->cooldown, 0.0f);
    }
    EXPECT_TRUE(Log::Entries().empty()) << Log::Entries().front().message;
}

TEST_F(SpellFactoryTest, TheDashesAndProjectilesHaveTheirNumbersInTheShippedDocument) {
    struct Expect {
        Spells::SpellType type;
        bool dash;      // needs an active time
        bool modifier;  // uses "SpellModifier"
    };
    for (const Expect& e : {Expect{Spells::jerk, true, false}, Expect{Spells::fieryLunge, true, true},
                            Expect{Spells::deafeningWave, true, true}, Expect{Spells::stunShot, false, true},
                            Expect{Spells::iceBall, false, true}, Expect{Spells::bloodySphere, false, true},
                            Expect{Spells::powerWave, false, true}}) {
        SCOPED_TRACE(std::string(Spells::Name(e.type)));
        auto* spell = dynamic_cast<Spell*>(SpellFactory::Attach(player->gameObject(), e.type));
        ASSERT_NE(spell, nullptr);
        world.Step();
        if (e.dash) {
            // Long enough to carry the player past a fighter in its way, short
            // enough not to cross the arena (30 units per second).
            EXPECT_GE(spell->duration, 0.2f);
            EXPECT_LE(spell->duration, 0.5f);
        }
        if (e.modifier) {
            EXPECT_GT(spell->spellModifier, 0.0f);
        }
        // Longer than a projectile's 3 s flight, so a fighter has at most one in the air.
        EXPECT_GT(spell->cooldown, 3.0f);
    }
}

}  // namespace
}  // namespace qm::testing
