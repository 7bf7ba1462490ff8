/*
 * Turns the game's state events into progression events for analytics. Awake and OnDestroy pair
 * the subscriptions, and both handlers send through one helper.
 */
#include "game/SDK/GA_CustomEvent.h"

#include <string>

#include "engine/services/AnalyticsService.h"
#include "game/UI/UImanager.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/GameStatesManager.h"
#include "game/Utils/LevelManager.h"

using com::bramvik::template_::GameStatesManager;
using com::bramvik::template_::LevelManager;
using engine::AnalyticsService;

namespace com::bramvik::game {
namespace {

// Level and score are read at the moment of sending, so this has to run before a win advances the
// stored level. Winning at index 3 then reports "Level_3", matching its Start event.
void SendProgression(AnalyticsService::ProgressionStatus status) {
    const std::string progression =
        GameConst::GA_CUSTOM_EVENT_LEVEL_PREFIX + std::to_string(LevelManager::GetCurrentLevel());
    AnalyticsService::Current().NewProgressionEvent(status, progression,
                                                    UImanager::GetCurrentScore());
}

}  // namespace

void GA_CustomEvent::Awake() {
    GameStatesManager::onInGame.Subscribe(*this, &GA_CustomEvent::OnInGame);
    GameStatesManager::onGameOver.Subscribe(*this, &GA_CustomEvent::OnGameOver);
}

// Mirrors Awake: a subscription added there needs its removal here.
void GA_CustomEvent::OnDestroy() {
    GameStatesManager::onInGame.Unsubscribe(*this, &GA_CustomEvent::OnInGame);
    GameStatesManager::onGameOver.Unsubscribe(*this, &GA_CustomEvent::OnGameOver);
}

void GA_CustomEvent::OnInGame() {
    SendProgression(AnalyticsService::ProgressionStatus::Start);
}

void GA_CustomEvent::OnGameOver(bool _iswin) {
    SendProgression(_iswin ? AnalyticsService::ProgressionStatus::Complete
                           : AnalyticsService::ProgressionStatus::Fail);
}

}  // namespace com::bramvik::game
