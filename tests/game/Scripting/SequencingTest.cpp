// Event sequences and delayed events, timed on the headless frame step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/Utils/EventSequencer.h"
#include "game/Utils/WaitEvent.h"
#include "tests/testkit/SceneTest.h"

namespace {

struct Fired {
    std::string what;
    float at;  // seconds of game time since the test began
};

class SequencingTest : public testkit::SceneTest {
  protected:
    std::vector<Fired> fired;
    float start = 0;

    engine::Hook Recorder(const std::string& what) {
        engine::Hook hook;
        hook.AddListener([this, what] { fired.push_back({what, engine::Time::time() - start}); });
        return hook;
    }
    EventSequencer::EventSequence Step(const std::string& id, float seconds) {
        return {id, Recorder(id + " starts"), seconds, Recorder(id + " ends")};
    }
    // Runs frames until the given game time has passed.
    void RunFor(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / engine::Time::headlessStep));
        testkit::SceneTest::Step(frames);
    }
};

TEST_F(SequencingTest, ThreeStepsFireAtTheirBoundariesAndTheRunEnds) {
    auto& sequencer = Create("Sequencer").AddComponent<EventSequencer>();
    sequencer.eventSequences = {Step("a", 1), Step("b", 2), Step("c", 0.5f)};
    testkit::SceneTest::Step();
    start = engine::Time::time();
    sequencer.BeginSequence();
    EXPECT_TRUE(sequencer.playing);
    EXPECT_EQ(sequencer.currentStatus, "Playing: a");
    RunFor(4);

    const std::vector<std::pair<std::string, float>> expected = {{"a starts", 0}, {"a ends", 1},
                                                                 {"b starts", 1}, {"b ends", 3},
                                                                 {"c starts", 3}, {"c ends", 3.5f}};
    ASSERT_EQ(fired.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fired[i].what, expected[i].first);
        EXPECT_NEAR(fired[i].at, expected[i].second, 0.5f * engine::Time::headlessStep)
            << fired[i].what;
    }
    EXPECT_EQ(sequencer.currentStatus, "Finished sequence");
    EXPECT_FALSE(sequencer.playing);
    EXPECT_EQ(sequencer.currentSequence(), &sequencer.eventSequences[2]);
    EXPECT_FLOAT_EQ(sequencer.currentTime, 0.5f);
}

TEST_F(SequencingTest, AOneStepListEndsAfterItsExitAndAnEmptyListDoesNothing) {
    auto& one = Create("One").AddComponent<EventSequencer>();
    one.eventSequences = {Step("only", 0.25f)};
    auto& none = Create("None").AddComponent<EventSequencer>();
    one.BeginSequence();
    none.BeginSequence();
    RunFor(0.5f);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1].what, "only ends");
    EXPECT_FALSE(one.playing);
    EXPECT_EQ(one.currentStatus, "Finished sequence");
    EXPECT_FALSE(none.playing);
    EXPECT_EQ(none.currentSequence(), nullptr);
    EXPECT_EQ(none.currentStatus, "");
}

// The step tween is neither kept nor stopped: a second begin while a run plays starts
// step 0 again, and the first chain still moves on from whatever step is current.
TEST_F(SequencingTest, ASecondBeginInterleavesTwoChains) {
    auto& sequencer = Create("Sequencer").AddComponent<EventSequencer>();
    sequencer.eventSequences = {Step("a", 1), Step("b", 1), Step("c", 1)};
    testkit::SceneTest::Step();
    start = engine::Time::time();
    sequencer.BeginSequence();
    RunFor(0.5f);
    sequencer.BeginSequence();  // a again, at 0.5 s
    RunFor(2.25f);
    // At 1 s the first a-tween ends: a ends, b starts. At 1.5 s the second a-tween ends
    // while b is current: a ends, c starts. At 2 s the b-tween ends while c is current:
    // b ends and the run finishes, though c's tween still runs.
    std::vector<std::string> order;
    for (const Fired& f : fired)
        order.push_back(f.what);
    EXPECT_EQ(order, (std::vector<std::string>{"a starts", "a starts", "a ends", "b starts",
                                               "a ends", "c starts", "b ends", "c ends"}));
}

TEST_F(SequencingTest, TheTimerKeepsTwoDecimalsWithTiesToEven) {
    const struct {
        float in;
        float out;
    } cases[] = {{0.125f, 0.12f}, {0.375f, 0.38f}, {0.134f, 0.13f}, {1.5f, 1.5f},
                 {2.0f, 2.0f},    {0.005f, 0.0f},  {1.2549f, 1.25f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(EventSequencer::RoundTime(c.in), c.out) << c.in;
}

TEST_F(SequencingTest, TheTimerLogLineWritesTheStatusAndTheNumberInTheGeneralFormat) {
    auto& sequencer = Create("Sequencer").AddComponent<EventSequencer>();
    sequencer.logTimer = true;
    sequencer.eventSequences = {Step("intro", 2)};
    testkit::SceneTest::Step();
    sequencer.BeginSequence();
    testkit::SceneTest::Step();
    EXPECT_TRUE(engine::Log::CapturedContains(
        "Playing Event: Playing: intro. Currently at 0 seconds.", engine::LogLevel::Info));
    RunFor(1);
    sequencer.currentTime = 1.5f;  // read by the next frame's update, before the tween writes
    engine::Log::StartCapture();
    testkit::SceneTest::Step();
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_EQ(engine::Log::Captured().front().text,
              "Playing Event: Playing: intro. Currently at 1.5 seconds.");
    EXPECT_EQ(EventSequencer::FormatTime(1.5f), "1.5");
    EXPECT_EQ(EventSequencer::FormatTime(0.13f), "0.13");
    EXPECT_EQ(EventSequencer::FormatTime(0), "0");
    RunFor(1.5f);
    engine::Log::StartCapture();
    testkit::SceneTest::Step(3);
    EXPECT_TRUE(engine::Log::Captured().empty()) << "nothing is logged once the run ends";
}

// Our choice: a step whose sequencer goes away before its tween ends fires nothing more.
TEST_F(SequencingTest, ASequencerDestroyedMidStepFiresNothingFurther) {
    auto& object = Create("Sequencer");
    auto& sequencer = object.AddComponent<EventSequencer>();
    sequencer.eventSequences = {Step("a", 1), Step("b", 1)};
    sequencer.BeginSequence();
    RunFor(0.5f);
    engine::Component::Destroy(object);
    RunFor(2);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].what, "a starts");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SequencingTest, AWaitRestartedFiresOnceAfterTheNewDelayAndACancelFiresNothing) {
    auto& restarted = Create("Restarted").AddComponent<WaitEvent>();
    restarted.Event = Recorder("restarted");
    auto& cancelled = Create("Cancelled").AddComponent<WaitEvent>();
    cancelled.Event = Recorder("cancelled");
    testkit::SceneTest::Step();
    start = engine::Time::time();
    restarted.PerformEvent(2);
    cancelled.PerformEvent(2);
    RunFor(1);
    restarted.PerformEvent(2);
    cancelled.CancelWait();
    RunFor(4);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].what, "restarted");
    EXPECT_NEAR(fired[0].at, 3, 1.5f * engine::Time::headlessStep);
}

TEST_F(SequencingTest, APendingWaitEndsUnfiredWhenItsObjectIsSwitchedOff) {
    auto& object = Create("Waiter");
    auto& wait = object.AddComponent<WaitEvent>();
    wait.Event = Recorder("fired");
    wait.PerformEvent(0.5f);
    object.SetActive(false);
    RunFor(1);
    object.SetActive(true);
    RunFor(1);
    EXPECT_TRUE(fired.empty());
}

}  // namespace
