// The start-up and reporting components of the outside services, over the local services
// (and a recording analytics service where the events themselves are looked at).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/AuthSettings.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalAppPlatformService.h"
#include "engine/services/LocalAuthService.h"
#include "engine/services/LocalSocialService.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"
#include "game/SDK/FaceBookManager.h"
#include "game/SDK/FirebaseAuth_Bramvik.h"
#include "game/SDK/FirebaseInit.h"
#include "game/SDK/GA_CustomEvent.h"
#include "game/SDK/GA_Init.h"
#include "game/UI/UImanager.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/GameStatesManager.h"
#include "tests/testkit/SceneTest.h"

using com::bramvik::game::FaceBookManager;
using com::bramvik::game::FirebaseAuth_Bramvik;
using com::bramvik::game::FirebaseInit;
using com::bramvik::game::GA_CustomEvent;
using com::bramvik::game::GA_Init;
using com::bramvik::game::UImanager;
using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;
using engine::AnalyticsService;
using engine::LocalAnalyticsService;
using Status = AnalyticsService::ProgressionStatus;
using Tracking = AnalyticsService::TrackingAuthorizationStatus;
using Strings = std::vector<std::string>;

namespace {

// Keeps every progression event it is sent.
class RecordingAnalytics : public AnalyticsService {
  public:
    using Event = std::tuple<Status, std::string, int>;
    void Initialize() override {}
    // The listener is dropped without being called, so the tests about tracking answers use the
    // local service instead.
    void RequestTrackingAuthorization(TrackingListener) override {}
    // Order and repeats are kept, so a test can compare the whole sequence of events, including
    // the score at the time of each.
    void NewProgressionEvent(Status status, const std::string& progression, int score) override {
        events.emplace_back(status, progression, score);
    }
    std::vector<Event> events;
};

class ServicesTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        // Lets a test load the game scene directly. The boot test turns the flag on again to go
        // through the loader.
        GameVariables::Default()->fromLoader = false;
    }
    void TearDown() override {
        // The recording service is a local variable of the test body and is already gone when
        // TearDown runs. The pointer to it is dropped before the base class takes the world down,
        // so that nothing torn down there can report to a dead object.
        AnalyticsService::Use(nullptr);
        SceneTest::TearDown();
    }
    // The new object is active, so the component wakes inside this call. Anything it reads on
    // waking, such as the platform or the chosen outcome, has to be set beforehand.
    template <typename T>
    static T& Make(const std::string& name) {
        return Create(name).AddComponent<T>();
    }
    // The captured lines that start with "Firebase auth", "User signed in" or the sign-in
    // operation's name, in order.
    static Strings SignInLines() {
        Strings lines;
        // Searching backwards from position 0 can match only at the start, which makes rfind a
        // prefix test. No line can begin with two of the three prefixes, so none is added twice.
        for (const engine::LogLine& line : engine::Log::Captured())
            for (const char* prefix : {"Firebase auth", "User signed in", "SignInAnonymously"})
                if (line.text.rfind(prefix, 0) == 0) lines.push_back(line.text);
        return lines;
    }
    static void LoadGameScene() {
        engine::SceneManager::LoadNow("GameScene", engine::LoadSceneMode::Single);
        Step(1);
    }
};

TEST_F(ServicesTest, TheAnalyticsSdkStartsAtOnceOffIPhoneWithoutAskingToTrack) {
    LocalAnalyticsService& analytics = LocalAnalyticsService::Get();
    Make<GA_Init>("Analytics");
    // Checked between creation and the first frame: the start belongs to the frame, not to waking
    // up.
    EXPECT_FALSE(analytics.initialized());  // when first enabled, before its first frame
    Step(1);
    EXPECT_EQ(analytics.initializeCount(), 1);
    EXPECT_EQ(analytics.trackingRequests(), 0);
}

TEST_F(ServicesTest, OnIPhoneEveryTrackingAnswerStartsTheAnalyticsSdk) {
    for (Tracking answer :
         {Tracking::NotDetermined, Tracking::Restricted, Tracking::Denied, Tracking::Authorized}) {
        // Each round begins afresh, otherwise the counts would add up over the four answers and be
        // 1 only in the first. The platform and the service are set up again after the reset for
        // the same reason.
        testkit::ResetEverything();
        engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
        LocalAnalyticsService& analytics = LocalAnalyticsService::Get();
        analytics.AnswerTrackingWith(answer);
        GA_Init& init = Make<GA_Init>("Analytics");
        Step(1);
        // The first frame only asks. The SDK has to stay off until the answer comes, which leaves
        // room to destroy the component in between.
        EXPECT_EQ(analytics.trackingRequests(), 1);
        EXPECT_FALSE(analytics.initialized());  // waits for the answer
        // The answer still counts once the component has gone with its scene.
        engine::Component::Destroy(init.gameObject());
        Step(2);
        // The answer's number is printed on failure, since all four rounds share this line.
        EXPECT_EQ(analytics.initializeCount(), 1) << static_cast<int>(answer);
    }
}

TEST_F(ServicesTest, ALevelStartAndItsEndAreReportedByTheStoredLevelWithTheScore) {
    RecordingAnalytics recording;
    AnalyticsService::Use(&recording);
    Make<GameStatesManager>("States");
    // Only the screens' score is read here: a manager that never wakes, made the current one.
    engine::SceneObject& screens = Create("Screens");
    // Has to come before AddComponent: on an inactive object the component does not wake, so it
    // does not set itself as the current instance and the next lines do so by hand.
    screens.SetActive(false);
    UImanager& ui = screens.AddComponent<UImanager>();
    UImanager::instance = &ui;
    Make<GA_CustomEvent>("Analytics");
    // The level's name in the events is built from this stored number, here "Level_3".
    engine::Preferences::SetInt(GameConst::PREFS_CURRENT_LEVEL, 3);

    GameStatesManager::ChangeGameState(GameStates::inGame);
    ui.score = 7;
    // The second argument tells whether the level was won: false is reported as Fail, true as
    // Complete.
    GameStatesManager::ChangeGameState(GameStates::gameOver, false);
    GameStatesManager::ChangeGameState(GameStates::inGame);
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
    // The score is read when each event is sent. The first start comes before the 7 is set and
    // carries 0; the second start carries 7 because nothing in this small setup resets it. The
    // level stays at 3 after the win, as nothing here advances it either.
    const std::vector<RecordingAnalytics::Event> expected{{Status::Start, "Level_3", 0},
                                                          {Status::Fail, "Level_3", 7},
                                                          {Status::Start, "Level_3", 7},
                                                          {Status::Complete, "Level_3", 7}};
    EXPECT_EQ(recording.events, expected);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ServicesTest, InTheGameSceneAWonLevelIsReportedBeforeTheLevelAdvances) {
    RecordingAnalytics recording;
    AnalyticsService::Use(&recording);
    engine::Preferences::SetInt(GameConst::PREFS_CURRENT_LEVEL, 4);
    LoadGameScene();
    GameStatesManager::ChangeGameState(GameStates::inGame);
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
    // Fatal, because the lines below index both events.
    ASSERT_EQ(recording.events.size(), 2u);
    EXPECT_EQ(std::get<1>(recording.events[0]), "Level_4");
    EXPECT_EQ(std::get<0>(recording.events[1]), Status::Complete);
    EXPECT_EQ(std::get<1>(recording.events[1]), "Level_4");  // the level just finished
    // The same change to gameOver both reports the win and raises the stored level from 4 to 5. If
    // the level were raised first, the win would be reported as "Level_5", so the reporter has to
    // be served before it.
    EXPECT_EQ(engine::Preferences::GetInt(GameConst::PREFS_CURRENT_LEVEL, 0), 5);
}

TEST_F(ServicesTest, AReloadedGameSceneReportsEachLevelStartOnce) {
    RecordingAnalytics recording;
    AnalyticsService::Use(&recording);
    LoadGameScene();
    LoadGameScene();
    GameStatesManager::ChangeGameState(GameStates::inGame);
    EXPECT_EQ(recording.events.size(), 1u);
    // The event is static and outlives the scenes, so listeners have to leave it when their scene
    // is replaced. Left over from the first load, they would make this 4 and the start would be
    // reported twice.
    EXPECT_EQ(GameStatesManager::onInGame.count(), 2u);  // the screens and the reporter
}

TEST_F(ServicesTest, TheDependencyCheckSwitchesAnalyticsCollectionOnWhateverItFinds) {
    engine::LocalAppPlatformService& platform = engine::LocalAppPlatformService::Get();
    // Reported before the component is made, so that its check meets the failing status.
    platform.ReportDependencies(engine::AppPlatformService::DependencyStatus::UnavailableOther);
    Make<FirebaseInit>("Platform");
    // The check ends in its own time, so it is waited for before the results are read.
    platform.WaitForChecks();
    EXPECT_EQ(platform.checksCompleted(), 1);
    EXPECT_TRUE(platform.analyticsCollectionEnabled());
    // The unavailable status is not logged as an error or a warning either.
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

struct SignInCase {
    engine::SignInOutcome outcome;
    std::string outcomeLine;  // its start
    engine::LogLevel level;
};

class SignInOutcomes : public ServicesTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInOutcomes, FirebaseAuthFinishedIsLoggedBeforeTheOutcome) {
    const SignInCase& c = GetParam();
    engine::AuthSettings::Default()->signInOutcome = c.outcome;
    FirebaseAuth_Bramvik& auth = Make<FirebaseAuth_Bramvik>("SignIn");
    // The component has moved its object to the persistent scene by the time Make returns, which
    // lets the sign-in outlast scene loads.
    EXPECT_EQ(&auth.gameObject().scene(), &engine::World::Get().persistentScene());
    Step(1);
    EXPECT_EQ(SignInLines(), Strings{"Firebase auth before started"});
    // Two seconds of game time, then the sign-in's own frames.
    Step(120 + engine::LocalAuthService::signInFrames + 2);
    const Strings lines = SignInLines();
    // Fatal, because the checks below take the first four lines and index the fifth.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + 4),
              (Strings{"Firebase auth before started", "Firebase auth after started",
                       "Firebase auth started", "Firebase auth finished"}));
    EXPECT_EQ(lines[4].rfind(c.outcomeLine, 0), 0u) << lines[4];
    // SignInLines keeps only the text, so the level is read from the log itself. This also shows
    // that nothing was logged after the outcome.
    const engine::LogLine& last = engine::Log::Captured().back();
    EXPECT_EQ(last.text, lines[4]);
    EXPECT_EQ(last.level, c.level);
    EXPECT_EQ(engine::LocalAuthService::Get().signInCount(), 1);
}

// Only success is logged as Info; a cancelled sign-in counts as an error just like a failed one.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SignInOutcomes,
    ::testing::Values(SignInCase{engine::SignInOutcome::Succeed, "User signed in successfully:  (",
                                 engine::LogLevel::Info},
                      SignInCase{engine::SignInOutcome::Fail,
                                 "SignInAnonymously encountered an error: AuthError",
                                 engine::LogLevel::Error},
                      SignInCase{engine::SignInOutcome::Cancel, "SignInAnonymously was canceled.",
                                 engine::LogLevel::Error}));

TEST_F(ServicesTest, TheSignInRunsOncePerRunAcrossSceneLoads) {
    Make<FirebaseAuth_Bramvik>("SignIn");
    LoadGameScene();
    LoadGameScene();
    // Well past the 120 frames of waiting, so a second sign-in started by a scene load would have
    // had time to show. Five lines mean one complete run, neither cut short nor repeated by the
    // loads.
    Step(200);
    EXPECT_EQ(engine::LocalAuthService::Get().signInCount(), 1);
    EXPECT_EQ(SignInLines().size(), 5u);
}

TEST_F(ServicesTest, TheSocialSdkIsStartedAndToldOfEachActivationAndResume) {
    engine::LocalSocialService& social = engine::LocalSocialService::Get();
    FaceBookManager& manager = Make<FaceBookManager>("Social");
    EXPECT_EQ(social.initCount(), 1);
    EXPECT_EQ(social.appLinkRequests(), 1);  // at once, not waiting for the start
    // The start is still under way here, so the activation is held back until the next frame.
    EXPECT_EQ(social.activations(), 0);
    Step(1);
    EXPECT_EQ(social.activations(), 1);  // once started
    // Going into the pause reports nothing; only coming back adds an activation, taking the count
    // from 1 to 2.
    manager.OnApplicationPause(true);
    EXPECT_EQ(social.activations(), 1);
    manager.OnApplicationPause(false);
    EXPECT_EQ(social.activations(), 2);
    EXPECT_EQ(social.initCount(), 1);
    // A second manager finds the SDK started and reports its activation at once.
    Make<FaceBookManager>("Social 2");
    // No frame is stepped before this check, unlike for the first manager, because there is no
    // start left to wait for.
    EXPECT_EQ(social.activations(), 3);
    EXPECT_EQ(social.initCount(), 1);
}

TEST_F(ServicesTest, TheGameStartsItsServicesOnceFromItsBootScene) {
    // Undoes what SetUp chose, and has to happen before the boot scene loads.
    GameVariables::Default()->fromLoader = true;  // the whole game, through its loader
    engine::SceneManager::LoadNow("Boot", engine::LoadSceneMode::Single);
    Step(160);  // past the boot, into the first level, and through the sign-in
    // Frames alone do not guarantee that the dependency check has finished, so it is waited for
    // separately.
    engine::LocalAppPlatformService::Get().WaitForChecks();
    EXPECT_EQ(engine::LocalAppPlatformService::Get().checksCompleted(), 1);
    EXPECT_TRUE(engine::LocalAppPlatformService::Get().analyticsCollectionEnabled());
    EXPECT_EQ(LocalAnalyticsService::Get().initializeCount(), 1);
    EXPECT_EQ(engine::LocalAuthService::Get().signInCount(), 1);
    engine::LocalSocialService& social = engine::LocalSocialService::Get();
    EXPECT_EQ(social.initCount(), 1);
    EXPECT_EQ(social.activations(), 1);
    // The reporter stands in the game scene; the social manager outlives the boot scene and
    // hears the app come back.
    EXPECT_EQ(engine::Component::FindObjectsOfType<GA_CustomEvent>().size(), 1u);
    // The pause goes through the world here, not straight to the manager as in the test above, so
    // it reaches the manager only if that is still alive. The pair adds one activation, for the
    // return.
    engine::World::Get().ApplicationPause(true);
    engine::World::Get().ApplicationPause(false);
    EXPECT_EQ(social.activations(), 2);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ServicesTest, TheDeepLinkIsOnlyLookedAtForGameRequests) {
    struct Case {
        std::string url;
        bool requests;
    };
    // A link counts only if it is well formed and its query has the key request_ids. The fourth
    // case has the key but is no link, the fifth is the bare key without a query, and an empty
    // text is simply no request.
    for (const Case& c : std::vector<Case>{{"", false},
                                           {"moodgrid://open?request_ids=1,2", true},
                                           {"moodgrid://open?ref=ad", false},
                                           {"not a link?request_ids=1", false},
                                           {"request_ids", false}})
        EXPECT_EQ(FaceBookManager::DeepLinkCallback({c.url}), c.requests) << c.url;
}

}  // namespace
