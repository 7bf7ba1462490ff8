#include "game/ScriptedPFX/CoinCounterEffect.h"

#include "engine/core/MissingReference.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelStarter.h"
#include "game/Utils/AmazingPooler.h"

void CoinCounterEffect::Awake() {
    gameVariables = GameVariables::Default();
    if (!gameVariables)
        throw engine::MissingReference("the settings asset Settings/DefaultSettings is absent");
    levelStarter = FindObjectOfType<LevelStarter>();
}

void CoinCounterEffect::OnEnable() {
    // A pause cut short by a deactivation must not hold the next coin back.
    coolingDown_ = false;
    active_ = true;
}

void CoinCounterEffect::Update() {
    if (!active_ || coolingDown_) return;
    if (!levelStarter->began() || levelStarter->ended()) return;
    Hit();
    StartCoroutine(CoolDown());
}

void CoinCounterEffect::Hit() {
    AmazingPooler& pooler = characterBehaviour->satisfied() ? *textPoolerFast : *textPoolerSlow;
    pooler.CallObject(1);
}

engine::Routine CoinCounterEffect::CoolDown() {
    coolingDown_ = true;
    // The pace is the one of the character's mood now; a change of mood waits for it.
    const float pause = characterBehaviour->satisfied() ? gameVariables->counterFrequencyFast
                                                        : gameVariables->counterFrequencySlow;
    co_await engine::WaitForSeconds(pause);
    coolingDown_ = false;
}
