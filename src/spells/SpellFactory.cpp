/*
 * Turns a spell type into a component on a fighter, through a table of maker functions indexed by
 * the type's value. Attaching and the availability check share one lookup, so they agree on which
 * types have a class. A type without a maker is logged and yields null, and the fighter is left
 * unchanged.
 */
#include "spells/SpellFactory.h"

#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "spells/Acceleration.h"
#include "spells/Berserk.h"
#include "spells/CircularKick.h"
#include "spells/DeathBlow.h"
#include "spells/FrostExplosion.h"
#include "spells/Healing.h"
#include "spells/ISpell.h"
#include "spells/IceStorm.h"
#include "spells/Invulnerability.h"
#include "spells/PoisonAura.h"
#include "spells/Shield.h"
#include "spells/VampireBlow.h"

namespace qm {
namespace {

using Maker = ISpell* (*)(GameObject&);

template <class T>
ISpell* Make(GameObject& fighter) {
    // The new component's pointer converts to ISpell here, which gives every instantiation the one
    // signature the table stores; T must therefore derive from ISpell.
    return fighter.AddComponent<T>();
}

// One entry per value; an empty entry is a kind whose class the game lacks.
constexpr std::array<Maker, Spells::kCount> kMakers = [] {
    // Value-initialized, so an entry not assigned below stays null and reads as having no class.
    std::array<Maker, Spells::kCount> makers{};
    makers[Spells::acceleration] = &Make<Acceleration>;
    makers[Spells::berserk] = &Make<Berserk>;
    makers[Spells::circularKick] = &Make<CircularKick>;
    makers[Spells::deathBlow] = &Make<DeathBlow>;
    makers[Spells::frostExplosion] = &Make<FrostExplosion>;
    makers[Spells::iceStorm] = &Make<IceStorm>;
    makers[Spells::invulnerability] = &Make<Invulnerability>;
    makers[Spells::poisonAura] = &Make<PoisonAura>;
    makers[Spells::shield] = &Make<Shield>;
    makers[Spells::treatment] = &Make<Healing>;
    makers[Spells::vampireBlow] = &Make<VampireBlow>;
    return makers;
}();

Maker MakerFor(Spells::SpellType type) {
    // Checked before indexing, because a cast integer can lie outside the enumeration: -1 and 18
    // both give null.
    if (type < 0 || type >= Spells::kCount) return nullptr;
    return kMakers[static_cast<std::size_t>(type)];
}

}  // namespace

ISpell* SpellFactory::Attach(GameObject& fighter, Spells::SpellType type) {
    Maker make = MakerFor(type);
    if (!make) {
        // Empty for a value out of range, in which case the message shows the number instead, such
        // as "the value 18".
        const std::string_view name = Spells::Name(type);
        Log::Error(
            "SpellFactory: no spell class for " +
            (name.empty() ? "the value " + std::to_string(static_cast<int>(type)) : std::string(name)) +
            "; " + fighter.name() + " learns nothing");
        return nullptr;
    }
    return make(fighter);
}

bool SpellFactory::Implemented(Spells::SpellType type) { return MakerFor(type) != nullptr; }

}  // namespace qm
