/*
 * Finds the fighters around a caster, builds the blow a spell deals and hands it out.
 * FightersAround collects handles first; StrikeAround then walks them with one ready-made blow,
 * such as BlowBy makes. A spell that adds its own effect to each victim can walk the list itself.
 */
#include "spells/AreaQuery.h"

#include "combat/FighterLookup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace qm {

std::vector<Ref<CharacterStats>> AreaQuery::FightersAround(const CharacterStats& caster, float radius) {
    const Vector3 position = caster.transform().position();
    std::vector<Ref<CharacterStats>> fighters;
    Scene* scene = caster.gameObject().scene();
    // Without a scene there is no lookup to ask, so the list is empty and StrikeAround returns 0.
    if (!scene) return fighters;
    FighterLookup& lookup = scene->Service<FighterLookup>();
    // A caster at (4, 2, 7) searches around (4, 0, 7), so its own height leaves the reach
    // unchanged.
    for (Collider* collider : Physics::OverlapSphere({position.x, 0.0f, position.z}, radius)) {
        CharacterStats* fighter = lookup.FighterOf(*collider);
        if (!fighter || fighter == &caster) continue;
        fighters.emplace_back(fighter);
    }
    return fighters;
}

CharacterStats::DamageInfo AreaQuery::BlowBy(CharacterStats& caster, float value, bool bleeding,
                                             bool cantDodge) {
    CharacterStats::DamageInfo blow;
    blow.damageValue = value;
    blow.isBleeding = bleeding;
    blow.isCritical = false;
    blow.attackCharacter = &caster;
    blow.cantВodge = cantDodge;
    blow.attackerName = caster.name;
    return blow;
}

int AreaQuery::StrikeAround(const CharacterStats& caster, float radius,
                            const CharacterStats::DamageInfo& blow) {
    int struck = 0;
    for (const Ref<CharacterStats>& found : FightersAround(caster, radius)) {
        // A fighter destroyed by an earlier blow's consequences is passed over.
        CharacterStats* fighter = found.Get();
        if (!fighter) continue;
        fighter->TakeDamage(blow);
        ++struck;
    }
    return struck;
}

}  // namespace qm
