/*
 * Fills one atlas from three sources: two fixed name lists and the caller's item names. The same
 * string picks the drawing and becomes the atlas key.
 */
#include "Pictures.h"

#include <cstdio>

#include "Icons.h"

namespace qm::tools {

const std::vector<std::string>& SpellIconNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = {
        "stunShot",   "iceBall",         "bloodySphere", "powerWave",   "jerk",      "deafeningWave",
        "fieryLunge", "invulnerability", "treatment",    "shield",      "berserk",   "acceleration",
        "poisonAura", "frostExplosion",  "iceStorm",     "vampireBlow", "deathBlow", "circularKick"};
    return names;
}

const std::vector<std::string>& UpgradeIconNames() {
    static const std::vector<std::string> names = {
        "chanceBleeding",     "criticalStrikeChance", "damageIncrease",         "attackSpeedIncrease",
        "increasedMoveSpeed", "increaseMaxHp",        "increaseVampirismEffect"};
    return names;
}

AtlasWriter MakeIconAtlas(const std::vector<std::string>& itemSprites) {
    AtlasWriter atlas("Icons");
    // A name here needs a row spelled alike in kSpells; otherwise SpellIcon's default Bitmap is
    // added under it.
    for (const std::string& name : SpellIconNames()) atlas.Add(name, SpellIcon(name));
    for (const std::string& name : UpgradeIconNames()) atlas.Add(name, UpgradeIcon(name));
    for (const std::string& item : itemSprites) atlas.Add(item, ItemIcon(item));
    return atlas;
}

}  // namespace qm::tools
