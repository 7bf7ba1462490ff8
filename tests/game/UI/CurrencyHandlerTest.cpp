// XP awards shown as flying coins: which coins fly, when the XP is stored, where the coins
// end, and what a handler that goes mid-flight does with the award.
#include "game/UI/CurrencyHandler.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/MissingReference.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/RegisterGame.h"
#include "game/Utils/GameConst.h"
#include "tests/testkit/SceneTest.h"

using com::bramvik::game::CurrencyHandler;
using engine::RectTransform;

namespace {

// At the headless step: the pause, then the flight's moves (the first in the frame the pause
// ends), the last frame storing the award.
constexpr int kPauseFrames = 30;
constexpr int kFlightFrames = 120;

class CurrencyHandlerTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        engine::Screen::SetSize(1080, 1920);
    }
    // A canvas with the menu's coin icon in the top right corner and `coins` free coin
    // images under one parent; `busy` of them are already in use (active).
    CurrencyHandler& MakeHandler(int coins, int busy = 0) {
        engine::SceneObject& canvas = Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& object = Create("XP", &canvas);
        object.SetActive(false);  // authored before its creation, as a scene file does
        object.AddComponent<RectTransform>().StretchToParent();
        auto& handler = object.AddComponent<CurrencyHandler>();
        engine::SceneObject& icon = Create("MenuCoin", &canvas);
        auto& iconRect = icon.AddComponent<RectTransform>();
        iconRect.anchorMin = iconRect.anchorMax = iconRect.pivot = {1, 1};
        iconRect.anchoredPosition = {-30, -30};
        iconRect.sizeDelta = {90, 90};
        handler.menuCoin = &iconRect;
        coinsParent_ = &Create("Coins", &object);
        for (int i = 0; i < coins; ++i) {
            engine::SceneObject& coin = Create("Coin", coinsParent_);
            auto& rect = coin.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
            rect.sizeDelta = {90, 90};
            coin.SetActive(i < busy);
            handler.flyingCoins.emplace_back(&rect);
        }
        object.SetActive(true);
        return handler;
    }
    static int ActiveCoins(const CurrencyHandler& handler) {
        int active = 0;
        for (const auto& coin : handler.flyingCoins)
            if (coin->gameObject().activeSelf()) active++;
        return active;
    }
    static int StoredXP() { return engine::Preferences::GetInt(GameConst::PREFS_CURRENT_XP, 0); }
    // Where the coins head for: the icon's bottom left corner in screen pixels.
    static constexpr glm::vec2 kDestination{1080 - 30 - 90, 1920 - 30 - 90};
    engine::SceneObject* coinsParent_ = nullptr;
};

TEST_F(CurrencyHandlerTest, TwoFreeCoinsFlyWithThreeNewCopiesThatAreKept) {
    CurrencyHandler& handler = MakeHandler(2);
    CurrencyHandler::ShowXPFly({540, 960}, 10);
    ASSERT_EQ(handler.flyingCoins.size(), 5u);
    EXPECT_EQ(ActiveCoins(handler), 5);
    for (const auto& coin : handler.flyingCoins) {
        EXPECT_EQ(coin->transform().parent(), &coinsParent_->transform());
        // Scattered within 10 % of the width and 5 % of the height of the start.
        EXPECT_LE(std::abs(coin->anchoredPosition.x - 540), 108.0f + 1e-3f);
        EXPECT_LE(std::abs(coin->anchoredPosition.y - 960), 96.0f + 1e-3f);
    }
    EXPECT_EQ(coinsParent_->transform().childCount(), 5);
    Step(kPauseFrames + kFlightFrames + 1);
    EXPECT_EQ(ActiveCoins(handler), 0);
    EXPECT_EQ(handler.flyingCoins.size(), 5u);  // never removed
    EXPECT_EQ(StoredXP(), 10);
    EXPECT_TRUE(engine::Log::CapturedContains("Screen position received: (540.00, 960.00)",
                                              engine::LogLevel::Info));
}

TEST_F(CurrencyHandlerTest, EightFreeCoinsAllFlyWithoutCopies) {
    CurrencyHandler& handler = MakeHandler(8);
    CurrencyHandler::ShowXPFly({100, 200}, 3);
    EXPECT_EQ(handler.flyingCoins.size(), 8u);
    EXPECT_EQ(ActiveCoins(handler), 8);
}

TEST_F(CurrencyHandlerTest, CoinsInUseAreLeftAloneAndCopiesMadeInstead) {
    CurrencyHandler& handler = MakeHandler(6, 4);  // two free
    CurrencyHandler::ShowXPFly({100, 200}, 3);
    EXPECT_EQ(handler.flyingCoins.size(), 9u);
    EXPECT_EQ(ActiveCoins(handler), 9);
}

TEST_F(CurrencyHandlerTest, TheAwardIsStoredOnlyWhenItsFlightEnds) {
    engine::Preferences::SetInt(GameConst::PREFS_CURRENT_XP, 40);
    MakeHandler(1);
    CurrencyHandler::ShowXPFly({540, 960}, 25);
    Step(kPauseFrames + kFlightFrames - 1);  // 2.48 s
    EXPECT_EQ(StoredXP(), 40);
    Step(1);
    EXPECT_EQ(StoredXP(), 65);
    Step(60);
    EXPECT_EQ(StoredXP(), 65);
}

TEST_F(CurrencyHandlerTest, EachCoinCoversAFixedShareOfTheWayLeftPerFrame) {
    CurrencyHandler& handler = MakeHandler(5);
    CurrencyHandler::ShowXPFly({540, 960}, 1);
    std::vector<glm::vec2> starts;
    for (const auto& coin : handler.flyingCoins)
        starts.push_back(coin->anchoredPosition);
    Step(kPauseFrames + kFlightFrames);
    // Coin i is moved 120 times by (i + 2) % of what is left: coin 0 covers about 91 % of
    // the way, coin 4 more than 99.9 %.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const float left = glm::distance(handler.flyingCoins[i]->anchoredPosition, kDestination) /
                           glm::distance(starts[i], kDestination);
        EXPECT_NEAR(left, std::pow(1.0f - 0.01f * static_cast<float>(i + 2), 120.0f), 1e-4f)
            << "coin " << i;
    }
    EXPECT_EQ(ActiveCoins(handler), 0);
}

TEST_F(CurrencyHandlerTest, TwoOverlappingAwardsTakeTheirOwnCoinsAndBothLand) {
    CurrencyHandler& handler = MakeHandler(5);
    CurrencyHandler::ShowXPFly({540, 960}, 10);
    Step(40);  // the first is in flight
    CurrencyHandler::ShowXPFly({300, 500}, 20);
    EXPECT_EQ(handler.flyingCoins.size(), 10u);  // the first's five are busy: five copies
    EXPECT_EQ(ActiveCoins(handler), 10);
    Step(kPauseFrames + kFlightFrames - 40);
    EXPECT_EQ(StoredXP(), 10);
    EXPECT_EQ(ActiveCoins(handler), 5);
    Step(40);
    EXPECT_EQ(StoredXP(), 30);
    EXPECT_EQ(ActiveCoins(handler), 0);
}

TEST_F(CurrencyHandlerTest, AnAwardOfNothingStillFliesTheWholeWay) {
    CurrencyHandler& handler = MakeHandler(5);
    CurrencyHandler::ShowXPFly({540, 960}, 0);
    Step(kPauseFrames + kFlightFrames - 1);
    EXPECT_EQ(ActiveCoins(handler), 5);
    Step(1);
    EXPECT_EQ(ActiveCoins(handler), 0);
    EXPECT_EQ(StoredXP(), 0);
}

TEST_F(CurrencyHandlerTest, AHandlerDestroyedMidFlightStoresItsUnfinishedAwardsOnce) {
    engine::Preferences::SetInt(GameConst::PREFS_CURRENT_XP, 40);
    CurrencyHandler& handler = MakeHandler(5);
    CurrencyHandler::ShowXPFly({540, 960}, 25);
    Step(60);
    CurrencyHandler::ShowXPFly({540, 960}, 5);
    Step(1);
    engine::Component::Destroy(handler.gameObject());
    Step(1);
    EXPECT_EQ(StoredXP(), 70);
    EXPECT_FALSE(CurrencyHandler::instance.get());
    Step(kPauseFrames + kFlightFrames);
    EXPECT_EQ(StoredXP(), 70);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(CurrencyHandlerTest, AHandlerDestroyedAfterItsFlightsStoresNothingMore) {
    CurrencyHandler& handler = MakeHandler(5);
    CurrencyHandler::ShowXPFly({540, 960}, 25);
    Step(kPauseFrames + kFlightFrames);
    engine::Component::Destroy(handler.gameObject());
    Step(1);
    EXPECT_EQ(StoredXP(), 25);
}

TEST_F(CurrencyHandlerTest, AnAwardWithoutAHandlerFailsTheCallersStep) {
    EXPECT_THROW(CurrencyHandler::ShowXPFly({540, 960}, 25), engine::MissingReference);
    EXPECT_EQ(StoredXP(), 0);
}

}  // namespace
