#pragma once
// The player's experience points (XP), kept under "CurrentXP", and the show of an award:
// a burst of at least five coin images pops up scattered around a screen position,
// pauses, then flies towards the menu's coin icon; when the flight ends the coins vanish
// and the award is added to the stored total. Coins are taken from flyingCoins while
// free (inactive); more are copied from the first one as needed and kept.
//
// Each frame of the flight a coin covers a fixed share of its remaining distance (later
// coins a larger one), so the approach slows near the icon and depends on the frame rate.
// If the handler goes away while flights are under way (a reload of its scene), the XP of
// every unfinished flight is stored then, once, rather than lost.
#include <functional>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/routines/Routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace com::bramvik::game {

class CurrencyHandler : public engine::Component {
  public:
    static constexpr int minimumCoins = 5;
    // Scatter around the start, in shares of the screen's width and height.
    static constexpr float scatterUnit = 0.05f;
    static constexpr float scatterRangeX = 2;  // factors drawn from [-2, 2]
    static constexpr float scatterRangeY = 1;  // and [-1, 1]
    static constexpr float pauseSeconds = 0.5f;
    static constexpr float flightSeconds = 2;
    // Coin i moves (i + stepOffset) * stepShare of its remaining distance a frame, at most all.
    static constexpr float stepShare = 0.01f;
    static constexpr int stepOffset = 2;

    // Never written: nothing shows the XP total.
    engine::Ref<engine::Text> XP_CommonScreen;
    // The coin icon the coins fly to: its anchored position and size are read.
    engine::Ref<engine::RectTransform> menuCoin;
    // At least one; the first is the template of the copies.
    std::vector<engine::Ref<engine::RectTransform>> flyingCoins;
    static inline engine::Static<engine::Ref<CurrencyHandler>> instance;

    // Shows the flight from a position in screen pixels, and adds _xp to the stored XP when
    // it ends. Needs a current handler.
    static void ShowXPFly(glm::vec2 _screenPosition, int _xp);

    void Awake() override;
    void OnDestroy() override;

  private:
    static void IncreaseXP(int _xp);
    static int GetCurrentXP();
    engine::Routine FlyCoins(glm::vec2 _screenPosition, std::function<void()> action);
    void ShowXP() {}

    // What each flight under way runs when it ends, by flight.
    std::map<int, std::function<void()>> unfinished_;
    int nextFlight_ = 0;
};

}  // namespace com::bramvik::game
