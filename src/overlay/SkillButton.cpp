/*
 * Links a button to one entry of a fighter's spell list. Binding stores the fighter and the icon,
 * while the spell itself is looked up again on every press and tick, so a change in the list takes
 * effect without binding again.
 */
#include "overlay/SkillButton.h"

#include "combat/CharacterStats.h"
#include "platform/ui/Image.h"
#include "presentation/SpriteManager.h"
#include "spells/ISpell.h"

namespace qm {

void SkillButton::OnClone(const CloneMap& map) {
    map.Remap(imageSkill);
    map.Remap(imageCd);
    map.Remap(characterStats);
}

CharacterStats* SkillButton::characterStatsBound() const { return characterStats.Get(); }

void SkillButton::LoadSkill(CharacterStats* _characterStats, Spells::SpellType _spellType) {
    if (Image* icon = imageSkill.Get()) {
        if (SpriteManager* sprites = SpriteManager::instance()) {
            icon->SetSprite(sprites->TakeSprite(SpriteManager::kIcons, Spells::Name(_spellType)));
        }
    }
    characterStats = _characterStats;
}

ISpell* SkillButton::BoundSpell() const {
    CharacterStats* fighter = characterStats.Get();
    // The index is checked against the list's current size: with two spells, button 2 finds
    // nothing and stays idle.
    if (!fighter || numButton < 0 || numButton >= static_cast<int>(fighter->spellList.size())) return nullptr;
    return fighter->spellList[static_cast<std::size_t>(numButton)].Get();
}

void SkillButton::UseSpell() {
    CharacterStats* fighter = characterStats.Get();
    if (!fighter || fighter->stun) return;
    ISpell* spell = BoundSpell();
    // A spell still cooling down swallows the press; it is not queued for later.
    if (!spell || spell->ReturnCdState()) return;
    spell->UseSpell();
}

void SkillButton::OnTick() {
    ISpell* spell = BoundSpell();
    if (!spell || !spell->ReturnCdState()) return;
    if (Image* overlay = imageCd.Get()) overlay->SetFillAmount(spell->ReturnRecoveryTimeForButton());
}

}  // namespace qm
