// The advert controller over the local advert service: one advert kept loaded, shown on
// request, replaced once closed; failed loads are not retried.
#include "game/Utils/AdController.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/Loading/LoadingTest.h"

using com::bramvik::ad::AdController;
using engine::LocalAdService;
using Strings = std::vector<std::string>;

namespace {

// Builds its controllers in code instead of booting the launch scene, so each test decides when
// the first request is made and steps every frame of the load itself.
class AdControllerTest : public loadingtest::LoadingTest {
  protected:
    static LocalAdService& Ads() { return LocalAdService::Get(); }
    // The flag is written while the object is inactive, so the controller wakes with the chosen
    // value in place rather than its default. A controller made while another is alive removes
    // itself, so the reference returned for such a second one must not be kept.
    static AdController& MakeController(const std::string& name = "Ads", bool useTestAdId = true) {
        engine::SceneObject& object = Create(name);
        object.SetActive(false);  // authored before its creation, as a scene file does
        auto& controller = object.AddComponent<AdController>();
        controller._useTestAdId = useTestAdId;
        object.SetActive(true);
        return controller;
    }
    // A game button under the advert, which counts its clicks.
    engine::Button& MakeGameButton() {
        // Taps reach the button through the event system and the canvas, so both are set up along
        // with it.
        Create("EventSystem").AddComponent<engine::EventSystem>();
        engine::SceneObject& canvas = Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& play = Create("Play", &canvas);
        play.AddComponent<engine::RectTransform>().sizeDelta = {400, 200};
        play.AddComponent<engine::Image>();
        auto& button = play.AddComponent<engine::Button>();
        button.onClick.AddListener([this] { gameClicks++; });
        return button;
    }
    // Screen position for Tap. The button needs a RectTransform on its own object.
    static glm::vec2 Middle(const engine::Button& button) {
        return button.GetComponent<engine::RectTransform>()->ScreenRect().center();
    }
    int gameClicks = 0;
};

TEST_F(AdControllerTest, TheFirstAdvertTakesThirtyFramesAndAnEarlyShowShowsNothing) {
    AdController& controller = MakeController();
    EXPECT_EQ(AdController::Instance(), &controller);
    // Living in the persistent scene keeps the controller, and the advert it holds, through scene
    // changes.
    EXPECT_EQ(&controller.gameObject().scene(), &engine::World::Get().persistentScene());
    controller.ShowAd();
    // The line is logged although nothing was ready, so it counts requests to show and not adverts
    // shown.
    EXPECT_EQ(LinesStartingWith("Showing Ad").size(), 1u);
    // Stops one frame short of the load, so the single step further down marks the exact frame in
    // which the handle turns from 0, meaning no advert held, to a real one.
    Step(LocalAdService::loadFrames - 1);
    EXPECT_EQ(controller.interstitial(), 0u);
    EXPECT_FALSE(Ads().isShowing());
    Step(1);
    EXPECT_NE(controller.interstitial(), 0u);
    EXPECT_EQ(Ads().shownCount(), 0);  // the early request was not remembered
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

TEST_F(AdControllerTest, AShownAdvertCoversTheScreenUntilClosedAndTheNextOneLoads) {
    AdController& controller = MakeController();
    Step(LocalAdService::loadFrames);
    // Kept to prove below that the replacement is a different advert and not the used one offered
    // again.
    const auto first = controller.interstitial();
    controller.ShowAd();
    ASSERT_TRUE(Ads().isShowing());
    EXPECT_EQ(Ads().title(), "Advert: fixture-test-unit");
    // The close button sits in the top right corner of the screen.
    const engine::Rect close = Ads().closeButtonRect();
    // The rectangle's min is its left and lower edge, with y growing upwards, so these two checks
    // place the whole button in the upper right quarter.
    EXPECT_GT(close.min.x, engine::Screen::width() / 2.0f);
    EXPECT_GT(close.min.y, engine::Screen::height() / 2.0f);
    EXPECT_FALSE(Ads().CanShowAd(first));

    Ads().Close();
    EXPECT_FALSE(Ads().isShowing());
    Step(1);  // the closed notice: the shown advert is dropped and the next one asked for
    EXPECT_EQ(controller.interstitial(), 0u);
    // One request from the start and one for the replacement.
    EXPECT_EQ(Ads().requestedUnitIds().size(), 2u);
    // The replacement is still loading, so this call shows nothing, and the count of 2 at the end
    // leaves it out.
    controller.ShowAd();
    EXPECT_FALSE(Ads().isShowing());
    Step(LocalAdService::loadFrames);
    EXPECT_NE(controller.interstitial(), 0u);
    EXPECT_NE(controller.interstitial(), first);
    controller.ShowAd();
    EXPECT_TRUE(Ads().isShowing());
    EXPECT_EQ(Ads().shownCount(), 2);
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

TEST_F(AdControllerTest, TheAdvertSwallowsPressesAndItsCloseButtonClosesIt) {
    AdController& controller = MakeController();
    const engine::Button& play = MakeGameButton();
    Step(LocalAdService::loadFrames);
    controller.ShowAd();
    Tap(Middle(play));
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(Ads().isShowing());
    Tap(Ads().closeButtonRect().center());
    EXPECT_FALSE(Ads().isShowing());
    // The same tap as the first one now counts, which proves that the advert held the earlier
    // press back and that the button was not simply missed.
    Tap(Middle(play));
    EXPECT_EQ(gameClicks, 1);
    EXPECT_EQ(Errors(), 0u);
}

// One failed load: the message the service gives, or nullopt for none, and the full line expected
// in the log, which then ends in "unknown".
struct LoadFailure {
    const char* name;
    std::optional<std::string> message;
    const char* logged;
};

class LoadFailureTest : public AdControllerTest,
                        public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(LoadFailureTest, AFailedLoadIsLoggedAndNeverRetried) {
    // Set before the controller exists, so its very first request is the one that fails.
    Ads().FailNextLoads(1, GetParam().message);
    AdController& controller = MakeController();
    Step(LocalAdService::loadFrames);
    EXPECT_EQ(LinesStartingWith("LocalAds failed to load: "), (Strings{GetParam().logged}));
    EXPECT_EQ(Warnings(), 1u);
    // Only one failure was queued, so a retry within these frames would succeed and leave a
    // handle; the request count of 1 rules out one that was merely asked for.
    Step(200);
    controller.ShowAd();
    EXPECT_EQ(controller.interstitial(), 0u);
    EXPECT_FALSE(Ads().isShowing());
    EXPECT_EQ(Ads().requestedUnitIds().size(), 1u);
    EXPECT_EQ(LinesStartingWith("Showing Ad").size(), 1u);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LoadFailureTest,
                         ::testing::Values(LoadFailure{"WithAnError", "no fill",
                                                       "LocalAds failed to load: no fill"},
                                           LoadFailure{"WithoutAnError", std::nullopt,
                                                       "LocalAds failed to load: unknown"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed show takes the same path as a closed advert: the notice arrives with the next frame,
// the handle drops to 0 and a second request goes out. That one can be shown, as only one failure
// was queued.
TEST_F(AdControllerTest, AnAdvertThatFailsToShowIsLoggedAndReplaced) {
    AdController& controller = MakeController();
    Step(LocalAdService::loadFrames);
    Ads().FailNextShows(1);
    controller.ShowAd();
    EXPECT_FALSE(Ads().isShowing());
    Step(1);
    EXPECT_EQ(LinesStartingWith("LocalAds failed to show: "),
              (Strings{"LocalAds failed to show: the interstitial could not be shown"}));
    EXPECT_EQ(controller.interstitial(), 0u);
    Step(LocalAdService::loadFrames);
    controller.ShowAd();
    EXPECT_TRUE(Ads().isShowing());
    EXPECT_EQ(Ads().requestedUnitIds().size(), 2u);
}

struct UnitChoice {
    const char* name;
    bool useTestAdId;
    const char* unitId;
};

class UnitChoiceTest : public AdControllerTest, public ::testing::WithParamInterface<UnitChoice> {};

TEST_P(UnitChoiceTest, EveryRequestUsesTheUnitTheFlagChooses) {
    AdController& controller = MakeController("Ads", GetParam().useTestAdId);
    // Each round uses up one advert, and the step after Close delivers the notice that asks for
    // the next. The first request plus three replacements make the four ids expected below.
    for (int advert = 0; advert < 3; ++advert) {
        Step(LocalAdService::loadFrames);
        controller.ShowAd();
        Ads().Close();
        Step(1);
    }
    EXPECT_EQ(Ads().requestedUnitIds(), Strings(4, GetParam().unitId));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnitChoiceTest,
                         ::testing::Values(UnitChoice{"TestUnit", true, "fixture-test-unit"},
                                           UnitChoice{"ProductionUnit", false,
                                                      "fixture-production-unit"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdControllerTest, ANewControllerAsksForTheTestUnit) {
    // Constructed directly because MakeController always writes the flag and would hide the
    // member's default.
    EXPECT_TRUE(AdController{}._useTestAdId);
}

TEST_F(AdControllerTest, ASecondControllerLogsAndRemovesItself) {
    AdController& first = MakeController("Ads");
    MakeController("MoreAds");
    // The line names the object of the newcomer, not that of the controller already in place.
    EXPECT_EQ(LinesStartingWith("there was an another AdController on "),
              (Strings{"there was an another AdController on MoreAds"}));
    Step(1);
    EXPECT_EQ(AdController::Instance(), &first);
    EXPECT_EQ(engine::Component::FindObjectsOfType<AdController>(true).size(), 1u);
    // The second controller asked for no advert before it went.
    EXPECT_EQ(Ads().requestedUnitIds().size(), 1u);
    EXPECT_EQ(Errors(), 1u);
}

}  // namespace
