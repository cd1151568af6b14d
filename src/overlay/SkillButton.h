#pragma once

#include "framework/MonoCached.h"
#include "framework/Spells.h"
#include "platform/core/Ref.h"

namespace qm {

class CharacterStats;
class ISpell;
class Image;

/// One of the player's three spell buttons: casts spell `numButton` of its
/// fighter's spell list when pressed and shows that spell's cooldown. It
/// ticks only while shown. A fighter or spell that is gone makes the button
/// do nothing.
class SkillButton : public MonoCached {
public:
    int numButton = 0;      ///< 0, 1 or 2: the spell's index in the fighter's spell list
    Ref<Image> imageSkill;  ///< the spell's icon
    Ref<Image> imageCd;     ///< cooldown overlay: the fraction of the cooldown still to run

    /// Binds the button to `_characterStats` and shows the icon of `_spellType`
    /// from the "Icons" atlas.
    void LoadSkill(CharacterStats* _characterStats, Spells::SpellType _spellType);
    /// The press: casts the bound spell unless the fighter is stunned or the
    /// spell is cooling down.
    void UseSpell();
    /// While the spell cools down, sets the overlay's fill to the share of the
    /// cooldown still to run; otherwise leaves the last fill as it was.
    void OnTick() override;

    /// The fighter the button casts for, or nullptr.
    CharacterStats* characterStatsBound() const;

protected:
    void OnClone(const CloneMap& map) override;

private:
    ISpell* BoundSpell() const;

    Ref<CharacterStats> characterStats;
};

}  // namespace qm
