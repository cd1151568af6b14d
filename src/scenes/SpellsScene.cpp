#include "scenes/SpellsScene.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ads/ADS.h"
#include "combat/CharacterStats.h"
#include "framework/GameAssets.h"
#include "levelup/LvlUpUpgradManager.h"
#include "localization/Localization.h"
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
#include "profile/PlayerProfile.h"
#include "profile/StartEquipmentItem.h"
#include "scenes/BattleOverlay.h"
#include "scenes/DuelScene.h"
#include "scenes/FighterTemplates.h"
#include "scenes/LevelDrawing.h"
#include "scenes/SparringPartner.h"
#include "scenes/SpellsScript.h"
#include "spells/SpellFactory.h"

namespace qm {
namespace {

constexpr const char* kArenaLevel = "Levels/Arena";
constexpr Vector3 kPlayerStart{0.0f, 0.0f, -6.0f};

const char* const kNicknames[] = {"Чучело", "Strawman", "Пугало", "Dummy", "Болван", "Scarecrow"};

// Every upgrade, and every spell the game has a class for: a spell without
// one could be offered but not learned.
void FillPools(LvlUpUpgradManager& choices) {
    for (int i = 0; i < Spells::kCount; ++i) {
        const auto type = static_cast<Spells::SpellType>(i);
        if (SpellFactory::Implemented(type)) choices.spellTypes.push_back(type);
    }
    for (int i = 0; i < Upgrads::kCount; ++i) {
        choices.upgradTypesList.push_back(static_cast<Upgrads::UpgradType>(i));
    }
}

// The scripted round asked for by the environment, if any (see SpellsPlan).
std::optional<SpellsPlan> PlanFromEnvironment() {
    const char* text = std::getenv(kSpellsPlayVariable);
    // Set but empty reads as unset, as a shell's "QM_SPELLS_PLAY=" means.
    if (!text || *text == '\0') return std::nullopt;
    std::string error;
    std::optional<SpellsPlan> plan = SpellsPlan::Parse(text, error);
    if (!plan) {
        Log::Error(std::string(kSpellsPlayVariable) + ": " + error + "; the sandbox plays unscripted");
    }
    return plan;
}

}  // namespace

// ---------------------------------------------------------------------------
// SpellsRange

void SpellsRange::OnClone(const CloneMap& map) {
    map.Remap(player);
    map.Remap(catalogue);
    for (Ref<Transform>& point : spawnPoints) map.Remap(point);
    for (Ref<CharacterStats>& fighter : living_) map.Remap(fighter);
}

std::vector<CharacterStats*> SpellsRange::livingFighters() const {
    std::vector<CharacterStats*> found;
    for (const Ref<CharacterStats>& ref : living_) {
        if (CharacterStats* fighter = ref.Get()) found.push_back(fighter);
    }
    return found;
}

void SpellsRange::AddCharacterToList(CharacterStats* _character) {
    if (_character) living_.emplace_back(_character);
}

void SpellsRange::RemoveCharacterToList(CharacterStats* _character) {
    const auto found =
        std::find_if(living_.begin(), living_.end(),
                     [_character](const Ref<CharacterStats>& ref) { return ref.Get() == _character; });
    if (found != living_.end()) living_.erase(found);
}

void SpellsRange::EndBattle() {
    playerDown_ = true;
    playerDownFor_ = 0.0f;
}

void SpellsRange::Start() {
    // The range raises the player itself; the game's advertising component,
    // kept from start-up, would otherwise offer a paid-for revival here. A
    // battle's set-up gives that revival back.
    for (ADS* ads : FindObjectsOfType<ADS>()) ads->canResurrection = false;
    if (CharacterStats* fighter = player.Get()) {
        // Dressed now rather than while the scene is built: a profile the
        // sandbox makes for itself reads the save only when the scene wakes;
        // before that every worn id is 0 and the player would fight in the
        // one piece of that id, an armour without damage.
        if (StartEquipmentItem* pieces = catalogue.Get()) {
            FighterTemplates::DressPlayer(fighter->gameObject(), *pieces);
        }
        AddCharacterToList(fighter);
        // Each level gained here opens its choice, the oldest first.
        for (int level = fighter->lvl; level < startLevel; ++level) {
            fighter->TakeExp(fighter->maxExp - fighter->currentExp);
        }
    }
    for (int i = 0; i < opponents; ++i) EnemySpawn(-1);
}

void SpellsRange::Update() {
    CharacterStats* fighter = player.Get();
    if (!fighter) return;
    // The price of a kill follows the player's level; only a level-up costs a walk.
    if (fighter->lvl != pricedForLevel_) PriceOpponents(fighter->lvl);
    if (!playerDown_) return;
    playerDownFor_ += Time::deltaTime();
    if (playerDownFor_ < reviveDelay) return;
    playerDown_ = false;
    fighter->Resurrection();  // lists the player again
}

void SpellsRange::PriceOpponents(int playerLevel) {
    pricedForLevel_ = playerLevel;
    for (CharacterStats* fighter : livingFighters()) {
        if (!fighter->isPlayer) fighter->expForKillingl = expPerPlayerLevel * playerLevel;
    }
}

Transform* SpellsRange::ChooseSpawnPoint(int numPos) const {
    if (numPos >= 0 && numPos < static_cast<int>(spawnPoints.size())) {
        if (Transform* point = spawnPoints[static_cast<std::size_t>(numPos)].Get()) return point;
    }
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

void SpellsRange::EnemySpawn(int numPos) {
    GameAssets* assets = GameAssets::instance();
    GameObject* original = assets ? assets->enemy.Get() : nullptr;
    if (!original) {
        if (assets) Log::Error("SpellsRange: GameAssets has no enemy template; nobody to train on");
        return;
    }
    Transform* point = ChooseSpawnPoint(numPos);
    const Vector3 at = point ? point->position() : Vector3{0.0f, 0.0f, 6.0f};
    const CharacterStats* fighter = player.Get();
    Vector3 toPlayer = (fighter ? fighter->transform().position() : Vector3::zero()) - at;
    toPlayer.y = 0.0f;
    GameObject* clone = Instantiate(original, at, Quaternion::LookRotation(toPlayer));
    clone->SetName("Training Opponent " + std::to_string(spawned_ + 1));

    auto* stats = clone->GetComponent<CharacterStats>();
    stats->name = kNicknames[spawned_ % static_cast<int>(std::size(kNicknames))];
    if (StartEquipmentItem* pieces = catalogue.Get()) {
        FighterTemplates::Dress(*clone, *pieces, kStartingOutfit);
    } else {
        stats->ChangeCharacterName();
    }
    stats->damage *= opponentDamageShare;
    stats->expForKillingl = expPerPlayerLevel * (fighter ? fighter->lvl : 1);
    clone->AddComponent<SparringPartner>()->opponent = player;
    AddCharacterToList(stats);
    ++spawned_;
}

// ---------------------------------------------------------------------------
// SpellsKeyboard

void SpellsKeyboard::OnClone(const CloneMap& map) {
    map.Remap(player);
    map.Remap(choices);
    for (Ref<SkillButton>& button : spellButtons) map.Remap(button);
}

void SpellsKeyboard::Update() {
    if (std::any_of(kAttackKeys.begin(), kAttackKeys.end(),
                    [](KeyCode key) { return Input::GetKeyDown(key); })) {
        if (CharacterStats* stats = player.Get()) stats->StartAttackAnimation();
    }
    LvlUpUpgradManager* picker = choices.Get();
    for (std::size_t k = 0; k < kSpellKeys.size(); ++k) {
        if (!Input::GetKeyDown(kSpellKeys[k][0]) && !Input::GetKeyDown(kSpellKeys[k][1])) continue;
        if (picker && picker->offerOpen()) {
            // One pick per frame: the next offer may open at once and must
            // not take a second key of the same frame.
            picker->ChooseGain(static_cast<int>(k));
            return;
        }
        // A hidden button has no spell bound yet and does nothing.
        if (SkillButton* button = spellButtons[k].Get()) button->UseSpell();
    }
}

// ---------------------------------------------------------------------------
// The scene

void BuildSpellsScene(Scene& scene) {
    // Opened by name the sandbox has no boot scene before it: it makes the
    // profile (the save's language and outfit) that the boot scene would.
    if (!FindObjectOfType<PlayerProfile>()) {
        scene.CreateGameObject("PlayerProfile")->AddComponent<PlayerProfile>();
    }
    std::optional<LoadedLevel> level = LevelLoader::Load(scene, kArenaLevel);
    if (level) DrawLevel(*level->root);

    const FighterSounds sounds = FighterSounds::Load();
    GameObject* botTemplate = FighterTemplates::CreateBotTemplate(scene, sounds);
    FighterTemplates::Managers managers = FighterTemplates::AddSceneManagers(scene, botTemplate);
    GameObject* interfaceManagers = scene.CreateGameObject("Interface");
    interfaceManagers->AddComponent<SpriteManager>();
    interfaceManagers->AddComponent<Localization>();
    auto* choices = scene.CreateGameObject("LvlUpUpgradManager")->AddComponent<LvlUpUpgradManager>();
    FillPools(*choices);
    const std::optional<SpellsPlan> plan = PlanFromEnvironment();
    // Every spell choice then offers the plan's spells, so the script picks
    // them on the panel like a player.
    if (plan) choices->spellTypes = plan->Pool();

    GameObject* player = FighterTemplates::CreatePlayer(scene, sounds);
    player->transform().SetPosition(kPlayerStart);
    auto* stats = player->GetComponent<CharacterStats>();

    BuildArenaCamera(scene, player->transform());
    BuildBattleOverlay(scene, *stats, *choices);

    GameObject* range = scene.CreateGameObject("SpellsRange");
    auto* referee = range->AddComponent<SpellsRange>();
    referee->player = stats;
    referee->catalogue = managers.catalogue;
    if (level) referee->spawnPoints = level->spawnPoints;
    range->AddComponent<SpellsRevival>();
    auto* keyboard = range->AddComponent<SpellsKeyboard>();
    keyboard->player = stats;
    keyboard->choices = choices;
    keyboard->spellButtons = choices->skillButtonsMas;

    if (plan) {
        referee->startLevel = std::max(referee->startLevel, plan->LevelNeeded());
        auto* script = range->AddComponent<SpellsScript>();
        script->plan = *plan;
        script->player = stats;
        script->choices = choices;
        script->range = referee;
    }
}

}  // namespace qm
