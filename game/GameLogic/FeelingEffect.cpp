/*
 * Reduces a stream of Good and Bad calls to settled changes of mood. Good takes effect at once and
 * cancels a waiting bad, while Bad only starts a wait that flips shownGood_ when it runs out. The
 * mood is recorded even while nothing is being played, so a change made then does not fire later.
 */
#include "game/GameLogic/FeelingEffect.h"

#include "game/GameLogic/LevelStarter.h"
#include "game/Utils/GameStatesManager.h"

using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;

void FeelingEffect::Awake() {
    levelStarter = FindObjectOfType<LevelStarter>();
}

void FeelingEffect::OnDisable() {
    ForgetPendingBad();
}

void FeelingEffect::ForgetPendingBad() {
    if (pendingBad_) StopCoroutine(pendingBad_);
    pendingBad_ = {};
}

bool FeelingEffect::playing() const {
    // A level opened without the game scene has no state to be in.
    const GameStatesManager* states = GameStatesManager::instance.get().get();
    if (!states || states->currentState != GameStates::inGame) return false;
    const LevelStarter* starter = levelStarter.get();
    return !starter || !starter->ended();
}

void FeelingEffect::Good() {
    ForgetPendingBad();  // a turn to bad that had not settled never happened
    if (shownGood_) return;
    shownGood_ = true;
    if (playing()) onTurnedGood.Invoke();
}

void FeelingEffect::Bad() {
    // A repeated Bad leaves the running wait alone, so settleTime counts from the first one.
    if (!shownGood_ || pendingBad_) return;
    pendingBad_ = StartCoroutine(SettleBad());
}

engine::Routine FeelingEffect::SettleBad() {
    co_await engine::WaitForSeconds(settleTime);
    // Cleared before the hook fires, so a listener that calls Good does not stop the routine it is
    // running in.
    pendingBad_ = {};
    shownGood_ = false;
    if (playing()) onTurnedBad.Invoke();
}
