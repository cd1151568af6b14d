/*
 * Drives the equipment screen by matching the item ids stored in the profile against piece lists
 * loaded from the catalogue. The lists must be loaded before anything resolves an id, since the
 * preview, the tabs and the searches all read them. A tab change fills the element pool and
 * selects the worn piece, and the buy, upgrade and equip actions then work on whatever selectItem
 * holds. Each action checks its own conditions again, changes the profile first and refreshes the
 * screen afterwards. Trying a piece on touches the preview character alone, so the worn ids in the
 * profile can restore it.
 */
#include "menu/EquipmentWindow.h"

#include "localization/Localization.h"
#include "localization/TextFormat.h"
#include "menu/ItemElement.h"
#include "menu/StartingSceneSoundManager.h"
#include "menu/StartingSceneUI.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "profile/CharacterEquipment.h"
#include "profile/EquipmentItem.h"
#include "profile/PlayerProfile.h"

namespace qm {
namespace {

using Part = EquipmentType::EquipmentPart;

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* live = object.Get()) live->SetActive(shown);
}

// The profile's worn id and worn reference of a part.
struct Worn {
    // Both pointers lead into the profile itself, so writing through them changes what the player
    // wears. They must not outlive the profile.
    int* id;
    std::shared_ptr<const EquipmentItem>* current;
};

// Weapons leave the switch and share the final return, which gives the function a result on every
// path. Without a default label, compilers can still warn when a new part is not handled here.
Worn WornOf(PlayerProfile& profile, Part part) {
    switch (part) {
        case Part::helmet:
            return {&profile.equipmentHelmet, &profile.currentHelmet};
        case Part::armor:
            return {&profile.equipmentArmor, &profile.currentArmor};
        case Part::pants:
            return {&profile.equipmentPants, &profile.currentPants};
        case Part::weapons:
            break;
    }
    return {&profile.equipmentWeapons, &profile.currentWeapons};
}

// Receives just the profile and the part, so the new id has to be in the profile before this is
// called.
void SaveWorn(PlayerProfile& profile, Part part) {
    switch (part) {
        case Part::helmet:
            return profile.SaveEquipmentHelmet();
        case Part::armor:
            return profile.SaveEquipmentArmor();
        case Part::pants:
            return profile.SaveEquipmentPants();
        case Part::weapons:
            return profile.SaveEquipmentWeapons();
    }
}

// Read-only counterpart of WornOf, for callers that hold a const profile. The two must map parts
// to the same fields.
int WornId(const PlayerProfile& profile, Part part) {
    switch (part) {
        case Part::helmet:
            return profile.equipmentHelmet;
        case Part::armor:
            return profile.equipmentArmor;
        case Part::pants:
            return profile.equipmentPants;
        case Part::weapons:
            break;
    }
    return profile.equipmentWeapons;
}

}  // namespace

// The order matters: dressing the character searches the lists that the first call fills, and with
// empty lists it would find nothing to put on.
void EquipmentWindow::Start() {
    StartLoadEquipmentItem();
    StartEquipmentCharacter();
}

void EquipmentWindow::StartLoadEquipmentItem() {
    helmetList = EquipmentCatalogue::LoadPart(Part::helmet);
    armorList = EquipmentCatalogue::LoadPart(Part::armor);
    pantsList = EquipmentCatalogue::LoadPart(Part::pants);
    weaponsList = EquipmentCatalogue::LoadPart(Part::weapons);
}

// Finds each part's worn id in that part's own list. An id without a match leaves the profile's
// reference and the preview for that part as they were. The reference is set even when there is no
// preview character.
void EquipmentWindow::StartEquipmentCharacter() {
    PlayerProfile* profile = PlayerProfile::instance();
    if (!profile) return;
    CharacterEquipment* outfit = characterEquipment.Get();
    for (Part part : EquipmentType::kParts) {
        const Worn worn = WornOf(*profile, part);
        for (const auto& item : ListOf(part)) {
            if (item->itemId != *worn.id) continue;
            *worn.current = item;
            if (outfit) outfit->ActivEquipmentElement(part, item->equipmentModel);
        }
    }
}

// Hands out the member list itself, not a copy, so a later StartLoadEquipmentItem changes what the
// caller sees.
const EquipmentList& EquipmentWindow::ListOf(Part part) const {
    switch (part) {
        case Part::helmet:
            return helmetList;
        case Part::armor:
            return armorList;
        case Part::pants:
            return pantsList;
        case Part::weapons:
            break;
    }
    return weaponsList;
}

Toggle* EquipmentWindow::TabOf(Part part) const {
    switch (part) {
        case Part::helmet:
            return ToggleHelmet.Get();
        case Part::armor:
            return ToggleArmor.Get();
        case Part::pants:
            return TogglePants.Get();
        case Part::weapons:
            break;
    }
    return ToggleWeapons.Get();
}

void EquipmentWindow::OpenEquipmentList(std::string equipmentType) {
    // Resets the vertical offset and keeps x. This happens before the name is parsed, so even an
    // unknown name moves the list back.
    if (RectTransform* list = transformPosItemList.Get())
        list->SetAnchoredPosition({list->anchoredPosition().x, 0.0f});
    const std::optional<Part> part = EquipmentType::Parse(equipmentType);
    if (!part) return;
    PlayerProfile* profile = PlayerProfile::instance();
    const Toggle* tab = TabOf(*part);
    // The same handler serves a tab being switched on and off, and the toggle's present state
    // tells which. A missing toggle is treated like a tab being left.
    if (tab && tab->isOn()) {
        LoadItemList(ListOf(*part));
        if (!profile) return;
        const int wornId = WornId(*profile, *part);
        for (const Ref<ItemElement>& ref : itemElementMassObj) {
            ItemElement* element = ref.Get();
            // LoadItemList hides surplus elements without clearing them, so a hidden one may still
            // carry a piece from another tab. The active check keeps such leftovers from being
            // selected.
            if (!element || !element->gameObject().activeSelf() || !element->equipmentItem) continue;
            if (element->equipmentItem->itemId != wornId) continue;
            if (Toggle* toggle = element->toggle.Get()) toggle->SetIsOn(true);
            element->SelectItem();
        }
        return;
    }
    // The tab is being left: what was tried on in it comes off.
    if (!profile) return;
    CharacterEquipment* outfit = characterEquipment.Get();
    // Searches by id through all four lists. An id that matches no piece gives null, and the
    // preview then keeps what it shows.
    const std::shared_ptr<const EquipmentItem> worn = ReturnItemProfile(WornId(*profile, *part));
    if (outfit && worn) outfit->ActivEquipmentElement(*part, worn->equipmentModel);
}

// Element i shows piece i. With a pool of 12 and a list of 5, elements 0 to 4 are filled and 5 to
// 11 are hidden. An empty reference in the pool still uses up its index, so the piece at that
// position is not displayed.
void EquipmentWindow::LoadItemList(const EquipmentList& list) {
    for (std::size_t i = 0; i < itemElementMassObj.size(); ++i) {
        ItemElement* element = itemElementMassObj[i].Get();
        if (!element) continue;
        const bool shown = i < list.size();
        element->gameObject().SetActive(shown);
        if (shown) element->LoadProfile(list[i]);
    }
}

void EquipmentWindow::UpdateItemInfo(const EquipmentItem& item) {
    const Localization* texts = Localization::instance();
    // The key is built from the id, so item 7 looks up "ItemID_7" in group "ItemName". Without a
    // Localization the name is cleared, which avoids leaving the previous piece's name on screen.
    if (Text* name = itemName.Get())
        name->SetText(texts ? texts->TakeTextLocalization("ItemName", "ItemID_" + std::to_string(item.itemId))
                            : std::string());
    if (CharacterEquipment* outfit = characterEquipment.Get())
        outfit->ActivEquipmentElement(item.equipmentPart, item.equipmentModel);

    // Holds references to the window's members, so the table is meant to live no longer than this
    // call.
    struct Row {
        const Ref<GameObject>& object;
        const Ref<Text>& text;
        float own;    // what decides whether the row shows
        float shown;  // what the row says
        bool percent;
    };
    // Health and damage are the two rows where the deciding value and the displayed value differ:
    // the starting stat decides visibility, while the text comes from the Return method. A piece
    // with startDamage 0 hides its damage row whatever ReturnDamage gives.
    const Row rows[] = {
        {maxHpObj, maxHpText, item.startMaxHp, item.ReturnMaxHp(), false},
        {damageObj, damageText, item.startDamage, item.ReturnDamage(), false},
        {attackSpeedObj, attackSpeedText, item.attackSpeed, item.attackSpeed, false},
        {movementSpeedObj, movementSpeedText, item.movementSpeed, item.movementSpeed, false},
        {criticalChanceObj, criticalChanceText, item.criticalChance, item.criticalChance, true},
        {vampirismObj, vampirismText, item.vampirism, item.vampirism, true},
        {chanceBleedingObj, chanceBleedingText, item.chanceBleeding, item.chanceBleeding, true},
        {chanceDodgeObj, chanceDodgeText, item.chanceDodge, item.chanceDodge, true},
        {regenerationObj, regenerationText, item.regeneration, item.regeneration, false},
    };
    for (const Row& row : rows) {
        Show(row.object, row.own > 0.0f);
        // The percent sign is appended without scaling, so a criticalChance of 5 reads "5%" and
        // 0.5 reads "0.5%". Hidden rows get their text too.
        if (Text* value = row.text.Get()) value->SetText(FloatText(row.shown) + (row.percent ? "%" : ""));
    }
}

// A state other than the three handled names leaves the buttons unchanged. For "upgrade" the price
// is read from selectItem, so the selection has to be set before this call or the old price stays.
void EquipmentWindow::UpdateStateInteractionWithSubject(const std::string& state) {
    if (state == "upgrade") {
        Show(buyButton, false);
        Show(upgradeButton, true);
        Show(equipButton, true);
        const ItemElement* selected = selectItem.Get();
        if (Text* price = priceUpgradeText.Get(); price && selected && selected->equipmentItem)
            price->SetText(std::to_string(selected->equipmentItem->ReturnUpdatePrice()));
    } else if (state == "buy") {
        Show(buyButton, true);
        Show(upgradeButton, false);
        Show(equipButton, false);
    } else if (state == "close") {
        Show(buyButton, false);
        Show(upgradeButton, false);
        Show(equipButton, false);
    }
}

// The item's part picks which worn id to compare with. Without a profile nothing counts as
// equipped.
bool EquipmentWindow::IsEquipped(const EquipmentItem& item) const {
    const PlayerProfile* profile = PlayerProfile::instance();
    return profile && WornId(*profile, item.equipmentPart) == item.itemId;
}

// The flag also chooses the label: true gives "Equip", false gives "Equipped". Passing false for a
// reason other than the piece being worn would therefore show a misleading text. Without a
// Localization the label keeps its old wording.
void EquipmentWindow::SetEquipInteractable(bool interactable) {
    GameObject* object = equipButton.Get();
    if (Button* button = object ? object->GetComponent<Button>() : nullptr)
        button->SetInteractable(interactable);
    const Localization* texts = Localization::instance();
    if (Text* label = equipButtonText.Get(); label && texts)
        label->SetText(texts->TakeTextLocalization("Equipment", interactable ? "Equip" : "Equipped"));
}

void EquipmentWindow::BuyItem() {
    ItemElement* selected = selectItem.Get();
    PlayerProfile* profile = PlayerProfile::instance();
    if (!selected || !selected->equipmentItem || !profile) return;
    const EquipmentItem& item = *selected->equipmentItem;
    // The buy button shows only for a piece that can be bought; anything else
    // reaching here (a key press on a stale focus) buys nothing.
    if (profile->ItemLvl(item.itemId) != 0 || profile->accountLevel < item.lockId) return;
    // A balance equal to the price is enough: 500 coins buy a piece costing 500 and leave 0.
    if (profile->coins < item.price) return;
    profile->CoinsUpdate(-item.price);
    if (StartingSceneUI* screen = StartingSceneUI::instance()) screen->UpdateCoins();
    // Level 0 means not owned, so raising the level is what turns the purchase into ownership.
    profile->UpdateItemLvl(item.itemId);
    PlayPurchaseSound();
    // Runs last, when both the coins and the level have their new values.
    selected->UpdateAllParamItem();
}

void EquipmentWindow::UpdateItem() {
    ItemElement* selected = selectItem.Get();
    PlayerProfile* profile = PlayerProfile::instance();
    if (!selected || !selected->equipmentItem || !profile) return;
    const EquipmentItem& item = *selected->equipmentItem;
    if (profile->ItemLvl(item.itemId) == 0) return;
    // Read once, before the level rises, so the amount checked against the balance is exactly the
    // amount charged.
    const int price = item.ReturnUpdatePrice();
    if (profile->coins < price) return;
    profile->CoinsUpdate(-price);
    StartingSceneUI* screen = StartingSceneUI::instance();
    if (screen) screen->UpdateCoins();
    profile->UpdateItemLvl(item.itemId);
    // Comes after the level change and before the screen's UpdateAllParam, so the display is
    // refreshed from parameters that include the upgrade. BuyItem has no such step because buying
    // does not equip the piece.
    profile->UpdatePlayerParam();
    if (screen) screen->UpdateAllParam();
    PlayPurchaseSound();
    selected->UpdateAllParamItem();
}

// Does not touch the preview, since UpdateItemInfo is what puts a piece on it. A piece that is not
// owned or is already worn is turned away before anything is written or saved.
void EquipmentWindow::EquipItem() {
    ItemElement* selected = selectItem.Get();
    PlayerProfile* profile = PlayerProfile::instance();
    if (!selected || !selected->equipmentItem || !profile) return;
    const std::shared_ptr<const EquipmentItem>& item = selected->equipmentItem;
    if (profile->ItemLvl(item->itemId) == 0 || IsEquipped(*item)) return;
    const Worn worn = WornOf(*profile, item->equipmentPart);
    *worn.id = item->itemId;
    *worn.current = item;
    // Must follow the two writes above, because the save method takes no id and can work only from
    // what the profile holds.
    SaveWorn(*profile, item->equipmentPart);
    SetEquipInteractable(false);
    profile->UpdatePlayerParam();
    if (StartingSceneUI* screen = StartingSceneUI::instance()) screen->UpdateAllParam();
}

// Does for all parts what leaving a tab does for one. A part whose worn id is not found in the
// lists keeps whatever the preview shows.
void EquipmentWindow::DropArmorOnDressed() {
    const PlayerProfile* profile = PlayerProfile::instance();
    CharacterEquipment* outfit = characterEquipment.Get();
    if (!profile || !outfit) return;
    for (Part part : EquipmentType::kParts) {
        if (const std::shared_ptr<const EquipmentItem> worn = ReturnItemProfile(WornId(*profile, part)))
            outfit->ActivEquipmentElement(part, worn->equipmentModel);
    }
}

// The first match wins. The returned pointer shares ownership, so the piece stays valid for the
// caller even if the lists are reloaded.
std::shared_ptr<const EquipmentItem> EquipmentWindow::ReturnItemProfile(int _itemId) const {
    for (const EquipmentList* list : {&helmetList, &armorList, &pantsList, &weaponsList}) {
        for (const auto& item : *list) {
            if (item->itemId == _itemId) return item;
        }
    }
    return nullptr;
}

// Matches the unlock level exactly: for lvl 3 a piece with lockId 3 is returned and one with
// lockId 2 is not, although BuyItem would accept both at that account level. The result shares the
// definitions with the lists.
EquipmentList EquipmentWindow::NewAvailableEquipmentItems(int lvl) const {
    EquipmentList unlocked;
    for (const EquipmentList* list : {&helmetList, &armorList, &pantsList, &weaponsList}) {
        for (const auto& item : *list) {
            if (item->lockId == lvl) unlocked.push_back(item);
        }
    }
    return unlocked;
}

void EquipmentWindow::PlayPurchaseSound() {
    if (StartingSceneSoundManager* player = sounds.Get()) player->PlayAudioEffects("Buy");
}

// Passes each Ref member of the window through the clone map, so a newly added Ref belongs here
// too. The four piece lists are left out because they hold shared definitions and not references
// to scene objects.
void EquipmentWindow::OnClone(const CloneMap& map) {
    for (Ref<ItemElement>& element : itemElementMassObj) map.Remap(element);
    for (Ref<GameObject>* row :
         {&maxHpObj, &damageObj, &attackSpeedObj, &movementSpeedObj, &criticalChanceObj, &vampirismObj,
          &chanceBleedingObj, &chanceDodgeObj, &regenerationObj})
        map.Remap(*row);
    for (Ref<Text>* text : {&itemName, &maxHpText, &damageText, &attackSpeedText, &movementSpeedText,
                            &criticalChanceText, &vampirismText, &chanceBleedingText, &chanceDodgeText,
                            &regenerationText, &priceUpgradeText, &equipButtonText})
        map.Remap(*text);
    for (Ref<Toggle>* tab : {&ToggleHelmet, &ToggleArmor, &TogglePants, &ToggleWeapons}) map.Remap(*tab);
    map.Remap(transformPosItemList);
    map.Remap(selectItem);
    map.Remap(upgradeButton);
    map.Remap(buyButton);
    map.Remap(equipButton);
    map.Remap(characterEquipment);
    map.Remap(sounds);
}

}  // namespace qm
