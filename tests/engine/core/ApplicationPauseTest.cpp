// The application going to the background and back: who hears of it, in which order, and
// that only a change is reported. A probe records every OnApplicationPause it gets.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "tests/testkit/SceneTest.h"

using engine::Component;
using engine::SceneObject;
using engine::World;

namespace {

using Strings = std::vector<std::string>;

// Feeds pause reports straight to the world and compares what the probes wrote in this shared
// record with a table of expected calls. A case's objects are built after one frame has run, and
// its reports then follow each other with no frame between, so objects whose destruction was asked
// are still pending when the reports arrive. The probe writes its line before it runs the test's
// action, so a call that throws is recorded too.
Strings calls;

// Records "<object>.paused" or "<object>.resumed", then runs the test's action, if any.
class PauseProbe : public Component {
  public:
    std::function<void(PauseProbe&)> onPause;

    void OnApplicationPause(bool paused) override {
        calls.push_back(name() + (paused ? ".paused" : ".resumed"));
        if (onPause) onPause(*this);
    }
};

SceneObject& Make(const std::string& name, engine::Scene* scene = nullptr) {
    return World::Get().CreateObject(name, nullptr, scene);
}

PauseProbe& Probe(const std::string& name, engine::Scene* scene = nullptr) {
    return Make(name, scene).AddComponent<PauseProbe>();
}

struct PauseCase {
    const char* name;
    std::function<void()> build;  // between two frames, just before the reports
    std::vector<bool> reports;    // what the front end reports, in turn
    Strings expected;
    // Counts the errors logged over the whole case, not for each report.
    std::size_t errors = 0;
};

class ApplicationPauseTest : public testkit::SceneTest,
                             public ::testing::WithParamInterface<PauseCase> {};

TEST_P(ApplicationPauseTest, ReachesTheLiveComponentsOnceAChange) {
    Step(1);
    // The record outlives a single test, so what an earlier case wrote has to go before this one
    // builds.
    calls.clear();
    GetParam().build();
    for (bool paused : GetParam().reports)
        World::Get().ApplicationPause(paused);
    EXPECT_EQ(calls, GetParam().expected);
    EXPECT_EQ(Errors(), GetParam().errors);
    // Taking the last report needs at least one in the list, so a case must not leave reports
    // empty.
    EXPECT_EQ(World::Get().applicationPaused(), GetParam().reports.back());
}

const PauseCase kCases[] = {
    {"OnlyChangesAreReported",
     [] { Probe("A"); },
     {true, true, false, false, true},
     {"A.paused", "A.resumed", "A.paused"}},

    {"ResumingWithoutAPauseReportsNothing", [] { Probe("A"); }, {false}, {}},

    {"EveryLoadedSceneInLoadOrderThenThePersistentOneButNoTemplate",
     [] {
         World& world = World::Get();
         // Kept is made first but heard last, because moving it to the persistent scene puts it
         // behind First and Second.
         world.DontDestroyOnLoad(Probe("Kept").gameObject());
         Probe("First");
         Probe("Second", &world.CreateScene("Second"));
         Probe("Template", &world.templateScene());
     },
     {true, false},
     {"First.paused", "Second.paused", "Kept.paused", "First.resumed", "Second.resumed",
      "Kept.resumed"}},

    {"SwitchedOffAndDestroyedComponentsAreLeftOut",
     [] {
         Probe("On");
         Probe("Inactive").gameObject().SetActive(false);
         SceneObject& parent = Make("Parent");
         parent.SetActive(false);
         // Child is active itself; it is left out because its parent is switched off.
         World::Get().CreateObject("Child", &parent.transform()).AddComponent<PauseProbe>();
         Probe("Disabled").SetEnabled(false);
         Component::Destroy(Probe("Doomed").gameObject());
         // Here the component alone is destroyed and its object stays active, while the line above
         // destroys a whole object.
         Component::Destroy(Probe("DoomedComponent"));
     },
     {true},
     {"On.paused"}},

    {"AThrowingComponentLogsOneErrorAndTheOthersStillHear",
     [] {
         // The action stays set, so it throws on the pause and again on the resume, which makes
         // the two expected errors.
         Probe("Thrower").onPause = [](PauseProbe&) { throw std::runtime_error("no network"); };
         Probe("After");
     },
     {true, false},
     {"Thrower.paused", "After.paused", "Thrower.resumed", "After.resumed"},
     2},

    {"WhatACallbackSwitchesOffIsSkippedAndWhatItAddsIsNotCalled",
     [] {
         PauseProbe& first = Probe("First");
         SceneObject* later = &Make("Later");
         later->AddComponent<PauseProbe>();
         SceneObject* doomed = &Make("Doomed");
         doomed->AddComponent<PauseProbe>();
         first.onPause = [later, doomed](PauseProbe& self) {
             self.onPause = nullptr;
             later->SetActive(false);
             Component::Destroy(*doomed);
             // New is added while the first report is going round, so it has no New.paused; the
             // second report finds it and gives New.resumed, after Last.
             Probe("New");
         };
         Probe("Last");
     },
     {true, false},
     {"First.paused", "Last.paused", "First.resumed", "Last.resumed", "New.resumed"}},
};

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reports, ApplicationPauseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
