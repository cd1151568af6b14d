#include "spells/SpellFactory.h"

#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "spells/ISpell.h"

namespace qm {
namespace {

using Maker = ISpell* (*)(GameObject&);

template <class T>
ISpell* Make(GameObject& fighter) {
    return fighter.AddComponent<T>();
}

// One entry per value; an empty entry is a kind whose class the game lacks.
constexpr std::array<Maker, Spells::kCount> kMakers = [] {
    std::array<Maker, Spells::kCount> makers{};
    return makers;
}();

Maker MakerFor(Spells::SpellType type) {
    if (type < 0 || type >= Spells::kCount) return nullptr;
    return kMakers[static_cast<std::size_t>(type)];
}

}  // namespace

ISpell* SpellFactory::Attach(GameObject& fighter, Spells::SpellType type) {
    Maker make = MakerFor(type);
    if (!make) {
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
