/*
 * Plays the coin burst as a coroutine and stores the award as an integer preference. ShowXPFly
 * gives FlyCoins a callback that carries the amount; the flight keeps it in unfinished_ under its
 * own number until it ends, so either the end of the flight or OnDestroy runs it. flyingCoins is a
 * pool shared by all flights: an inactive coin is free, an active one is taken.
 */
#include "game/UI/CurrencyHandler.h"

#include <algorithm>
#include <glm/common.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/Utils/GameConst.h"

using engine::RectTransform;

namespace com::bramvik::game {
namespace {

// Summed frame steps land a hair off the flight's length; far less than any frame.
constexpr float kTimerTolerance = 1e-4f;

}  // namespace

void CurrencyHandler::ShowXPFly(glm::vec2 _screenPosition, int _xp) {
    engine::Log::Info("Screen position received: ({:.2f}, {:.2f})", _screenPosition.x,
                      _screenPosition.y);
    CurrencyHandler& handler = instance.get().Require();
    handler.StartCoroutine(handler.FlyCoins(_screenPosition, [_xp] { IncreaseXP(_xp); }));
}

// Needs no instance, so OnDestroy can still store awards after it has cleared the current handler.
void CurrencyHandler::IncreaseXP(int _xp) {
    engine::Preferences::SetInt(GameConst::PREFS_CURRENT_XP, _xp + GetCurrentXP());
}

int CurrencyHandler::GetCurrentXP() {
    return engine::Preferences::GetInt(GameConst::PREFS_CURRENT_XP, 0);
}

void CurrencyHandler::Awake() {
    instance = this;
}

void CurrencyHandler::OnDestroy() {
    instance = nullptr;
    // The flights stop with the handler; what they were to store is stored now, once.
    std::map<int, std::function<void()>> unfinished = std::move(unfinished_);
    // A moved-from map is valid but not guaranteed to be empty, hence the explicit clear.
    unfinished_.clear();
    for (auto& [flight, action] : unfinished)
        action();
}

engine::Routine CurrencyHandler::FlyCoins(glm::vec2 _screenPosition, std::function<void()> action) {
    const int flight = nextFlight_++;
    // Recorded before the first wait, so a handler destroyed during the pause still has the award
    // to store.
    unfinished_[flight] = action;

    std::vector<engine::Ref<RectTransform>> coins;
    for (const engine::Ref<RectTransform>& coin : flyingCoins)
        if (!coin->gameObject().activeSelf()) coins.push_back(coin);
    // With 3 free coins 2 copies are made; with 5 or more the result is zero or negative, the loop
    // is skipped and all the free coins fly.
    const int missing = minimumCoins - static_cast<int>(coins.size());
    for (int i = 0; i < missing; ++i) {
        RectTransform& first = flyingCoins.front().Require();
        engine::SceneObject& copy =
            engine::Instantiate(first.gameObject(), first.transform().parent());
        RectTransform& rect = *copy.GetComponent<RectTransform>();
        rect.anchoredPosition = {0, 0};
        copy.SetActive(false);
        coins.emplace_back(&rect);
        flyingCoins.emplace_back(&rect);
    }

    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    for (const engine::Ref<RectTransform>& coin : coins) {
        // Activating the coin before the pause marks it as taken, so a flight started meanwhile
        // picks others.
        coin->gameObject().SetActive(true);
        const float rx = engine::Random::Range(-scatterRangeX, scatterRangeX);
        const float ry = engine::Random::Range(-scatterRangeY, scatterRangeY);
        // On a screen 1000 pixels wide the sideways offset is at most 1000 * 0.05 * 2 = 100
        // pixels.
        coin->anchoredPosition = {_screenPosition.x + width * scatterUnit * rx,
                                  _screenPosition.y + height * scatterUnit * ry};
    }

    co_await engine::WaitForSeconds(pauseSeconds);

    float timer = flightSeconds;
    // Read again because the screen size may have changed during the pause.
    width = static_cast<float>(engine::Screen::width());
    height = static_cast<float>(engine::Screen::height());
    const engine::Rect icon = menuCoin.Require().rect();
    const glm::vec2 destination{menuCoin->anchoredPosition.x + width - icon.width(),
                                menuCoin->anchoredPosition.y + height - icon.height()};
    while (timer > kTimerTolerance) {
        for (std::size_t i = 0; i < coins.size(); ++i) {
            // Coin 0 covers 2% of its remaining way each frame and coin 4 covers 6%; from coin 98
            // on the share reaches the cap of 1.
            const float t = std::min(1.0f, static_cast<float>(i + stepOffset) * stepShare);
            coins[i]->anchoredPosition = glm::mix(coins[i]->anchoredPosition, destination, t);
        }
        co_await engine::NextFrame();
        timer -= engine::Time::deltaTime();
    }

    for (const engine::Ref<RectTransform>& coin : coins)
        coin->gameObject().SetActive(false);
    // Erased before the action runs, so OnDestroy cannot store the same award again.
    unfinished_.erase(flight);
    action();
}

}  // namespace com::bramvik::game
