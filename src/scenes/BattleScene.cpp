#include "scenes/BattleScene.h"

#include <cmath>
#include <optional>

#include "ads/ADS.h"
#include "battle/EnemyAI.h"
#include "battle/NicknameGenerator.h"
#include "combat/CharacterStats.h"
#include "levelup/LvlUpUpgradManager.h"
#include "localization/Localization.h"
#include "menu/ModeSelection.h"
#include "overlay/CombatUI.h"
#include "overlay/EndBattleWindow.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/level/LevelLoader.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "presentation/CameraFollow.h"
#include "presentation/FighterPresentation.h"
#include "presentation/SpriteManager.h"
#include "profile/CharacterEquipment.h"
#include "profile/PlayerProfile.h"
#include "profile/StartEquipmentItem.h"
#include "scenes/BattleOverlay.h"
#include "scenes/BattleWindows.h"
#include "scenes/DuelScene.h"
#include "scenes/FighterTemplates.h"
#include "scenes/GameMixer.h"
#include "scenes/LevelDrawing.h"
#include "scenes/SpellsScene.h"
#include "spells/SpellFactory.h"

namespace qm {
namespace {

constexpr const char* kArenaLevel = "Levels/Arena";
constexpr const char* kMusicClip = "Audio/music_battle";
// The doll stands on the centre block like a statue of the player.
constexpr Vector3 kDollAt{0.0f, 1.5f, 0.0f};
constexpr float kDollYaw = 180.0f;  // facing the southern spawn points and the camera

// The profile as the menu leaves it: the worn pieces resolved from the
// catalogue and the outfit's numbers summed. The battle copies those numbers
// when it starts, so a battle opened first in a run (a new account, or
// `--scene battle_scene`) fights with the outfit rather than with zeros.
// Also shows the outfit on the player's model, which the battle itself
// dresses only in the endless mode.
class BattleEntrance : public Component {
public:
    Ref<StartEquipmentItem> catalogue;
    Ref<CharacterEquipment> playerOutfit;

protected:
    void Awake() override {
        PlayerProfile* profile = PlayerProfile::instance();
        StartEquipmentItem* items = catalogue.Get();
        CharacterEquipment* outfit = playerOutfit.Get();
        if (!profile || !items || !outfit) return;
        items->StartEquipmentPlayerCharacter(*outfit);
        profile->UpdatePlayerParam();
    }
    void OnClone(const CloneMap& map) override {
        map.Remap(catalogue);
        map.Remap(playerOutfit);
    }
};

void RouteSounds(GameObject& object, const AudioMixerGroup& group) {
    for (AudioSource* source : object.GetComponentsInChildren<AudioSource>(true)) {
        source->SetOutputAudioMixerGroup(group);
    }
}

GameObject* BuildBotTemplate(Scene& scene, const FighterSounds& sounds) {
    GameObject* bot = FighterTemplates::CreateBotTemplate(scene, sounds);
    if (auto* agent = bot->GetComponent<NavMeshAgent>()) {
        agent->SetRadius(BattleSceneData::kBotAgentRadius);
        agent->SetStoppingDistance(BattleSceneData::kBotStoppingDistance);
    }
    bot->GetComponent<CharacterStats>()->expForKillingl = BattleSceneData::kBotExpForKilling;
    auto* ai = bot->AddComponent<EnemyAI>();
    ai->attackDistance = BattleSceneData::kAttackDistance;
    ai->pathfindingInterval = BattleSceneData::kFirstPathInterval;
    ai->searchLayers = Physics::LayerBit(kFighterLayer);
    return bot;
}

// Every spell the game has a class for, and every upgrade.
void FillPools(LvlUpUpgradManager& choices) {
    for (int i = 0; i < Spells::kCount; ++i) {
        const auto type = static_cast<Spells::SpellType>(i);
        if (SpellFactory::Implemented(type)) choices.spellTypes.push_back(type);
    }
    for (int i = 0; i < Upgrads::kCount; ++i)
        choices.upgradTypesList.push_back(static_cast<Upgrads::UpgradType>(i));
}

// Placed from the player where the scene builds it; CameraFollow takes the
// offset when it starts, before the battle moves the player to its spawn
// point, and then closes on the player's new place over the first frames.
void BuildBattleCamera(Scene& scene, Transform& player) {
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(50.0f);
    camera->SetClipPlanes(0.3f, 120.0f);
    camera->SetBackgroundColor(Color::FromBytes(110, 150, 190));
    camera->SetClearFlags(Camera::ClearFlags::Sky);
    cameraObject->transform().SetEulerAngles({BattleSceneData::kCameraPitch, 0.0f, 0.0f});
    cameraObject->transform().SetPosition(player.position() + BattleSceneData::CameraOffset());
    cameraObject->AddComponent<CameraFollow>()->playerTransform = &player;
    BuildArenaLight(scene);
}

AudioSource* BuildMusic(Scene& scene, const AudioMixerGroup& group) {
    auto* music = scene.CreateGameObject("Music")->AddComponent<AudioSource>();
    music->SetClip(WavFile::Load(kMusicClip));
    music->SetLoop(true);
    music->SetPlayOnAwake(true);
    music->SetOutputAudioMixerGroup(group);
    return music;
}

}  // namespace

Vector3 BattleSceneData::CameraOffset() {
    const float pitch = kCameraPitch * Mathf::Deg2Rad;
    return {0.0f, kCameraFocusHeight + kCameraDistance * std::sin(pitch), -kCameraDistance * std::cos(pitch)};
}

void BuildBattleScene(Scene& scene, BattleSceneManager::TypeBattle mode) {
    BuildBattleScene(scene, BattleSceneOptions{mode});
}

void BuildBattleScene(Scene& scene, const BattleSceneOptions& options) {
    const BattleSceneManager::TypeBattle mode = options.mode.value_or(ModeSelection::ChosenMode());
    std::optional<LoadedLevel> level = LevelLoader::Load(scene, kArenaLevel);
    if (level) DrawLevel(*level->root);  // without it the loader has said what is wrong

    // A battle opened first in a run brings its own profile; it stays for the run.
    if (!FindObjectOfType<PlayerProfile>()) {
        scene.CreateGameObject("PlayerProfile")->AddComponent<PlayerProfile>();
    }

    const GameMixer mixer = GameMixer::Groups();
    const FighterSounds sounds = FighterSounds::Load();
    GameObject* botTemplate = BuildBotTemplate(scene, sounds);
    RouteSounds(*botTemplate, mixer.effects);
    const FighterTemplates::Managers managers = FighterTemplates::AddSceneManagers(scene, botTemplate);
    GameObject* interfaceManagers = scene.CreateGameObject("Interface");
    interfaceManagers->AddComponent<SpriteManager>();
    interfaceManagers->AddComponent<Localization>();
    auto* choices = scene.CreateGameObject("LvlUpUpgradManager")->AddComponent<LvlUpUpgradManager>();
    FillPools(*choices);

    GameObject* player = FighterTemplates::CreatePlayer(scene, sounds);
    RouteSounds(*player, mixer.effects);
    auto* stats = player->GetComponent<CharacterStats>();
    GameObject* doll = FighterTemplates::CreateDoll(scene);
    doll->transform().SetPosition(kDollAt);
    doll->transform().SetEulerAngles({0.0f, kDollYaw, 0.0f});
    auto* entrance = scene.CreateGameObject("BattleEntrance")->AddComponent<BattleEntrance>();
    entrance->catalogue = managers.catalogue;
    entrance->playerOutfit = stats->characterEquipment;

    BuildBattleCamera(scene, player->transform());
    CombatUI* ui = BuildBattleOverlay(scene, *stats, *choices);
    const BattleWindows windows = BuildBattleWindows(*ui, *stats);
    auto* keyboard = scene.CreateGameObject("Keyboard")->AddComponent<SpellsKeyboard>();
    keyboard->player = stats;
    keyboard->choices = choices;
    keyboard->spellButtons = choices->skillButtonsMas;
    // The run's advertising revives this battle's player after a watched
    // video; a video finished after the scene has gone revives nobody.
    if (ADS* ads = ADS::instance()) ads->resurrectionReward = ADS::ReviveFighter(*stats);

    auto* names = scene.CreateGameObject("NicknameGenerator")->AddComponent<NicknameGenerator>();
    GameObject* enemies = scene.CreateGameObject("Enemies");
    auto* battle = scene.CreateGameObject("BattleSceneManager")->AddComponent<BattleSceneManager>();
    battle->typeBattle = mode;
    battle->playerStats = stats;
    battle->dollOutfit = doll->GetComponent<CharacterEquipment>();
    battle->startEquipmentItem = managers.catalogue;
    battle->transformSpawn = &enemies->transform();
    if (level) battle->enemySpawnPos = level->spawnPoints;
    battle->maxEnemy = mode == BattleSceneManager::battleRoyale ? BattleSceneData::kMaxEnemyRoyale
                                                                : BattleSceneData::kMaxEnemyDeadly;
    battle->nicknameGenerator = names;
    battle->audioSourceMusic = BuildMusic(scene, mixer.music);
    battle->audioMixer = mixer.music;

    windows.endBattle->onRewardDoubled.Bind(battle, &BattleSceneManager::BustRevard);
}

void RegisterBattleScene(BattleSceneManager::TypeBattle mode) {
    RegisterBattleScene(BattleSceneOptions{mode});
}

void RegisterBattleScene(const BattleSceneOptions& options) {
    SceneManager::Register(kBattleScene, [options](Scene& scene) { BuildBattleScene(scene, options); });
}

}  // namespace qm
