/*
 * Turns the stored level index into a level record and raises the index after a win. Awake ties it
 * to the game-over event, and Start picks the record once, so a win changes the stored index but
 * not the levelData already picked.
 */
#include "game/Utils/LevelManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/GameStatesManager.h"

namespace com::bramvik::template_ {

int LevelManager::GetCurrentLevel() {
    return std::max(0, engine::Preferences::GetInt(GameConst::PREFS_CURRENT_LEVEL, 0));
}

void LevelManager::Awake() {
    GameStatesManager::onGameOver.Subscribe(*this, &LevelManager::GameStatesManagerOnGameOver);
}

void LevelManager::OnDestroy() {
    // The static event outlives this object, so the subscription has to be taken back here.
    GameStatesManager::onGameOver.Unsubscribe(*this, &LevelManager::GameStatesManagerOnGameOver);
}

void LevelManager::Start() {
    levelData = FindAndAssignLevelData();
}

void LevelManager::GameStatesManagerOnGameOver(bool _iswin) {
    if (_iswin) IncreaseLevel();
}

void LevelManager::IncreaseLevel() {
    const int current = GetCurrentLevel();
    engine::Log::Info("Will Increase level: {}", current);
    // The last index there is stays the last one rather than wrapping round to level 1.
    engine::Preferences::SetInt(GameConst::PREFS_CURRENT_LEVEL,
                                current < INT_MAX ? current + 1 : current);
    engine::Log::Info("After Increase level: {}", GetCurrentLevel());
}

LevelData LevelManager::FindAndAssignLevelData() {
    if (!levelDataObj)
        throw engine::MissingReference("the field 'levelDataObj' (LevelDataObj) is absent");
    const std::vector<LevelData>& records = levelDataObj->allLevels;
    if (records.empty()) {
        engine::Log::Error("LevelManager on '{}': the level data '{}' holds no records", name(),
                           levelDataObj->resourcePath);
        // Hands back what the field already holds, so the assignment in Start changes nothing.
        return levelData;
    }
    const int count = static_cast<int>(records.size());
    // Past every record, the repeating sequence stays on the last one.
    const int fallback = levelSystem == LevelSystem::Sequence_RepeatHighest
                             ? count - 1
                             : engine::Random::Range(0, count);
    // This system ignores the stored index, while Sequence_RandomHighest uses its random draw only
    // when no record covers the index.
    if (levelSystem == LevelSystem::CompleteRandom) return records[fallback];
    const int current = GetCurrentLevel();
    // The first record whose MaxLevels reaches the index wins, so the list's order matters: with
    // limits 4 and 9, index 4 takes the first record, 5 takes the second, and 10 goes to the
    // fallback.
    for (const LevelData& record : records)
        if (record.MaxLevels >= current) return record;
    return records[fallback];
}

}  // namespace com::bramvik::template_
