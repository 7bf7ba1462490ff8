#pragma once
// A character's coin producer: while the level is played it spawns a rising coin from
// the fast pool while the character is satisfied, from the slow pool otherwise, and then
// pauses for that pool's pace.
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

class AmazingPooler;
class CharacterBehaviour;
class GameVariables;
class LevelStarter;

class CoinCounterEffect : public engine::Component {
  public:
    engine::Ref<AmazingPooler> textPoolerSlow;
    engine::Ref<AmazingPooler> textPoolerFast;
    engine::Ref<CharacterBehaviour> characterBehaviour;

    bool active() const { return active_; }
    bool coolingDown() const { return coolingDown_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Hit();
    engine::Routine CoolDown();

    GameVariables* gameVariables = nullptr;
    engine::Ref<LevelStarter> levelStarter;
    bool coolingDown_ = false;
    bool active_ = false;
};
