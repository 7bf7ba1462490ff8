// Routines: when the body runs, how waits count frames and scaled time, awaiting another
// routine, stopping from outside and from inside, refusal on inactive objects, and errors.
#include "engine/routines/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::Routine;
using engine::RoutineHandle;
using engine::World;
using Strings = std::vector<std::string>;

// Notes carry this number, so an expected "middle@1" means the frame after the start. The tests
// expect the count to be 0 until their first Step.
std::int64_t Frame() {
    return engine::Time::frameCount();
}

bool IsRunning(RoutineHandle handle) {
    return World::Get().routines().IsRunning(handle);
}

// The three ways differ in reach. OwnHandle ends one routine, while StopAll and Deactivate also
// end the other routines of the same component, which is why the sibling's expected notes depend
// on this value.
enum class StopBy { OwnHandle, StopAll, Deactivate };

// Notes "<what>@<frame>" from its routines; the tests compare the notes.
class Runner : public engine::Component {
  public:
    Strings log;
    RoutineHandle self;  // set by the test for a routine that stops itself by handle
    // No test sets this reference, so using it raises the missing-reference error that the two
    // Fails routines need.
    engine::Ref<Runner> partner;
    int updates = 0;
    // Frame counts start at 0, so -1 matches no frame and the flag stays under the test's control.
    std::int64_t raiseFlagAt = -1;
    bool flag = false;

    // The failure test expects the error text to name the field 'partner', and this call supplies
    // that name.
    Runner() { partner.SetFieldName("partner"); }

    // Updates run before routines resume, so a flag raised here is seen by a wait condition in the
    // same frame. The counter shows that the component is still updated after one of its routines
    // has failed.
    void Update() override {
        updates++;
        if (Frame() == raiseFlagAt) flag = true;
    }

    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }

    Routine NoWait() {
        Note("all");
        // This statement is what makes the body a coroutine, as it has no co_await. Without it the
        // function would be an ordinary one that returns no Routine.
        co_return;
    }
    Routine WaitsTwice() {
        Note("begin");
        co_await engine::NextFrame{};
        Note("middle");
        co_await engine::NextFrame{};
        Note("end");
    }
    // The token lives in the routine's frame: its use count shows when the frame is freed.
    Routine Ticker(std::string name, [[maybe_unused]] std::shared_ptr<int> token = nullptr) {
        // The loop has no exit, so a ticker ends only when it is stopped. It notes once at the
        // start and once per frame: after Step(2) from frame 0 the log holds three notes.
        for (;;) {
            // The name is taken by value, so the coroutine frame owns a copy. A reference to the
            // caller's temporary string would dangle after the first wait.
            Note(name);
            co_await engine::NextFrame{};
        }
    }
    Routine WaitsSeconds(float seconds) {
        co_await engine::WaitForSeconds(seconds);
        Note("waited");
    }
    Routine WaitsForFlag() {
        // The lambda reads the member at each check instead of capturing its value, so a change
        // made after the wait began is noticed.
        co_await engine::WaitUntil([this] { return flag; });
        Note("flag");
    }
    Routine AwaitsChild() {
        // The child's body runs up to its first wait inside this StartCoroutine call, before the
        // parent is suspended. The log therefore has "begin" first even though the parent was
        // started first.
        co_await StartCoroutine(WaitsTwice());
        Note("parent");
    }
    Routine Awaits(RoutineHandle other) {
        co_await other;
        Note("parent");
    }
    // Stopping does not unwind the running body. The code after the stop call still executes, and
    // the routine ends when it reaches the co_await at the bottom of the loop.
    Routine StopsItself(StopBy how, std::int64_t atFrame,
                        [[maybe_unused]] std::shared_ptr<int> token) {
        for (;;) {
            Note("stopper");
            if (Frame() == atFrame) {
                // The handle is assigned only after StartCoroutine returns. A stop in the starting
                // frame would find it still empty, so the own-handle case uses a later frame.
                if (how == StopBy::OwnHandle) StopCoroutine(self);
                if (how == StopBy::StopAll) StopAllCoroutines();
                if (how == StopBy::Deactivate) gameObject().SetActive(false);
                Note("after stop");  // the body goes on to its next wait
            }
            co_await engine::NextFrame{};
        }
    }
    // Stops itself from inside its wait condition, which then goes on to read its captures.
    Routine StopsInCondition(StopBy how, [[maybe_unused]] std::shared_ptr<int> token) {
        // The captures are read again after the stop call, when choosing the note. The routine's
        // frame must therefore outlive the running condition; freeing it inside the stop call
        // would leave this lambda reading dead memory.
        co_await engine::WaitUntil([this, how] {
            if (how == StopBy::OwnHandle) StopCoroutine(self);
            if (how == StopBy::StopAll) StopAllCoroutines();
            if (how == StopBy::Deactivate) gameObject().SetActive(false);
            Note(how == StopBy::Deactivate ? "deactivated" : "stopped");
            // Reporting that the wait is over makes the test strict: if the stop were ignored, the
            // body would resume and write "never".
            return true;
        });
        Note("never");
    }
    Routine FailsAtOnce() {
        Note("before");
        // The error is raised before the first wait, so it occurs while StartCoroutine is still
        // running the body. The note is not written because the reference fails before the call.
        partner->Note("unreachable");
        co_await engine::NextFrame{};
        Note("never");
    }
    Routine FailsInCondition() {
        // Here the error is raised while the condition is being checked, which first happens in
        // the frame after the start, outside StartCoroutine.
        co_await engine::WaitUntil([this] { return partner->flag; });
        Note("never");
    }
};

class RoutineTest : public testkit::SceneTest {};

TEST_F(RoutineTest, BodyRunsAtOnceUpToItsFirstWait) {
    auto& runner = Create("R").AddComponent<Runner>();
    const RoutineHandle handle = runner.StartCoroutine(runner.WaitsTwice());
    EXPECT_EQ(runner.log, Strings{"begin@0"});
    EXPECT_TRUE(IsRunning(handle));

    // Two frames finish the routine. The third would reveal an extra resume.
    Step(3);
    EXPECT_EQ(runner.log, (Strings{"begin@0", "middle@1", "end@2"}));
    EXPECT_FALSE(IsRunning(handle));
    EXPECT_EQ(World::Get().routines().count(), 0u);

    // A body without a wait is over before StartCoroutine returns.
    const RoutineHandle quick = runner.StartCoroutine(runner.NoWait());
    // The handle is valid although the routine is already over. Being valid means the start was
    // accepted; whether the routine still runs is a separate question for IsRunning.
    EXPECT_TRUE(quick);
    EXPECT_FALSE(IsRunning(quick));
    EXPECT_EQ(runner.log.back(), "all@3");
}

// One timed wait and the frame it must end in. With 1/60 s frames at half scale, each frame adds
// about 0.0083 s, so 0.05 s takes six. At double scale one frame gives 0.0333 s, which is too
// little, and two give 0.0667 s.
struct SecondsCase {
    const char* name;
    float timeScale;
    float seconds;
    int startAfterFrames;
    int framesToResume;  // counted from the frame it was started in
    float frameDelta = engine::Time::headlessStep;
};

class WaitForSecondsTest : public testkit::SceneTest,
                           public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitForSecondsTest, ResumesInTheFirstFrameWhoseScaledTimeCoversTheWait) {
    const SecondsCase& c = GetParam();
    auto& runner = Create("R").AddComponent<Runner>();
    // These frames pass before the wait exists and must not count towards it. A 0.05 s wait
    // started in frame 10 ends in frame 13, not at once.
    Step(c.startAfterFrames, c.frameDelta);
    engine::Time::SetTimeScale(c.timeScale);
    runner.StartCoroutine(runner.WaitsSeconds(c.seconds));

    // This stops one frame short of the expected resume, so a wait that ends too early fails here.
    // For a one-frame case it steps zero frames.
    Step(c.framesToResume - 1, c.frameDelta);
    // The streamed text is evaluated only when the check fails, and then the log has a first entry
    // to show.
    EXPECT_TRUE(runner.log.empty()) << "resumed early: " << runner.log.front();
    // The first of these frames must resume the routine. The other two would expose a late or
    // repeated resume.
    Step(3, c.frameDelta);
    EXPECT_EQ(runner.log,
              Strings{"waited@" + std::to_string(c.startAfterFrames + c.framesToResume)});
}

// Frames are 1/60 s unless given: two frames are 0.0333 s, three are 0.05 s.
const SecondsCase kSecondsCases[] = {
    {"FiftyMillisecondsTakeThreeFrames", 1, 0.05f, 0, 3},
    {"CountsFromTheFrameItStartedIn", 1, 0.05f, 10, 3},
    {"JustOverTwoFramesTakesThree", 1, 0.034f, 0, 3},
    {"JustUnderTwoFramesTakesTwo", 1, 0.033f, 0, 2},
    {"ATenthTakesSix", 1, 0.1f, 0, 6},
    {"ATinyWaitStillTakesAFrame", 1, 0.0001f, 5, 1},
    {"HalfTimeScaleDoublesTheFrames", 0.5f, 0.05f, 0, 6},
    {"DoubleTimeScaleHalvesTheFrames", 2, 0.05f, 0, 2},
    // 0.03 rounds down as a float, so three frames sum to a hair under 0.09.
    {"FramesSummingToTheWaitCoverIt", 1, 0.09f, 0, 3, 0.03f},
};

// GoogleTest builds test names from this result, so the names in the table must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Waits, WaitForSecondsTest, ::testing::ValuesIn(kSecondsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, TimeScaleZeroHoldsATimedWaitButNotAFrameWait) {
    auto& runner = Create("R").AddComponent<Runner>();
    engine::Time::SetTimeScale(0);
    runner.StartCoroutine(runner.WaitsSeconds(0.05f));
    runner.StartCoroutine(runner.Ticker("tick"));
    Step(100);
    // Only the ticker, at its start and in every frame.
    EXPECT_EQ(runner.log.size(), 101u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_TRUE(std::all_of(runner.log.begin(), runner.log.end(),
                            [](const std::string& note) { return note.rfind("tick", 0) == 0; }));

    runner.log.clear();
    engine::Time::SetTimeScale(1);
    // None of the 100 frames at scale zero counted. The full 0.05 s is still to come, which takes
    // frames 101 to 103.
    Step(3);
    // Started first, the timed wait resumes before the ticker.
    EXPECT_EQ(runner.log, (Strings{"tick@101", "tick@102", "waited@103", "tick@103"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedFromTheNextFrameAndResumesInTheFrameItHolds) {
    auto& runner = Create("R").AddComponent<Runner>();
    runner.flag = true;
    runner.StartCoroutine(runner.WaitsForFlag());
    EXPECT_TRUE(runner.log.empty());  // not at once, even though it already holds
    Step();
    EXPECT_EQ(runner.log, Strings{"flag@1"});

    // Raised in frame 4's Update; routines resume after the updates, in the same frame.
    runner.log.clear();
    runner.flag = false;
    runner.raiseFlagAt = 4;
    runner.StartCoroutine(runner.WaitsForFlag());
    // The second wait starts in frame 1, so this runs frames 2 to 6. The condition fails in frames
    // 2 and 3 and holds in frame 4, and the remaining frames would show a second resume.
    Step(5);
    EXPECT_EQ(runner.log, Strings{"flag@4"});
}

class AwaitTest : public testkit::SceneTest, public ::testing::WithParamInterface<bool> {};

// The awaited routine ends in frame 2. Started from inside the waiting body it comes after
// the waiter in the resume order, started first it comes before; either way the waiter
// goes on once it has ended, at the latest one frame later.
TEST_P(AwaitTest, AwaitingAHandleWaitsUntilThatRoutineEnds) {
    const bool startedInside = GetParam();
    auto& runner = Create("R").AddComponent<Runner>();
    if (startedInside)
        runner.StartCoroutine(runner.AwaitsChild());
    else
        runner.StartCoroutine(runner.Awaits(runner.StartCoroutine(runner.WaitsTwice())));

    Step(1);
    EXPECT_EQ(runner.log, (Strings{"begin@0", "middle@1"}));
    Step(2);
    // The checks below index into the log, so a shorter one has to end the test here.
    ASSERT_EQ(runner.log.size(), 4u);
    EXPECT_EQ(runner.log[2], "end@2");
    EXPECT_TRUE(runner.log[3] == "parent@2" || runner.log[3] == "parent@3") << runner.log[3];
}

INSTANTIATE_TEST_SUITE_P(Awaits, AwaitTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "AwaitedStartedInsideTheWaiter" : "AwaitedStartedFirst");
});

TEST_F(RoutineTest, AwaitingAnEndedStoppedOrRefusedRoutineGoesOn) {
    auto& runner = Create("R").AddComponent<Runner>();
    const RoutineHandle ended = runner.StartCoroutine(runner.NoWait());
    runner.StartCoroutine(runner.Awaits(ended));
    EXPECT_EQ(runner.log, (Strings{"all@0", "parent@0"}));  // no wait at all

    runner.log.clear();
    // An empty handle is also what a refused start returns, so awaiting a refused routine comes
    // down to this case.
    runner.StartCoroutine(runner.Awaits(RoutineHandle{}));
    EXPECT_EQ(runner.log, Strings{"parent@0"});

    runner.log.clear();
    const RoutineHandle ticker = runner.StartCoroutine(runner.Ticker("tick"));
    runner.StartCoroutine(runner.Awaits(ticker));
    Step(2);
    // The stop happens between frames 2 and 3. The waiter finds the ticker gone when routines next
    // resume, hence "parent@3".
    runner.StopCoroutine(ticker);
    Step(2);
    EXPECT_EQ(runner.log, (Strings{"tick@0", "tick@1", "tick@2", "parent@3"}));
}

TEST_F(RoutineTest, StopCoroutineEndsOneRoutineAndStopAllEndsOnlyThisComponentsOnes) {
    auto& a = Create("A").AddComponent<Runner>();
    auto& b = Create("B").AddComponent<Runner>();
    auto token = std::make_shared<int>(0);
    const RoutineHandle one = a.StartCoroutine(a.Ticker("one", token));
    a.StartCoroutine(a.Ticker("two"));
    b.StartCoroutine(b.Ticker("b"));
    Step();
    // One owner is the test's own pointer and the other is the parameter copy held in the
    // routine's frame.
    EXPECT_EQ(token.use_count(), 2);

    a.StopCoroutine(one);
    EXPECT_EQ(token.use_count(), 1);  // the stopped routine's frame is freed at once
    EXPECT_FALSE(IsRunning(one));
    // In frame 2 only "two" is left on A. StopAllCoroutines then ends it, and frames 3 and 4
    // belong to B alone.
    Step();
    a.StopAllCoroutines();
    Step(2);

    EXPECT_EQ(a.log, (Strings{"one@0", "two@0", "one@1", "two@1", "two@2"}));
    EXPECT_EQ(b.log, (Strings{"b@0", "b@1", "b@2", "b@3", "b@4"}));
    EXPECT_EQ(World::Get().routines().count(), 1u);
}

TEST_F(RoutineTest, StoppingNoneOrAnEndedRoutineChangesNothing) {
    auto& runner = Create("R").AddComponent<Runner>();
    const RoutineHandle ended = runner.StartCoroutine(runner.NoWait());
    runner.StartCoroutine(runner.Ticker("tick"));
    // Neither a handle to a finished routine nor an empty one is an error. The ticker's unbroken
    // notes show that nothing else was stopped by mistake.
    runner.StopCoroutine(ended);
    runner.StopCoroutine(RoutineHandle{});
    Step(2);
    EXPECT_EQ(runner.log, (Strings{"all@0", "tick@0", "tick@1", "tick@2"}));
    EXPECT_EQ(Errors(), 0u);
}

struct SelfStopCase {
    const char* name;
    StopBy how;
    int atFrame;  // 0: before the first wait, inside StartCoroutine
};

class SelfStopTest : public testkit::SceneTest,
                     public ::testing::WithParamInterface<SelfStopCase> {};

// The stopper stops itself from inside its body; it ends at its next wait. A ticker on the
// same component, started before it, ends with it unless only the stopper's handle is
// stopped; a routine on another object never notices.
TEST_P(SelfStopTest, RoutineEndsAtItsNextWait) {
    const SelfStopCase& c = GetParam();
    auto& runner = Create("R").AddComponent<Runner>();
    auto& bystander = Create("Bystander").AddComponent<Runner>();
    bystander.StartCoroutine(bystander.Ticker("by"));
    runner.StartCoroutine(runner.Ticker("sibling"));
    auto token = std::make_shared<int>(0);
    runner.self = runner.StartCoroutine(runner.StopsItself(c.how, c.atFrame, token));
    constexpr int kFrames = 4;
    Step(kFrames);

    // The expected notes are derived from the case. With a stop-all in frame 2 the stopper notes
    // frames 0 to 2 plus "after stop@2", and the sibling notes 0 to 2 as well. With the own handle
    // the sibling goes on to frame 4.
    Strings stopper, sibling;
    for (int frame = 0; frame <= kFrames; ++frame) {
        if (frame <= c.atFrame) stopper.push_back("stopper@" + std::to_string(frame));
        if (frame == c.atFrame) stopper.push_back("after stop@" + std::to_string(frame));
        // The stop frame itself still counts for the sibling. It was started first, so it has
        // already run in that frame when the stopper acts.
        if (frame <= c.atFrame || c.how == StopBy::OwnHandle)
            sibling.push_back("sibling@" + std::to_string(frame));
    }
    Strings seenStopper, seenSibling;
    // Both routines write to one log. Splitting it checks each sequence by itself and leaves their
    // interleaving open.
    for (const std::string& note : runner.log)
        (note.rfind("sibling", 0) == 0 ? seenSibling : seenStopper).push_back(note);
    EXPECT_EQ(seenStopper, stopper);
    EXPECT_EQ(seenSibling, sibling);
    EXPECT_FALSE(IsRunning(runner.self));
    EXPECT_EQ(token.use_count(), 1);  // its frame is freed
    // One note at the start and one for each of the four frames make five.
    EXPECT_EQ(bystander.log.size(), static_cast<std::size_t>(kFrames + 1));
    EXPECT_EQ(Errors(), 0u);
}

const SelfStopCase kSelfStopCases[] = {
    {"ByItsOwnHandle", StopBy::OwnHandle, 2},
    {"ByStopAllBeforeItsFirstWait", StopBy::StopAll, 0},
    {"ByStopAll", StopBy::StopAll, 2},
    {"ByDeactivatingItsObjectBeforeItsFirstWait", StopBy::Deactivate, 0},
    {"ByDeactivatingItsObject", StopBy::Deactivate, 2},
};

INSTANTIATE_TEST_SUITE_P(Stops, SelfStopTest, ::testing::ValuesIn(kSelfStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ConditionStopTest : public testkit::SceneTest,
                          public ::testing::WithParamInterface<StopBy> {};

TEST_P(ConditionStopTest, RoutineStoppedFromItsWaitConditionEndsThere) {
    auto& runner = Create("R").AddComponent<Runner>();
    auto token = std::make_shared<int>(0);
    runner.self = runner.StartCoroutine(runner.StopsInCondition(GetParam(), token));
    // The condition is first checked in frame 1, when the handle is already assigned, so the
    // own-handle case works here. Two more frames would show a second check.
    Step(3);
    const char* note = GetParam() == StopBy::Deactivate ? "deactivated@1" : "stopped@1";
    EXPECT_EQ(runner.log, Strings{note});  // checked once, never resumed
    EXPECT_FALSE(IsRunning(runner.self));
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(Errors(), 0u);
}

// Supplies readable test names; without it GoogleTest would number the cases. The final return is
// reached only by a value outside the enumerators.
std::string StopByName(const ::testing::TestParamInfo<StopBy>& info) {
    switch (info.param) {
        case StopBy::OwnHandle:
            return "ByItsOwnHandle";
        case StopBy::StopAll:
            return "ByStopAll";
        case StopBy::Deactivate:
            return "ByDeactivatingItsObject";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Stops, ConditionStopTest,
                         ::testing::Values(StopBy::OwnHandle, StopBy::StopAll, StopBy::Deactivate),
                         StopByName);

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedWithAnError) {
    for (bool parentOff : {false, true}) {
        SCOPED_TRACE(parentOff ? "inactive parent" : "inactive object");
        // Each round expects exactly one error, so the count from the round before must not carry
        // over.
        engine::Log::ResetCounts();
        auto& parent = Create("Parent");
        auto& object = Create("R", &parent);
        auto& runner = object.AddComponent<Runner>();
        (parentOff ? parent : object).SetActive(false);
        auto token = std::make_shared<int>(0);

        const RoutineHandle handle = runner.StartCoroutine(runner.Ticker("tick", token));
        EXPECT_FALSE(handle);
        EXPECT_EQ(token.use_count(), 1);  // the refused routine is freed
        EXPECT_EQ(Errors(), 1u);
        EXPECT_TRUE(engine::Log::CapturedContains("the game object 'R' is inactive"));

        (parentOff ? parent : object).SetActive(true);
        // Activating the object does not revive the refused routine. The empty log also shows that
        // its body did not run even up to the first wait.
        Step(2);
        EXPECT_TRUE(runner.log.empty());
        EXPECT_TRUE(runner.StartCoroutine(runner.Ticker("tick")));  // now it is accepted
        // The frame count keeps growing over the two rounds, 2 in the first and 4 in the second,
        // so the expected note is built from the current frame.
        EXPECT_EQ(runner.log, Strings{"tick@" + std::to_string(Frame())});
        // Removes this round's objects, with the ticker just accepted, before the next round
        // creates others with the same names.
        World::Get().DestroyImmediate(parent);
    }
}

struct FailureCase {
    const char* name;
    // A pointer to the member routine, so one test body can start either failure on its own
    // runner.
    Routine (Runner::*body)();
};

class RoutineFailureTest : public testkit::SceneTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RoutineFailureTest, MissingReferenceIsLoggedWithTheComponentAndEndsOnlyThatRoutine) {
    auto& runner = Create("R").AddComponent<Runner>();
    runner.StartCoroutine(runner.Ticker("tick"));
    RoutineHandle failing;
    // The outer parentheses are needed because a call binds tighter than the member-pointer
    // operator. The error must stay inside the routine system: in the first case it is raised
    // during this very call.
    EXPECT_NO_THROW(failing = runner.StartCoroutine((runner.*GetParam().body)()));
    Step(3);

    EXPECT_FALSE(IsRunning(failing));
    // Three frames run but a single error is logged, so the failed routine is not tried again.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains(
        "MissingReference in Runner.routine on 'R': the field 'partner' (Runner) is absent"));
    EXPECT_TRUE(std::none_of(runner.log.begin(), runner.log.end(),
                             [](const std::string& note) { return note.rfind("never", 0) == 0; }));
    EXPECT_EQ(runner.log.back(), "tick@3");  // the other routine goes on
    EXPECT_EQ(runner.updates, 3);
}

const FailureCase kFailureCases[] = {
    {"BeforeTheFirstWait", &Runner::FailsAtOnce},
    {"InAWaitCondition", &Runner::FailsInCondition},
};

INSTANTIATE_TEST_SUITE_P(Failures, RoutineFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
