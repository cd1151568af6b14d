#pragma once

#include <array>
#include <string>
#include <vector>

#include "combat/CharacterStats.h"
#include "framework/ConfigsManager.h"
#include "levelup/LvlUpUpgradManager.h"
#include "overlay/CombatUI.h"
#include "overlay/LvlUpUpgradButton.h"
#include "overlay/SkillButton.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"
#include "presentation/SpriteManager.h"

namespace qm::testing {

/// The level-up choices wired to a minimal overlay under `root` (a canvas in
/// drawing tests, any object otherwise): an experience bar, level, kill and
/// coin labels, the choice panel (hidden) with three
/// 96-unit buttons in a row, each an icon above a name, and three hidden
/// spell buttons of 96 units, each an icon under a radial cooldown shade.
/// The configuration holds the growth values the tests use (10 % damage and
/// hit points, fixed 5-point chances, +0.1 attack speed, 20 per level-up).
struct OverlayRig {
    static constexpr float kButton = 96.0f;
    static constexpr float kGap = 120.0f;  ///< between the centres of neighbouring buttons

    ConfigsManager* configs = nullptr;
    SpriteManager* sprites = nullptr;
    CombatUI* ui = nullptr;
    LvlUpUpgradManager* choices = nullptr;
    GameObject* panel = nullptr;
    std::array<LvlUpUpgradButton*, 3> choiceButtons{};
    std::array<SkillButton*, 3> spellButtons{};

    explicit OverlayRig(GameObject& root) {
        GameObject* managers = root.CreateChild("Managers");
        // A world that already holds the configuration (a spell fixture's)
        // keeps its one manager; the growth values are set on it.
        configs = FindObjectOfType<ConfigsManager>();
        if (!configs) configs = managers->AddComponent<ConfigsManager>();
        configs->MaxHpLvlUp = 20.0f;
        configs->ChanceBleedingPerLevel = 5.0f;
        configs->CriticalChancePerLevel = 5.0f;
        configs->DamageIncreasePerLevel = 10.0f;
        configs->IncreasedAttackSpeedPerLevel = 10.0f;
        configs->IncreasedMoveSpeedPerLevel = 5.0f;
        configs->MaxHpIncreasePerLevel = 10.0f;
        configs->IncreaseVampirismEffectPerLevel = 3.0f;
        sprites = managers->AddComponent<SpriteManager>();
        ui = managers->AddComponent<CombatUI>();
        choices = managers->AddComponent<LvlUpUpgradManager>();
        for (int i = 0; i < Upgrads::kCount; ++i) {
            choices->upgradTypesList.push_back(static_cast<Upgrads::UpgradType>(i));
        }
        for (int i = 0; i < Spells::kCount; ++i)
            choices->spellTypes.push_back(static_cast<Spells::SpellType>(i));

        RectTransform* bar = CreateUiObject(root, "ExpBar", {200.0f, 20.0f});
        bar->SetAnchoredPosition({0.0f, 160.0f});
        auto* expFill = bar->gameObject().AddComponent<Image>();
        expFill->SetType(Image::Type::Filled);
        ui->currentExpSlider = expFill;
        ui->currentLvl = CreateUiObject(root, "Level", {60.0f, 30.0f})->gameObject().AddComponent<Text>();
        ui->killCount = CreateUiObject(root, "Kills", {60.0f, 30.0f})->gameObject().AddComponent<Text>();
        ui->coinsCount = CreateUiObject(root, "Coins", {60.0f, 30.0f})->gameObject().AddComponent<Text>();

        RectTransform* panelRect = CreateUiObject(root, "NewSkillList", {3 * kGap, kButton + 40.0f});
        panelRect->SetAnchoredPosition({0.0f, 40.0f});
        panel = &panelRect->gameObject();
        panel->SetActive(false);
        ui->newSkillList = panel;
        for (std::size_t p = 0; p < choiceButtons.size(); ++p) {
            RectTransform* card =
                CreateUiObject(*panel, "Choice" + std::to_string(p), {kButton, kButton + 40.0f});
            card->SetAnchoredPosition({(static_cast<float>(p) - 1.0f) * kGap, 0.0f});
            auto* button = card->gameObject().AddComponent<LvlUpUpgradButton>();
            RectTransform* icon = CreateUiObject(card->gameObject(), "Icon", {kButton, kButton});
            icon->SetAnchoredPosition({0.0f, 20.0f});
            button->upgradImage = icon->gameObject().AddComponent<Image>();
            RectTransform* name = CreateUiObject(card->gameObject(), "Name", {kButton + 20.0f, 36.0f});
            name->SetAnchoredPosition({0.0f, -48.0f});
            auto* label = name->gameObject().AddComponent<Text>();
            label->SetFontSize(16);
            label->SetAlignment(TextAnchor::MiddleCenter);
            button->upgradName = label;
            choiceButtons[p] = button;
            choices->lvlUpUpgradButtonMas[p] = button;
        }

        for (std::size_t k = 0; k < spellButtons.size(); ++k) {
            RectTransform* slot = CreateUiObject(root, "SpellButton" + std::to_string(k), {kButton, kButton});
            slot->SetAnchoredPosition({(static_cast<float>(k) - 1.0f) * kGap, -80.0f});
            slot->gameObject().SetActive(false);
            auto* icon = slot->gameObject().AddComponent<Image>();
            RectTransform* shadeRect = CreateUiObject(slot->gameObject(), "Cooldown", {kButton, kButton});
            auto* shade = shadeRect->gameObject().AddComponent<Image>();
            shade->SetType(Image::Type::Filled);
            shade->SetFillMethod(Image::FillMethod::Radial360);
            shade->SetFillOrigin(2);
            shade->SetColor(Color::black());
            shade->SetFillAmount(0.0f);
            auto* button = slot->gameObject().AddComponent<SkillButton>();
            button->numButton = static_cast<int>(k);
            button->imageSkill = icon;
            button->imageCd = shade;
            spellButtons[k] = button;
            choices->skillButtonsMas[k] = button;
            ui->skillButtonList[k] = &slot->gameObject();
        }
    }

    /// The picture names on the choice buttons that are shown, in button order.
    std::vector<std::string> OfferedNames() const {
        std::vector<std::string> names;
        for (const LvlUpUpgradButton* button : choiceButtons) {
            if (!button->gameObject().activeSelf()) continue;
            const Image* image = button->upgradImage.Get();
            names.push_back(image && image->sprite() ? image->sprite()->name : std::string("<none>"));
        }
        return names;
    }
    bool PanelShown() const { return panel->activeSelf(); }
};

}  // namespace qm::testing
