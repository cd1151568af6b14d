#include "scenes/SpellsScene.h"

#include <algorithm>
#include <string>

#include "combat/CharacterStats.h"
#include "framework/GameAssets.h"
#include "levelup/LvlUpUpgradManager.h"
#include "overlay/SkillButton.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/level/LevelLoader.h"
#include "platform/math/Quaternion.h"
#include "presentation/FighterPresentation.h"
#include "presentation/SpriteManager.h"
#include "profile/StartEquipmentItem.h"
#include "scenes/BattleOverlay.h"
#include "scenes/DuelScene.h"
#include "scenes/FighterTemplates.h"
#include "scenes/LevelDrawing.h"
#include "scenes/SparringPartner.h"
#if __has_include("localization/Localization.h")
#include "localization/Localization.h"
#define QM_HAS_LOCALIZATION 1
#endif

namespace qm {
namespace {

constexpr const char* kArenaLevel = "Levels/Arena";
constexpr Vector3 kPlayerStart{0.0f, 0.0f, -6.0f};

const char* const kNicknames[] = {"Чучело", "Strawman", "Пугало", "Dummy", "Болван", "Scarecrow"};

// Keys of the three spell buttons: the number row, and the controller's
// left, top and right face buttons (the bottom one strikes).
constexpr std::array<std::array<KeyCode, 2>, 3> kSpellKeys{{
    {KeyCode::Alpha1, KeyCode::JoystickButton2},
    {KeyCode::Alpha2, KeyCode::JoystickButton3},
    {KeyCode::Alpha3, KeyCode::JoystickButton1},
}};

void FillPools(LvlUpUpgradManager& choices) {
    for (int i = 0; i < Spells::kCount; ++i) choices.spellTypes.push_back(static_cast<Spells::SpellType>(i));
    for (int i = 0; i < Upgrads::kCount; ++i) {
        choices.upgradTypesList.push_back(static_cast<Upgrads::UpgradType>(i));
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// SpellsRange

void SpellsRange::OnClone(const CloneMap& map) {
    map.Remap(player);
    for (Ref<CharacterStats>& opponent : inPlay_) map.Remap(opponent);
}

std::vector<CharacterStats*> SpellsRange::opponentsInPlay() const {
    std::vector<CharacterStats*> found;
    for (const Ref<CharacterStats>& ref : inPlay_) {
        if (CharacterStats* opponent = ref.Get()) found.push_back(opponent);
    }
    return found;
}

void SpellsRange::Update() {
    // A fallen opponent's body goes 3 s after its death (the bots' rule);
    // its place is taken then.
    std::erase_if(inPlay_, [](const Ref<CharacterStats>& ref) { return !ref; });
    while (static_cast<int>(inPlay_.size()) < opponents) {
        if (!SpawnOpponent()) break;
    }

    CharacterStats* fighter = player.Get();
    if (!fighter) return;
    if (fighter->lvl != pricedForLevel_) PriceOpponents(fighter->lvl);
    if (!fighter->isDead) {
        playerDownFor_ = 0.0f;
        return;
    }
    playerDownFor_ += Time::deltaTime();
    if (playerDownFor_ >= reviveDelay) {
        playerDownFor_ = 0.0f;
        fighter->Resurrection();
    }
}

void SpellsRange::PriceOpponents(int playerLevel) {
    pricedForLevel_ = playerLevel;
    for (const Ref<CharacterStats>& ref : inPlay_) {
        if (CharacterStats* opponent = ref.Get()) opponent->expForKillingl = expPerPlayerLevel * playerLevel;
    }
}

Transform* SpellsRange::ChooseSpawnPoint() const {
    const CharacterStats* fighter = player.Get();
    const Vector3 from = fighter ? fighter->transform().position() : Vector3::zero();
    std::vector<Transform*> far;
    for (const Ref<Transform>& ref : spawnPoints) {
        Transform* point = ref.Get();
        if (point && Vector3::Distance(point->position(), from) >= minSpawnDistance) far.push_back(point);
    }
    if (far.empty()) return nullptr;
    return far[static_cast<std::size_t>(Random::Range(0, static_cast<int>(far.size())))];
}

CharacterStats* SpellsRange::SpawnOpponent() {
    GameAssets* assets = GameAssets::instance();
    GameObject* original = assets ? assets->enemy.Get() : nullptr;
    if (!original) {
        if (assets) Log::Error("SpellsRange: GameAssets has no enemy template; nobody to train on");
        return nullptr;
    }
    Transform* point = ChooseSpawnPoint();
    const Vector3 at = point ? point->position() : Vector3{0.0f, 0.0f, 6.0f};
    const CharacterStats* fighter = player.Get();
    Vector3 toPlayer = (fighter ? fighter->transform().position() : Vector3::zero()) - at;
    toPlayer.y = 0.0f;
    GameObject* clone = Instantiate(original, at, Quaternion::LookRotation(toPlayer));
    clone->SetName("Training Opponent " + std::to_string(spawned_ + 1));

    auto* stats = clone->GetComponent<CharacterStats>();
    stats->name = kNicknames[spawned_ % static_cast<int>(std::size(kNicknames))];
    if (auto* catalogue = FindObjectOfType<StartEquipmentItem>()) {
        FighterTemplates::Dress(*clone, *catalogue, kStartingOutfit);
    } else {
        stats->ChangeCharacterName();
    }
    stats->damage *= opponentDamageShare;
    stats->expForKillingl = expPerPlayerLevel * (fighter ? fighter->lvl : 1);
    clone->AddComponent<SparringPartner>()->opponent = player;
    inPlay_.emplace_back(stats);
    ++spawned_;
    return stats;
}

// ---------------------------------------------------------------------------
// SpellsKeyboard

void SpellsKeyboard::OnClone(const CloneMap& map) {
    map.Remap(player);
    for (Ref<SkillButton>& button : spellButtons) map.Remap(button);
}

void SpellsKeyboard::Update() {
    if (Input::GetKeyDown(KeyCode::J) || Input::GetKeyDown(KeyCode::Space) ||
        Input::GetKeyDown(KeyCode::JoystickButton0)) {
        if (CharacterStats* stats = player.Get()) stats->StartAttackAnimation();
    }
    for (std::size_t k = 0; k < kSpellKeys.size(); ++k) {
        if (!Input::GetKeyDown(kSpellKeys[k][0]) && !Input::GetKeyDown(kSpellKeys[k][1])) continue;
        // A hidden button has no spell bound yet and does nothing.
        if (SkillButton* button = spellButtons[k].Get()) button->UseSpell();
    }
}

// ---------------------------------------------------------------------------
// The scene

void BuildSpellsScene(Scene& scene) {
    std::optional<LoadedLevel> level = LevelLoader::Load(scene, kArenaLevel);
    if (level) DrawLevel(*level->root);

    const FighterSounds sounds = FighterSounds::Load();
    GameObject* botTemplate = FighterTemplates::CreateBotTemplate(scene, sounds);
    FighterTemplates::Managers managers = FighterTemplates::AddSceneManagers(scene, botTemplate);
    GameObject* interfaceManagers = scene.CreateGameObject("Interface");
    interfaceManagers->AddComponent<SpriteManager>();
#ifdef QM_HAS_LOCALIZATION
    interfaceManagers->AddComponent<Localization>();
#endif
    auto* choices = scene.CreateGameObject("LvlUpUpgradManager")->AddComponent<LvlUpUpgradManager>();
    FillPools(*choices);

    GameObject* player = FighterTemplates::CreatePlayer(scene, sounds);
    player->transform().SetPosition(kPlayerStart);
    FighterTemplates::DressPlayer(*player, *managers.catalogue);
    auto* stats = player->GetComponent<CharacterStats>();

    BuildArenaCamera(scene, player->transform());
    BuildBattleOverlay(scene, *stats, *choices);

    GameObject* range = scene.CreateGameObject("SpellsRange");
    auto* referee = range->AddComponent<SpellsRange>();
    referee->player = stats;
    if (level) referee->spawnPoints = level->spawnPoints;
    auto* keyboard = range->AddComponent<SpellsKeyboard>();
    keyboard->player = stats;
    keyboard->spellButtons = choices->skillButtonsMas;
}

}  // namespace qm
