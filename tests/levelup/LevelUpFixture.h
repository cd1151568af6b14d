#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "spells/SpellWorld.h"
#include "support/OverlayRig.h"

namespace qm::testing {

/// The spell ground with the level-up choices on a minimal overlay, and the
/// player tagged "Player". The spell pool is four self-buffs, the upgrade
/// pool all seven upgrades in their order; every random draw is scripted.
class LevelUpTest : public SpellTest {
protected:
    static constexpr std::array<Spells::SpellType, 4> kSpellPool{Spells::shield, Spells::berserk,
                                                                 Spells::treatment, Spells::acceleration};

    LevelUpTest() : rig(*world.Create("Overlay")) {
        rig.choices->spellTypes.assign(kSpellPool.begin(), kSpellPool.end());
        player = Caster("Player", {}, [](CharacterStats& stats) {
            stats.isPlayer = true;
            stats.gameObject().SetTag("Player");
        });
    }

    /// The three draws of one offer from a pool of `poolSize`: each pick is an
    /// index into what is left of the pool after the earlier picks.
    void ScriptOffer(int poolSize, std::array<int, 3> picks) {
        for (int p = 0; p < 3; ++p) Script({Random::RawFor(picks[p], 0, poolSize - p)});
    }
    /// A bot's pick of offer entry `k`.
    void ScriptPick(int k) { Script({Random::RawFor(k, 0, 3)}); }

    static std::vector<std::string> Names(std::initializer_list<Spells::SpellType> spells) {
        std::vector<std::string> names;
        for (Spells::SpellType type : spells) names.emplace_back(Spells::Name(type));
        return names;
    }
    static std::vector<std::string> Names(std::initializer_list<Upgrads::UpgradType> upgrades) {
        std::vector<std::string> names;
        for (Upgrads::UpgradType type : upgrades) names.emplace_back(Upgrads::Name(type));
        return names;
    }

    /// One frame, so that spells learned in this one have started and know
    /// their kind; then the kinds of the fighter's spells in list order,
    /// "<none>" for an empty entry.
    std::vector<std::string> SpellKinds(const CharacterStats& fighter) {
        world.Step();
        std::vector<std::string> kinds;
        for (const Ref<ISpell>& ref : fighter.spellList) {
            ISpell* spell = ref.Get();
            kinds.emplace_back(spell ? Spells::Name(spell->ReturnSpellType()) : "<none>");
        }
        return kinds;
    }

    /// Which spell buttons are shown, in button order.
    std::array<bool, 3> ButtonsShown() const {
        std::array<bool, 3> shown{};
        for (std::size_t k = 0; k < shown.size(); ++k)
            shown[k] = rig.spellButtons[k]->gameObject().activeSelf();
        return shown;
    }

    OverlayRig rig;
    CharacterStats* player = nullptr;
};

}  // namespace qm::testing
