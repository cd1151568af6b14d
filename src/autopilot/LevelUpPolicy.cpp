/*
 * Ranks the offered level-up cards and returns the index of one. Choose() takes the first card's
 * name to tell a spell offer from an upgrade offer, then scores every card by a fixed preference
 * list or by damage worked out from the spell document. The random policy skips the scoring and
 * uses the caller's draw. Nothing is stored between choices, so the known spells and the draw must
 * come in with each call.
 */
#include "autopilot/LevelUpPolicy.h"

#include <algorithm>
#include <cctype>

#include "framework/Spells.h"
#include "framework/Upgrads.h"
#include "framework/XMLManager.h"
#include "platform/xml/Xml.h"

namespace qm {
namespace {

// Best first; a name not in a list ranks after every listed one.
constexpr std::array<std::string_view, 7> kDamageUpgrades{
    "damageIncrease",          "attackSpeedIncrease", "criticalStrikeChance", "chanceBleeding",
    "increaseVampirismEffect", "increaseMaxHp",       "increasedMoveSpeed"};
constexpr std::array<std::string_view, 7> kSurvivalUpgrades{
    "increaseMaxHp",        "increaseVampirismEffect", "damageIncrease",    "attackSpeedIncrease",
    "criticalStrikeChance", "chanceBleeding",          "increasedMoveSpeed"};
constexpr std::array<std::string_view, 18> kEasySpells{
    "treatment",      "shield",    "circularKick",    "vampireBlow",  "berserk",       "deathBlow",
    "frostExplosion", "iceStorm",  "invulnerability", "poisonAura",   "acceleration",  "jerk",
    "fieryLunge",     "powerWave", "iceBall",         "bloodySphere", "deafeningWave", "stunShot"};

template <std::size_t N>
int Rank(const std::array<std::string_view, N>& order, std::string_view name) {
    // The position in the list is the rank, 0 being best. An unlisted name gets the list's length,
    // so 7 for the upgrades and 18 for the spells.
    const auto at = std::find(order.begin(), order.end(), name);
    return static_cast<int>(at - order.begin());
}

bool IsSpell(std::string_view name) { return Spells::Parse(name).has_value(); }

// The spell document names its elements after the classes: `Healing` for
// `treatment`, else the value name with a capital.
std::string ElementOf(std::string_view spell) {
    if (spell == "treatment") return "Healing";
    std::string element(spell);
    if (!element.empty())
        element[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(element[0])));
    return element;
}

float Number(pugi::xml_node node, const char* attribute) { return node.attribute(attribute).as_float(0.0f); }

// Index of the best card by `score` (higher is better); the first wins ties.
template <class Score>
int Best(const std::vector<std::string>& offered, Score score) {
    // Ranks are passed in negated, because the highest score wins here. The strict comparison
    // below keeps the earlier card on a tie.
    int best = 0;
    for (int i = 1; i < static_cast<int>(offered.size()); ++i) {
        if (score(offered[static_cast<std::size_t>(i)]) > score(offered[static_cast<std::size_t>(best)]))
            best = i;
    }
    return best;
}

}  // namespace

std::optional<LevelUpPolicy> LevelUpPolicy::Parse(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The index is cast straight to Kind, so kNames must stay in the order of the enum.
        if (kNames[i] == name) return LevelUpPolicy(static_cast<Kind>(i));
    }
    return std::nullopt;
}

float LevelUpPolicy::DamagePerCooldownSecond(std::string_view spell) {
    const XMLManager* xml = FindObjectOfType<XMLManager>();
    if (!xml) return 0.0f;
    const pugi::xml_node node = Xml::Child(xml->SpellConfigs.child("Configs"), ElementOf(spell));
    const float modifier = Number(node, "SpellModifier");
    const float cooldown = Number(node, "Cooldown");
    const float duration = Number(node, "Duration");
    // A missing element or attribute reads as 0, so this also covers spells the document lacks,
    // and it prevents a division by zero.
    if (!(cooldown > 0.0f)) return 0.0f;
    static constexpr std::array<std::string_view, 10> kBlows{
        "circularKick",  "deathBlow", "vampireBlow", "frostExplosion", "fieryLunge",
        "deafeningWave", "stunShot",  "iceBall",     "bloodySphere",   "powerWave"};
    // A blow lands once per cooldown: a modifier of 150 with a cooldown of 10 seconds scores 15.
    if (std::find(kBlows.begin(), kBlows.end(), spell) != kBlows.end()) return modifier / cooldown;
    // About one pulse a second while it lasts.
    if (spell == "poisonAura") return modifier * duration / cooldown;
    // The extra share of swings, at about one swing a second, while it lasts.
    if (spell == "berserk") return std::max(0.0f, modifier - 1.0f) * 100.0f * duration / cooldown;
    // Other spells tie at 0, so when all the offered ones are of this sort the first card is
    // taken.
    return 0.0f;
}

int LevelUpPolicy::Choose(const std::vector<std::string>& offered, const std::vector<std::string>& known,
                          std::uint32_t draw) const {
    if (offered.empty()) return 0;
    const int count = static_cast<int>(offered.size());
    const bool spells = IsSpell(offered.front());
    switch (kind_) {
        case Kind::random:
            // Scales the 32-bit draw to 0..count - 1. With three cards, a draw of 2^31 gives 1.5,
            // cut to 1, and the largest draw gives 2. The product needs 64 bits.
            return static_cast<int>((static_cast<std::uint64_t>(draw) * static_cast<std::uint64_t>(count)) >>
                                    32);
        case Kind::greedyDamage:
            if (spells) return Best(offered, [](const std::string& s) { return DamagePerCooldownSecond(s); });
            return Best(offered, [](const std::string& s) { return -Rank(kDamageUpgrades, s); });
        case Kind::spellsFirst:
            if (spells) {
                return Best(offered, [&](const std::string& s) {
                    const bool learned = std::find(known.begin(), known.end(), s) != known.end();
                    // The penalty of 100 outweighs the whole list of 18. A learned "shield" scores
                    // -101, below even an unlisted new spell at -18, so a learned spell is taken
                    // only when every card is already known.
                    return (learned ? -100 : 0) - Rank(kEasySpells, s);
                });
            }
            return Best(offered, [](const std::string& s) { return -Rank(kSurvivalUpgrades, s); });
    }
    return 0;
}

}  // namespace qm
