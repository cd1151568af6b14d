#pragma once

#include <vector>

#include "combat/CharacterStats.h"
#include "platform/core/Ref.h"

namespace qm {

/// The reach of the area spells: which fighters a strike or pulse around its
/// caster acts on, and the blow it hands each of them.
class AreaQuery {
public:
    /// Every other fighter with a collider, on any layer, that touches the
    /// sphere of `radius` units around the caster's ground point (its x and z
    /// at height 0, whatever height the caster stands at), in the physics
    /// query's order. A fighter is found through the rigid body its collider
    /// is attached to, once per such collider; the caster itself never.
    ///
    /// The list is taken before anything is struck, so what the blows do
    /// (a death switching colliders off) does not change who is acted on.
    static std::vector<Ref<CharacterStats>> FightersAround(const CharacterStats& caster, float radius);

    /// A blow of `value` by `caster`, never critical.
    static CharacterStats::DamageInfo BlowBy(CharacterStats& caster, float value, bool bleeding,
                                             bool cantDodge);

    /// `blow` handed to every fighter around `caster` within `radius` units
    /// (see FightersAround); returns how many were handed it, whatever it did to them.
    static int StrikeAround(const CharacterStats& caster, float radius,
                            const CharacterStats::DamageInfo& blow);
};

}  // namespace qm
