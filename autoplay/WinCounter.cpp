/*
 * Turns repeated looks into a count: while the game is over, a win screen other than the one last
 * counted adds a level.
 */
#include "autoplay/WinCounter.h"

#include "engine/core/Component.h"
#include "game/UI/WinScreen.h"
#include "game/Utils/GameStatesManager.h"

using com::bramvik::game::WinScreen;
using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;

bool WinCounter::Look() {
    const GameStatesManager* manager = GameStatesManager::instance.get().get();
    if (!manager || manager->currentState != GameStates::gameOver) return false;
    bool counted = false;
    for (WinScreen* win : engine::Component::FindObjectsOfType<WinScreen>()) {
        if (engine::Ref<WinScreen>(win) == counted_) continue;
        // Remembered so that later looks at the same screen don't count it again.
        counted_ = win;
        ++levelsWon_;
        counted = true;
    }
    return counted;
}
