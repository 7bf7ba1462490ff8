#pragma once
// What a player sees and hears of a character's mood: bound to the character's feeling
// hooks (Good to onChangeToGood, Bad to onChangeToBad), it fires onTurnedGood when the
// character turns satisfied and onTurnedBad when it is left unsatisfied, each once per
// change of mood. The character re-evaluates often (every drop of it empties what it had
// collected for a moment), so a turn to bad counts only once it has lasted `settleTime`
// seconds of game time: a satisfied character dropped among the same objects shows
// nothing. Both fire only while a level is played (the game state inGame and the level
// not ended); the character's own hooks fire as always.
#include "engine/core/Component.h"
#include "engine/events/Hook.h"
#include "engine/routines/Routine.h"

class LevelStarter;

class FeelingEffect : public engine::Component {
  public:
    engine::Hook onTurnedGood;
    engine::Hook onTurnedBad;
    // Longer than the character's update delay plus a physics step.
    float settleTime = 0.15f;

    // For the character's hooks.
    void Good();
    void Bad();

    // Whether effects show now: a level is being played.
    bool playing() const;
    // The mood last shown: true once turned good, until a turn to bad has settled.
    bool shownGood() const { return shownGood_; }

    void Awake() override;
    // A switched-off character's turn to bad that had not settled is forgotten.
    void OnDisable() override;

  private:
    engine::Routine SettleBad();
    void ForgetPendingBad();

    engine::Ref<LevelStarter> levelStarter;  // the level's, found at creation
    engine::RoutineHandle pendingBad_;
    bool shownGood_ = false;
};
