/*
 * Folds each fighter the scene lookup returns into one running 64-bit hash, then adds how many
 * there were. The order in which values are fed in is part of the result, so adding, dropping or
 * moving a field changes the fingerprint, and one stored before such a change no longer compares.
 */
#include "app/FighterHash.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "combat/CharacterStats.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "spells/ISpell.h"

namespace qm {
namespace {

class Fnv {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void Value(T value) {
        // Hashes the value's own bytes, so T must have no padding; 0.0f and -0.0f count as
        // different.
        Bytes(&value, sizeof value);
    }
    void Text(std::string_view text) {
        // The length goes first so that neighbouring texts cannot run together: "ab", "c" differs
        // from "a", "bc".
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    std::uint64_t hash() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void Fighter(Fnv& h, CharacterStats& f) {
    h.Text(f.name);
    for (float value :
         {f.maxHp, f.currentHp, f.damage, f.movementSpeed, f.attackSpeed, f.criticalChance, f.vampirism,
          f.chanceBleeding, f.chanceDodge, f.regeneration, f.timeLastDamage, f.timeLastRegeneration})
        h.Value(value);
    for (std::int32_t value :
         {f.lvl, f.currentExp, f.maxExp, f.levelingPoints, f.killCount, f.coinsCount, f.expForKillingl})
        h.Value(value);
    for (bool flag : {f.isPlayer, f.invulnerability, f.shield, f.stun, f.isDead}) h.Value(flag);
    h.Value(f.spellList.size());
    for (const Ref<ISpell>& ref : f.spellList) {
        ISpell* spell = ref.Get();
        // An empty reference still adds -1 and false, so it is not the same as a shorter list.
        h.Value(spell ? static_cast<std::int32_t>(spell->ReturnSpellType()) : -1);
        h.Value(spell ? spell->ReturnCdState() : false);
    }
    const Transform& t = f.transform();
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    for (float value : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.Value(value);
}

}  // namespace

std::uint64_t FighterHash() {
    Fnv h;
    std::uint64_t count = 0;
    for (CharacterStats* fighter : FindObjectsOfType<CharacterStats>()) {
        Fighter(h, *fighter);
        ++count;
    }
    h.Value(count);
    return h.hash();
}

std::string HashText(std::uint64_t hash) {
    // Sixteen digits and the terminating null; 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace qm
