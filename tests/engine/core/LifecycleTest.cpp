// The frame and lifecycle order, recorded by a probe component. Each case builds a small
// scene, runs a few frames and compares the calls it saw, in order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/routines/Routine.h"
#include "tests/testkit/SceneTest.h"

using engine::Component;
using engine::SceneObject;
using engine::World;

namespace {

// Checks the order of engine calls by letting probes append to this shared record and comparing it
// with a list written by hand. A table case clears the record, builds its objects, steps a number
// of frames and compares the whole list, so one extra, absent or swapped call fails it. Actions
// hung on a probe change the scene from inside a call, which tests what the engine does when
// objects change in the middle of a frame. The failure tests at the end look in the captured log
// as well, and count single entries of the record.
std::vector<std::string> calls;

void Record(const std::string& call) {
    calls.push_back(call);
}

// Records every lifecycle call as "<object>.<Call>", with the frame it came in for Update,
// and runs an optional action of the test's inside each call.
class Probe : public Component {
  public:
    // AddComponent on an active object runs Awake before it returns, so an onAwake set afterwards
    // comes too late. A case that needs it switches the object off, adds the probe, sets the
    // action and then activates the object.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate;

    void Awake() override { Call("Awake", onAwake); }
    void OnEnable() override { Call("OnEnable", onEnable); }
    void Start() override { Call("Start", onStart); }
    void Update() override {
        Record(name() + ".Update" + std::to_string(engine::Time::frameCount()));
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        Record(name() + ".Late" + std::to_string(engine::Time::frameCount()));
    }
    void OnDisable() override { Record(name() + ".OnDisable"); }
    void OnDestroy() override { Record(name() + ".OnDestroy"); }

    // Routine bodies used by the cases.
    engine::Routine WaitZeroSeconds() {
        Record(name() + ".wait0@" + std::to_string(engine::Time::frameCount()));
        // A wait of zero seconds still gives up the rest of the frame: begun in frame 1, it
        // resumes in frame 2.
        co_await engine::WaitForSeconds(0);
        Record(name() + ".resumed0@" + std::to_string(engine::Time::frameCount()));
    }
    engine::Routine WaitNextFrame() {
        co_await engine::NextFrame{};
        Record(name() + ".resumedNext@" + std::to_string(engine::Time::frameCount()));
    }
    engine::Routine Ticker() {
        // The loop has no end of its own, so when the ticks stop it is the engine that stopped
        // them. Started before the first frame, it first ticks in frame 1.
        for (;;) {
            co_await engine::NextFrame{};
            Record(name() + ".tick" + std::to_string(engine::Time::frameCount()));
        }
    }
    engine::Routine FailsAtFrame2() {
        // The failure comes one frame after the start, so a routine started during build fails in
        // frame 1.
        co_await engine::NextFrame{};
        Record(name() + ".aboutToFail");
        engine::Ref<Probe> absent;
        absent->enabled();  // throws MissingReference
        Record(name() + ".neverHere");
    }

  private:
    void Call(const char* what, const std::function<void(Probe&)>& action) {
        // The call is recorded before the action runs, so whatever the action triggers stands
        // after it: A.Awake comes before the Child.Awake it causes.
        Record(name() + "." + what);
        if (action) action(*this);
    }
};

Probe& AddProbe(SceneObject& object) {
    return object.AddComponent<Probe>();
}

using Strings = std::vector<std::string>;

struct LifecycleCase {
    const char* name;
    std::function<void()> build;  // runs before the first frame, after the record is cleared
    // May be 0, in which case the expected list holds just what build itself caused.
    int frames;
    Strings expected;
};

class LifecycleTest : public testkit::SceneTest,
                      public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTest, CallsComeInTheFixedOrder) {
    // The record is shared between tests, so it must be emptied before build, whose own Awake and
    // OnEnable calls are part of the expected list.
    calls.clear();
    GetParam().build();
    Step(GetParam().frames);
    EXPECT_EQ(calls, GetParam().expected);
}

SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    return World::Get().CreateObject(name, parent ? &parent->transform() : nullptr);
}

const LifecycleCase kCases[] = {
    {"PlainObject",
     [] { AddProbe(Make("A")); },
     2,
     {"A.Awake", "A.OnEnable", "A.Start", "A.Update1", "A.Late1", "A.Update2", "A.Late2"}},

    {"InactiveAtCreationAwakesWhenActivated",
     [] {
         auto& a = Make("A");
         a.SetActive(false);
         auto& probe = AddProbe(a);
         // This marker comes first in the expected list, which shows that adding a probe to an
         // inactive object runs no Awake.
         Record("added");
         // Activated from another object's Update in frame 1; starts in frame 2.
         auto& b = AddProbe(Make("B"));
         // The captured names are references to objects the world holds, not to locals of build,
         // so the action can still use them when the frames run.
         b.onUpdate = [&a, &probe](Probe&) {
             if (engine::Time::frameCount() == 1) {
                 a.SetActive(true);
                 // Recorded after A.Awake and A.OnEnable, so both ran inside SetActive. A awakes
                 // later than B but still updates first in frame 2, because its probe was added
                 // first.
                 Record(std::string("active, awoken=") + (probe.awoken() ? "yes" : "no"));
             }
         };
     },
     2,
     {"added", "B.Awake", "B.OnEnable", "B.Start", "B.Update1", "A.Awake", "A.OnEnable",
      "active, awoken=yes", "B.Late1", "A.Start", "A.Update2", "B.Update2", "A.Late2", "B.Late2"}},

    {"ReactivationRunsOnEnableButNotAwakeAgain",
     [] {
         auto& a = Make("A");
         auto& probe = AddProbe(a);
         (void)probe;
         a.SetActive(false);
         // The first Awake has already run when this is set, so the text would enter the record
         // only if activation ran Awake again.
         a.GetComponent<Probe>()->onAwake = [](Probe&) { Record("Awake ran twice"); };
         a.SetActive(true);
     },
     1,
     {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Start", "A.Update1", "A.Late1"}},

    {"ObjectCreatedInsideAwakeAwakesBeforeTheCallerIsEnabled",
     [] {
         auto& a = Make("A");
         a.SetActive(false);
         auto& probe = AddProbe(a);
         // Child goes through Awake and OnEnable while A is still inside its own Awake, hence
         // before A.OnEnable. Start and Update still take A first, as its probe was added first.
         probe.onAwake = [](Probe&) { AddProbe(Make("Child")); };
         a.SetActive(true);
     },
     1,
     {"A.Awake", "Child.Awake", "Child.OnEnable", "A.OnEnable", "A.Start", "Child.Start",
      "A.Update1", "Child.Update1", "A.Late1", "Child.Late1"}},

    {"ComponentAddedInUpdateStartsAndUpdatesNextFrame",
     [] {
         auto& a = AddProbe(Make("A"));
         a.onUpdate = [](Probe&) {
             // The frame check keeps a second New from being made in frame 2. New is awake and
             // enabled at once, but gets neither Update nor LateUpdate in frame 1.
             if (engine::Time::frameCount() == 1) AddProbe(Make("New"));
         };
     },
     2,
     {"A.Awake", "A.OnEnable", "A.Start", "A.Update1", "New.Awake", "New.OnEnable", "A.Late1",
      "New.Start", "A.Update2", "New.Update2", "A.Late2", "New.Late2"}},

    {"ObjectDeactivatedByAnEarlierComponentIsSkipped",
     [] {
         // B is the older object, yet A updates first: the order follows when the probes were
         // added, not when the objects were made.
         auto& b = Make("B");
         auto& a = AddProbe(Make("A"));
         AddProbe(b);
         // B has already had its Start, since the starts come before the first Update of the
         // frame. Switched off here, it loses both Update1 and Late1.
         a.onUpdate = [&b](Probe&) { b.SetActive(false); };
     },
     1,
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update1",
      "B.OnDisable", "A.Late1"}},

    {"DestroyedInsideAwakeNeverStarts",
     [] {
         auto& a = Make("A");
         auto& probe = a.AddComponent<Probe>();
         (void)probe;
         auto& b = Make("B");
         auto& doomed = Make("Doomed");
         doomed.SetActive(false);
         auto& d = AddProbe(doomed);
         // Destroying the object inside Awake means OnEnable never runs, so no OnDisable is owed
         // either; OnDestroy alone follows, after the last LateUpdate of frame 1.
         d.onAwake = [](Probe& self) { Component::Destroy(self.gameObject()); };
         auto& bp = AddProbe(b);
         // Activating from a Start puts Doomed.Awake in the middle of frame 1, between B.Start and
         // A.Update1.
         bp.onStart = [&doomed](Probe&) { doomed.SetActive(true); };
     },
     2,
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "Doomed.Awake",
      "A.Update1", "B.Update1", "A.Late1", "B.Late1", "Doomed.OnDestroy", "A.Update2", "B.Update2",
      "A.Late2", "B.Late2"}},

    {"DestroyedBeforeStartNeverStarts",
     [] {
         auto& a = AddProbe(Make("A"));
         // The probe was enabled when it was added, so it gets OnDisable before OnDestroy, but no
         // Start or Update.
         Component::Destroy(a.gameObject());
     },
     2,
     {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}},

    {"SetActiveTrueRunsAwakeAndOnEnableBeforeItReturns",
     [] {
         auto& parent = Make("Parent");
         parent.SetActive(false);
         auto& child = Make("Child", &parent);
         AddProbe(parent);
         AddProbe(child);
         // With no frames to run, the two markers show which calls happen inside SetActive. Parent
         // comes before child when switching off as well as on, and the second activation brings
         // OnEnable without Awake.
         Record("before");
         parent.SetActive(true);
         Record("after");
         parent.SetActive(false);
         parent.SetActive(true);
     },
     0,
     {"before", "Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable", "after",
      "Parent.OnDisable", "Child.OnDisable", "Parent.OnEnable", "Child.OnEnable"}},

    {"WaitsBegunInFrameNResumeInFrameNPlusOne",
     [] {
         auto& a = AddProbe(Make("A"));
         a.SetEnabled(false);  // keeps its own Update out of the record; routines still run
         auto& starter = AddProbe(Make("Starter"));
         starter.onUpdate = [&a](Probe&) {
             // Without this check frame 2 would start both routines again and add another A.wait0
             // to the record.
             if (engine::Time::frameCount() != 1) return;
             // The body runs up to its first wait in frame 1. Both routines resume in frame 2 in
             // the order they were started, after the updates and before the late updates.
             a.StartCoroutine(a.WaitZeroSeconds());
             a.StartCoroutine(a.WaitNextFrame());
         };
     },
     2,
     {"A.Awake", "A.OnEnable", "A.OnDisable", "Starter.Awake", "Starter.OnEnable", "Starter.Start",
      "Starter.Update1", "A.wait0@1", "Starter.Late1", "Starter.Update2", "A.resumed0@2",
      "A.resumedNext@2", "Starter.Late2"}},

    {"DeactivationStopsRoutinesDisablingDoesNot",
     [] {
         auto& a = AddProbe(Make("A"));
         auto& b = AddProbe(Make("B"));
         a.SetEnabled(false);
         b.SetEnabled(false);
         a.StartCoroutine(a.Ticker());
         b.StartCoroutine(b.Ticker());
         // In frame 2 (after the routines ran) B's object is switched off.
         auto& c = AddProbe(Make("C"));
         c.SetEnabled(false);
         c.StartCoroutine(c.Ticker());
         // Off and on again before the first frame leaves an OnDisable and an OnEnable in the
         // record, but still just one Start.
         c.SetEnabled(true);
         c.onUpdate = [&b](Probe&) {
             // Updates run before routines within a frame, so B is off before its second tick is
             // due and B.tick1 is its last. No B.OnDisable is recorded here, because the probe was
             // already disabled.
             if (engine::Time::frameCount() == 2) b.gameObject().SetActive(false);
         };
     },
     3,
     {"A.Awake", "A.OnEnable", "B.Awake",     "B.OnEnable", "A.OnDisable", "B.OnDisable",
      "C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable", "C.Start",     "C.Update1",
      "A.tick1", "B.tick1",    "C.tick1",     "C.Late1",    "C.Update2",   "A.tick2",
      "C.tick2", "C.Late2",    "C.Update3",   "A.tick3",    "C.tick3",     "C.Late3"}},

    {"DisabledAndEnabledAgainByAnEarlierUpdateStillUpdates",
     [] {
         auto& a = AddProbe(Make("A"));
         auto& b = AddProbe(Make("B"));
         a.onUpdate = [&b](Probe&) {
             // B's turn in this frame is still to come, so switching it off and on costs it
             // nothing but the OnDisable and OnEnable calls.
             b.SetEnabled(false);
             b.SetEnabled(true);
         };
     },
     1,
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update1",
      "B.OnDisable", "B.OnEnable", "B.Update1", "A.Late1", "B.Late1"}},

    {"DisabledByAnEarlierUpdateSkipsFramesUntilEnabledAgain",
     [] {
         auto& a = AddProbe(Make("A"));
         auto& b = AddProbe(Make("B"));
         a.onUpdate = [&b](Probe&) {
             if (engine::Time::frameCount() == 1) b.SetEnabled(false);
             // B had its Start in frame 1 before A disabled it, so once enabled it needs no new
             // one and updates in this same frame, as its turn comes after A's.
             if (engine::Time::frameCount() == 3) b.SetEnabled(true);
         };
     },
     3,
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update1",
      "B.OnDisable", "A.Late1", "A.Update2", "A.Late2", "A.Update3", "B.OnEnable", "B.Update3",
      "A.Late3", "B.Late3"}},

    {"ObjectSwitchedOffByAnEarlierUpdateIsSkippedWithItsChildrenUntilBackOn",
     [] {
         auto& a = AddProbe(Make("A"));
         auto& parent = Make("B");
         AddProbe(parent);
         AddProbe(Make("C", &parent));
         a.onUpdate = [&parent](Probe&) {
             // C is never switched off itself; it loses frame 2 through its parent, and comes back
             // with it in frame 3 in time for Update3.
             if (engine::Time::frameCount() == 2) parent.SetActive(false);
             if (engine::Time::frameCount() == 3) parent.SetActive(true);
         };
     },
     3,
     {"A.Awake", "A.OnEnable", "B.Awake",    "B.OnEnable", "C.Awake",     "C.OnEnable",
      "A.Start", "B.Start",    "C.Start",    "A.Update1",  "B.Update1",   "C.Update1",
      "A.Late1", "B.Late1",    "C.Late1",    "A.Update2",  "B.OnDisable", "C.OnDisable",
      "A.Late2", "A.Update3",  "B.OnEnable", "C.OnEnable", "B.Update3",   "C.Update3",
      "A.Late3", "B.Late3",    "C.Late3"}},

    {"SwitchedOffAndOnByAnEarlierUpdateStillUpdates",
     [] {
         auto& a = AddProbe(Make("A"));
         auto& b = AddProbe(Make("B"));
         a.onUpdate = [&b](Probe&) {
             if (engine::Time::frameCount() != 2) return;
             // Both calls are made on the object, not the component, and B still gets its Update2.
             b.gameObject().SetActive(false);
             b.gameObject().SetActive(true);
         };
     },
     2,
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update1",
      "B.Update1", "A.Late1", "B.Late1", "A.Update2", "B.OnDisable", "B.OnEnable", "B.Update2",
      "A.Late2", "B.Late2"}},

    // Most of the list destroyed at once: the survivors keep running, in creation order.
    {"SurvivorsOfAMassDestructionKeepTheirOrder",
     [] {
         std::vector<Probe*> probes;
         for (int i = 0; i < 8; ++i)
             probes.push_back(&AddProbe(Make("P" + std::to_string(i))));
         // Disabled before the first frame, P7 has no Start yet; it is owed one when it is enabled
         // later.
         probes[7]->SetEnabled(false);
         // The vector is a local of build, so the action keeps its own copy. The pointers to P1 to
         // P6 must not be used once frame 1 has ended and those probes are destroyed; frame 3
         // reads only P7.
         probes[0]->onUpdate = [probes](Probe&) {
             if (engine::Time::frameCount() == 1)
                 for (int i = 1; i < 7; ++i)
                     Component::Destroy(probes[i]->gameObject());
             // P7 has never started, so unlike a probe that was merely paused it does not update
             // in the frame it is enabled: P7.OnEnable falls in frame 3, P7.Start and P7.Update4
             // in frame 4.
             if (engine::Time::frameCount() == 3) probes[7]->SetEnabled(true);
         };
     },
     4,
     [] {
         // The list is long and regular, so a lambda called on the spot builds it when the table
         // is initialised.
         Strings expected;
         for (int i = 0; i < 8; ++i)
             for (const char* call : {".Awake", ".OnEnable"})
                 expected.push_back("P" + std::to_string(i) + call);
         expected.push_back("P7.OnDisable");
         // Stops before 7 because P7 is disabled when the starts run.
         for (int i = 0; i < 7; ++i)
             expected.push_back("P" + std::to_string(i) + ".Start");
         // Destroyed by P0's Update: skipped for the rest of the frame.
         expected.push_back("P0.Update1");
         expected.push_back("P0.Late1");
         // Each object finishes both calls before the next begins: P1.OnDisable, P1.OnDestroy,
         // then P2.OnDisable. All of this comes after P0.Late1.
         for (int i = 1; i < 7; ++i)
             for (const char* call : {".OnDisable", ".OnDestroy"})
                 expected.push_back("P" + std::to_string(i) + call);
         // Enabled during frame 3: starts with frame 4.
         for (const char* call : {"P0.Update2", "P0.Late2", "P0.Update3", "P7.OnEnable", "P0.Late3",
                                  "P7.Start", "P0.Update4", "P7.Update4", "P0.Late4", "P7.Late4"})
             expected.push_back(call);
         return expected;
     }()},

    {"AnErrorInsideARoutineEndsThatRoutineAlone",
     [] {
         auto& a = AddProbe(Make("A"));
         a.SetEnabled(false);
         // Started first, so A.aboutToFail stands before A.tick1. The ticker on the same component
         // still ticks in frames 1 and 2, so the error ended neither it nor the frame.
         a.StartCoroutine(a.FailsAtFrame2());
         a.StartCoroutine(a.Ticker());
     },
     2,
     {"A.Awake", "A.OnEnable", "A.OnDisable", "A.aboutToFail", "A.tick1", "A.tick2"}},
};

// These names end up in the test names, so each must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Frames, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FailureTest : public testkit::SceneTest {};

// Reads a field that was never set.
class Broken : public Component {
  public:
    engine::Ref<Probe> target;
    // The name given here is what lets the log message say which field was absent.
    Broken() { target.SetFieldName("target"); }
    // Following the unset reference throws before enabled() is reached, and does so in each frame,
    // because nothing here disables the component.
    void Update() override { target->enabled(); }
};

TEST_F(FailureTest, MissingReferenceIsLoggedWithComponentAndStepAndTheFrameGoesOn) {
    calls.clear();
    Create("Broken").AddComponent<Broken>();
    // Added second, so its Update follows the failing one; After.Update2 in the record shows that
    // the rest of the frame ran, in the second frame too.
    AddProbe(Create("After"));
    Step(2);
    EXPECT_EQ(Errors(), 2u);  // once a frame
    // The text names the component type and the step, then the object, then the field and its
    // type.
    EXPECT_TRUE(engine::Log::CapturedContains(
        "MissingReference in Broken.Update on 'Broken': the field 'target' (Probe) is absent"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "After.Update2"), 1);
}

TEST_F(FailureTest, ErrorInsideARoutineIsLoggedWithItsComponent) {
    calls.clear();
    auto& a = AddProbe(Create("A"));
    a.StartCoroutine(a.FailsAtFrame2());
    Step(2);
    // A routine has no engine call to name, so the step is given as "routine".
    EXPECT_TRUE(engine::Log::CapturedContains("MissingReference in Probe.routine on 'A'"));
    // Two frames are enough to pass the failing line, so a count of zero means that the error left
    // the routine there and nothing resumed it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.neverHere"), 0);
}

}  // namespace
