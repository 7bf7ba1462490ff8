#pragma once
// The player's progress: the zero-based index of the level to play, kept under
// "CurrentLevel". It advances by one for every won level.
#include "engine/core/Component.h"
#include "game/Data/LevelDataObj.h"

namespace com::bramvik::template_ {

enum class LevelSystem {
    Sequence_RepeatHighest = 0,
    Sequence_RandomHighest = 1,
    CompleteRandom = 2
};

class LevelManager : public engine::Component {
  public:
    LevelSystem levelSystem = LevelSystem::Sequence_RepeatHighest;
    LevelDataObj* levelDataObj = nullptr;
    LevelData levelData;

    // The stored index, 0 when absent; a negative stored value reads as 0 too. Every
    // reader of the level index goes through here.
    static int GetCurrentLevel();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void GameStatesManagerOnGameOver(bool _iswin);
    void IncreaseLevel();
    LevelData FindAndAssignLevelData();
};

}  // namespace com::bramvik::template_
