#include "battle/BattleSceneManager.h"

#include <algorithm>

#include "combat/CharacterStats.h"

namespace qm {

BattleSceneManager::~BattleSceneManager() = default;

void BattleSceneManager::AddCharacterToList(CharacterStats* _character) {
    CharacterList.emplace_back(_character);
}

void BattleSceneManager::RemoveCharacterToList(CharacterStats* _character) {
    const Ref<CharacterStats> wanted(_character);
    auto it = std::find(CharacterList.begin(), CharacterList.end(), wanted);
    if (it != CharacterList.end()) CharacterList.erase(it);
}

}  // namespace qm
