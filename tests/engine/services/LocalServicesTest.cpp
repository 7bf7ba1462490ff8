// The local services: analytics lines in a file, answers delivered on the main thread on a
// later frame, the dependency check on a worker thread, sign-ins that end a fixed number of
// frames later with a user id of their own stream, the social SDK's start and app link.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/services/AuthSettings.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalAppPlatformService.h"
#include "engine/services/LocalAuthService.h"
#include "engine/services/LocalSocialService.h"
#include "tests/testkit/SceneTest.h"
#include "tests/testkit/UniqueName.h"

using engine::AnalyticsService;
using engine::AppPlatformService;
using engine::AuthService;
using engine::LocalAnalyticsService;
using engine::LocalAppPlatformService;
using engine::LocalAuthService;
using engine::LocalSocialService;
using Status = AnalyticsService::ProgressionStatus;
using Tracking = AnalyticsService::TrackingAuthorizationStatus;

namespace {

namespace fs = std::filesystem;

class LocalServicesTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        folder_ = fs::temp_directory_path() /
                  (testkit::UniqueName("moodgrid-services") + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
    }
    void TearDown() override {
        SceneTest::TearDown();
        fs::remove_all(folder_);
    }
    static std::vector<nlohmann::ordered_json> ReadLines(const fs::path& file) {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    // Signs in once and runs the frames until the answer comes.
    static std::optional<AuthService::SignInResult> SignInOnce() {
        std::optional<AuthService::SignInResult> answer;
        LocalAuthService::Get().SignInAnonymouslyAsync(
            [&answer](const AuthService::SignInResult& result) { answer = result; });
        Step(LocalAuthService::signInFrames);
        return answer;
    }
    fs::path folder_;
};

TEST_F(LocalServicesTest, AnalyticsAppendsOneJsonLinePerEventWithItsFieldsInOrder) {
    LocalAnalyticsService& analytics = LocalAnalyticsService::Get();
    // Neither the scratch folder nor "data" exists yet, so the first write has to create both
    // levels.
    const fs::path file = folder_ / "data" / "analytics.jsonl";
    analytics.WriteTo(file);  // its folder is made when the first event is written
    Step(3);
    analytics.NewProgressionEvent(Status::Start, "Level_0", 0);
    Step(60);
    analytics.NewProgressionEvent(Status::Complete, "Level_0", 12);
    analytics.NewProgressionEvent(Status::Fail, "Level_1", 3);
    // What was sent is in the file at once, without closing it.
    const std::vector<nlohmann::ordered_json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    // items() walks the keys in the order they have in the file, so comparing the two lists checks
    // the order of the fields as well as their names.
    std::vector<std::string> keys;
    for (const auto& [key, value] : lines[0].items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"frame", "gameTime", "status", "progression", "score"}));
    // Three frames ran before the first event. The next 60 make the second event's frame 3 + 60 =
    // 63.
    EXPECT_EQ(lines[0]["frame"], 3);
    EXPECT_EQ(lines[0]["status"], "Start");
    EXPECT_EQ(lines[0]["progression"], "Level_0");
    EXPECT_EQ(lines[0]["score"], 0);
    EXPECT_EQ(lines[1]["frame"], 63);
    // 63 frames of 1/60 s make 1.05 s. The tolerance absorbs the rounding gathered by adding up
    // the frame times.
    EXPECT_NEAR(lines[1]["gameTime"].get<double>(), 63.0 / 60.0, 1e-4);
    EXPECT_EQ(lines[1]["status"], "Complete");
    EXPECT_EQ(lines[1]["score"], 12);
    EXPECT_EQ(lines[2]["status"], "Fail");
    EXPECT_EQ(lines[2]["progression"], "Level_1");
    EXPECT_EQ(analytics.sentCount(), 3);

    // A later run appends to what the file holds.
    analytics.WriteTo(std::nullopt);
    // Letting go of the file and opening it again stands for a new run. The three earlier lines
    // must survive, giving 3 + 1 = 4; an open that truncated would leave 1.
    analytics.WriteTo(file);
    analytics.NewProgressionEvent(Status::Start, "Level_1", 0);
    EXPECT_EQ(ReadLines(file).size(), 4u);
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

TEST_F(LocalServicesTest, AnUnwritableAnalyticsFileIsReportedOnceAndTheEventsAreStillCounted) {
    LocalAnalyticsService& analytics = LocalAnalyticsService::Get();
    // A directory cannot be opened as a file for writing, which makes the failure certain without
    // touching permissions.
    fs::create_directories(folder_ / "taken");
    analytics.WriteTo(folder_ / "taken");  // a folder stands where the file would be
    analytics.NewProgressionEvent(Status::Start, "Level_0", 0);
    analytics.NewProgressionEvent(Status::Complete, "Level_0", 5);
    // Two events fail to be written but give one warning between them, and sentCount still rises
    // with each.
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_EQ(analytics.sentCount(), 2);
    // Without a file nothing is written and nothing said.
    analytics.WriteTo(std::nullopt);
    analytics.NewProgressionEvent(Status::Start, "Level_1", 0);
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_EQ(analytics.sentCount(), 3);
}

TEST_F(LocalServicesTest, TheTrackingAnswerComesOnceOnALaterFrame) {
    LocalAnalyticsService& analytics = LocalAnalyticsService::Get();
    analytics.AnswerTrackingWith(Tracking::Denied);
    // The answers are collected in a list and not in a single value, so that a second call would
    // show.
    std::vector<Tracking> answers;
    analytics.RequestTrackingAuthorization(
        [&answers](Tracking answer) { answers.push_back(answer); });
    EXPECT_TRUE(answers.empty());  // never inside the call
    Step(1);
    // Five further frames give a repeated answer the time to turn up. The test pins down "later
    // and once", not the exact frame.
    Step(5);
    EXPECT_EQ(answers, std::vector<Tracking>{Tracking::Denied});
    EXPECT_EQ(analytics.trackingRequests(), 1);
}

// On a worker thread where one can start; where none can (the browser build), at once on
// the caller's.
TEST_F(LocalServicesTest, TheDependencyCheckContinuesOnAWorkerThreadWhateverItsStatus) {
    bool threads = true;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        threads = false;
    }
    LocalAppPlatformService& platform = LocalAppPlatformService::Get();
    for (const auto status : {AppPlatformService::DependencyStatus::Available,
                              AppPlatformService::DependencyStatus::UnavailableOther}) {
        platform.SetAnalyticsCollectionEnabled(false);
        platform.ReportDependencies(status);
        std::atomic<bool> onMainThread{true};
        std::optional<AppPlatformService::DependencyStatus> seen;
        const std::thread::id main = std::this_thread::get_id();
        platform.CheckAndFixDependenciesAsync([&](AppPlatformService::DependencyStatus found) {
            onMainThread = std::this_thread::get_id() == main;
            seen = found;
            platform.SetAnalyticsCollectionEnabled(true);
        });
        if (!threads) {
            EXPECT_EQ(seen, status) << "not completed at once without threads";
        }
        platform.WaitForChecks();
        EXPECT_EQ(onMainThread, !threads);
        EXPECT_EQ(seen, status);
        EXPECT_TRUE(platform.analyticsCollectionEnabled());
    }
    EXPECT_EQ(platform.checksCompleted(), 2);
}

TEST_F(LocalServicesTest, ASignInEndsAFixedNumberOfFramesLaterOnTheMainThread) {
    std::optional<AuthService::SignInResult> answer;
    const std::thread::id main = std::this_thread::get_id();
    bool onMainThread = false;
    LocalAuthService::Get().SignInAnonymouslyAsync([&](const AuthService::SignInResult& result) {
        answer = result;
        onMainThread = std::this_thread::get_id() == main;
    });
    // One frame short of the fixed number there must be no answer, and the single frame after it
    // must bring one. Together the two steps pin the exact frame.
    Step(LocalAuthService::signInFrames - 1);
    EXPECT_FALSE(answer);
    Step(1);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(answer->isCanceled);
    EXPECT_FALSE(answer->isFaulted);
    EXPECT_EQ(answer->user.displayName, "");  // an anonymous user has none
    EXPECT_EQ(answer->user.userId.size(), 28u);
}

TEST_F(LocalServicesTest, TheUserIdFollowsTheRunsSeedAndLeavesTheEnginesGeneratorsAlone) {
    // What the engine's two generators give next after seed 7, untouched.
    engine::Random::Seed(7);
    // The reference values are drawn in a fixed order, Range first and then General. The loop
    // below draws in the same order after its sign-in.
    const int shared = engine::Random::Range(0, 1 << 30);
    const auto general = engine::Random::General()();

    std::vector<std::string> ids;
    // Seed 7 runs twice to show that the id repeats, and seed 8 shows that it changes with the
    // seed.
    for (std::uint64_t seed : {7u, 7u, 8u}) {
        // The reset comes before the seeding, so that each pass starts from the same state
        // whatever the pass before it used up.
        testkit::ResetEverything();
        engine::Random::Seed(seed);
        const auto answer = SignInOnce();
        ASSERT_TRUE(answer);
        ids.push_back(answer->user.userId);
        if (seed == 7) {
            // A sign-in has run between the seeding and these draws. Had it taken a number from
            // either generator, the values would no longer match the untouched ones.
            EXPECT_EQ(engine::Random::Range(0, 1 << 30), shared);
            EXPECT_EQ(engine::Random::General()(), general);
        }
    }
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[0], ids[2]);
}

TEST_F(LocalServicesTest, TheSettingsAssetMakesSignInsFailOrBeCancelled) {
    // The default asset is changed in place, and the next sign-in follows the new outcome.
    engine::AuthSettings* settings = engine::AuthSettings::Default();
    ASSERT_NE(settings, nullptr);
    settings->signInOutcome = engine::SignInOutcome::Fail;
    auto answer = SignInOnce();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isFaulted);
    EXPECT_FALSE(answer->isCanceled);
    // The error text names the asset, so that whoever sees the failure can find the setting behind
    // it.
    EXPECT_NE(answer->exception.find("Settings/AuthSettings"), std::string::npos);
    EXPECT_EQ(answer->user.userId, "");

    // The same service is used again after a failed sign-in, which shows that the outcome is not
    // fixed by the first one. Cancelled and faulted exclude each other.
    settings->signInOutcome = engine::SignInOutcome::Cancel;
    answer = SignInOnce();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isCanceled);
    EXPECT_FALSE(answer->isFaulted);
}

TEST_F(LocalServicesTest, TheSocialSdkStartsOnTheNextFrameAndHandsOverTheRunsLink) {
    LocalSocialService& social = LocalSocialService::Get();
    social.SetAppLink("moodgrid://open?request_ids=1");
    int initialised = 0;
    std::vector<std::string> links;
    social.Init([&initialised] { initialised++; });
    // The link is asked for before the start has finished, and the request must still be answered.
    social.GetAppLink([&links](const engine::SocialService::AppLinkResult& result) {
        links.push_back(result.url);
    });
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_TRUE(links.empty());
    Step(2);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(links, std::vector<std::string>{"moodgrid://open?request_ids=1"});

    // A run without a link hands over an empty one.
    social.SetAppLink("");
    social.GetAppLink([&links](const engine::SocialService::AppLinkResult& result) {
        links.push_back(result.url);
    });
    Step(1);
    // If the second request had gone unanswered, back() would still be the first link, so this
    // checks the delivery too.
    EXPECT_EQ(links.back(), "");
}

}  // namespace
