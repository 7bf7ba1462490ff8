// Tweens: values along the way on every kind of property, easing, delay, zero duration,
// creation order on a shared property, killing (from outside and from inside callbacks),
// destroyed and deactivated targets, time scale, callback order, failing game code and the
// reset. Frames run at 1/16 s, which binary floats hold exactly, so a 0.25 s tween takes four
// frames and its values come out exact.
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::Component;
using engine::Ease;
using engine::SceneObject;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using glm::vec3;
using Strings = std::vector<std::string>;

constexpr float kFrame = 1.0f / 16;
// For results that binary floats cannot hold exactly, such as those after a 0.1 s delay. Where the
// arithmetic is exact, the tests compare with EXPECT_EQ.
constexpr float kTolerance = 1e-5f;

// The log that Note and NoteValue append to. SetUp empties it, so a test compares just its own
// events, in the order they happened.
std::vector<std::string> events;

// "<what>@<frame>", noted when called.
std::function<void()> Note(const std::string& what) {
    // The text is captured by value because the callback outlives this call. The frame is read
    // when the callback runs, not when it is made.
    return [what] { events.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
}

::testing::AssertionResult Near(vec3 actual, vec3 expected) {
    return testkit::Near(actual, expected, kTolerance);
}

// A plain float behind a linear To tween over four frames.
Tween FloatTween(float& value, float end, float duration = 4 * kFrame) {
    // Both lambdas refer to the caller's float, so it has to outlive the tween. A later SetEase on
    // the returned handle replaces the linear curve.
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
}

// Owns a To tween in the destruction cases.
class Holder : public Component {};

class TweenTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Installed after the base fixture is set up and before the test makes its first tween.
        Tweens::Install();
        events.clear();
    }
    // Steps at the exact 1/16 s instead of the base fixture's default step.
    static void Frames(int count) { Step(count, kFrame); }
};

// ---- values along the way, for every kind of tween ----

struct PropertyCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Starts a linear 0.25 s tween on the child (of a parent at (10, 0, 0)), then moves the
    // property to `from` before any frame: the start is read at the first advance.
    std::function<Tween(SceneObject& child)> start;
    // Gives a vec3 for each kind of property, so one test body can compare them all. A single
    // float goes in x.
    std::function<vec3(const SceneObject& child)> read;
    vec3 from;
    vec3 to;
};

// GoogleTest calls this to show the parameter in its messages; otherwise it would print the
// struct's raw bytes.
void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

// Kept at namespace scope because the lambdas in the table below capture nothing and still have to
// share it.
float toValue = 0;

const PropertyCase kProperties[] = {
    {"MoveIsInWorldSpace",
     [](SceneObject& child) {
         // The child stands at world x 10 when the tween is made and at 12 when it first advances.
         // After one frame it must be at 12 + 18 / 4 = 16.5, which is local 6.5; a start read at
         // creation would give 15, local 5.
         Tween tween = Tweens::Move(child.transform(), {30, 4, 0}, 4 * kFrame);
         child.transform().SetPosition({12, 0, 0});
         return tween;
     },
     // Read as local values: under the parent's offset the end lands at local (20, 4, 0).
     [](const SceneObject& child) { return child.transform().localPosition(); },
     {2, 0, 0},
     {20, 4, 0}},
    {"LocalMove",
     [](SceneObject& child) {
         // The three axes go different ways at once: halfway, the child is at (4, 4, -2).
         Tween tween = Tweens::LocalMove(child.transform(), {6, 8, -4}, 4 * kFrame);
         child.transform().SetLocalPosition({2, 0, 0});
         return tween;
     },
     [](const SceneObject& child) { return child.transform().localPosition(); },
     {2, 0, 0},
     {6, 8, -4}},
    {"LocalMoveX",
     [](SceneObject& child) {
         // The y and z of 2 and 3 are set after the tween is made and must stay as they are, so a
         // tween on one axis may not write back a whole position remembered from earlier.
         Tween tween = Tweens::LocalMoveX(child.transform(), 9, 4 * kFrame);
         child.transform().SetLocalPosition({1, 2, 3});
         return tween;
     },
     [](const SceneObject& child) { return child.transform().localPosition(); },
     {1, 2, 3},
     {9, 2, 3}},
    {"LocalMoveY",
     [](SceneObject& child) {
         Tween tween = Tweens::LocalMoveY(child.transform(), 10, 4 * kFrame);
         child.transform().SetLocalPosition({1, 2, 3});
         return tween;
     },
     [](const SceneObject& child) { return child.transform().localPosition(); },
     {1, 2, 3},
     {1, 10, 3}},
    {"LocalMoveZ",
     [](SceneObject& child) {
         // Runs downwards through zero, from 3 to -5 in steps of 2, unlike the two axes above.
         Tween tween = Tweens::LocalMoveZ(child.transform(), -5, 4 * kFrame);
         child.transform().SetLocalPosition({1, 2, 3});
         return tween;
     },
     [](const SceneObject& child) { return child.transform().localPosition(); },
     {1, 2, 3},
     {1, 2, -5}},
    {"Scale",
     [](SceneObject& child) {
         Tween tween = Tweens::Scale(child.transform(), vec3(0), 4 * kFrame);
         child.transform().SetLocalScale(vec3(2));
         return tween;
     },
     [](const SceneObject& child) { return child.transform().localScale(); }, vec3(2), vec3(0)},
    {"ToOnAFloat",
     [](SceneObject& child) {
         // Set back to 0 first, so that the 2 written after the tween is made is a real change on
         // each run.
         toValue = 0;
         Tween tween = Tweens::To([] { return toValue; }, [](float v) { toValue = v; }, 4,
                                  4 * kFrame, &child);
         toValue = 2;
         return tween;
     },
     [](const SceneObject&) { return vec3(toValue, 0, 0); },
     {2, 0, 0},
     {4, 0, 0}},
};

class TweenPropertyTest : public TweenTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(TweenPropertyTest, AdvancesFrameByFrameFromTheValueAtItsFirstAdvance) {
    const PropertyCase& c = GetParam();
    SceneObject& parent = Create("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    SceneObject& child = Create("Child", &parent);
    // The handle's setters return a tween, so the curve can still be chosen after the case's own
    // start function has made it.
    Tween tween = c.start(child).SetEase(Ease::Linear);
    EXPECT_TRUE(Near(c.read(child), c.from)) << "nothing is applied before the first frame";
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        // Both ends are in the case, so the expected value is a plain fraction of the way:
        // quarters for the frames 1 to 4.
        EXPECT_TRUE(Near(c.read(child), c.from + (c.to - c.from) * (frame / 4.0f)))
            << "frame " << frame;
    }
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(static_cast<bool>(tween)) << "an ended tween's handle still holds its id";
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    // One frame past the end: the value must neither overshoot nor be written anew from its start.
    Frames(1);
    EXPECT_TRUE(Near(c.read(child), c.to));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TweenPropertyTest, ::testing::ValuesIn(kProperties),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- easing ----

struct EaseCase {
    Ease ease;
    // Fractions of the way, not values. The fourth frame is left out because each curve must be at
    // 1 there.
    float at1, at2, at3;  // after frames 1 to 3 of 4
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << engine::EaseName(c.ease);
}

class TweenEaseTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEaseTest, StepsFollowTheCurve) {
    float value = 0;
    // The handle is dropped at once and the tween still runs, so a handle refers to a tween but
    // does not keep it alive. The end value 2 scales the curve: InQuad gives 2 * 0.0625 = 0.125
    // after one frame.
    FloatTween(value, 2).SetEase(GetParam().ease);
    const float expected[] = {GetParam().at1, GetParam().at2, GetParam().at3, 1};
    for (float fraction : expected) {
        Frames(1);
        EXPECT_NEAR(value, 2 * fraction, kTolerance);
    }
}

// InQuad is t^2; Unset falls back to the default, OutQuad, 1 - (1 - t)^2.
INSTANTIATE_TEST_SUITE_P(Curves, TweenEaseTest,
                         ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.5f, 0.75f},
                                           EaseCase{Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
                                           EaseCase{Ease::Unset, 0.4375f, 0.75f, 0.9375f}),
                         [](const auto& info) {
                             return std::string(engine::EaseName(info.param.ease));
                         });

TEST_F(TweenTest, WithoutSetEaseTheDefaultCurveApplies) {
    float value = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 4 * kFrame);
    Frames(1);
    // One frame of four is a quarter of the way. The default curve gives 0.4375 there, well away
    // from the 0.25 of a tween without easing.
    EXPECT_NEAR(value, engine::Evaluate(engine::kDefaultEase, 0.25f), kTolerance);
}

// ---- delay, zero duration, creation order ----

TEST_F(TweenTest, DelayWaitsThenReadsTheStartAndCarriesTheTimeLeftOver) {
    float value = 0;
    // The delay is deliberately no multiple of the frame, so that it ends inside the second frame
    // and leaves time over.
    Tween tween = FloatTween(value, 1).SetDelay(0.1f).OnStart(Note("start"));
    Frames(1);  // 0.0625 s of the delay
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(tween.IsActive()) << "waiting on its delay counts as active";
    value = 0.5f;  // moved while the tween waits: this is where it starts
    Frames(1);     // 0.125 s: the delay is over, 0.025 s of the tween ran
    EXPECT_NEAR(value, 0.5f + 0.5f * 0.1f, kTolerance);
    Frames(1);
    // After three frames 0.1875 s have passed, 0.0875 s of them after the delay. That is 0.35 of
    // the 0.25 s duration, so the value is 0.675.
    EXPECT_NEAR(value, 0.5f + 0.5f * 0.35f, kTolerance);
    // OnStart belongs to the end of the delay in frame 2, not to the making of the tween.
    EXPECT_EQ(events, (Strings{"start@2"}));
}

TEST_F(TweenTest, ZeroDurationReachesItsEndAtTheFirstAdvance) {
    SceneObject& object = Create("Box");
    Tween tween = Tweens::Scale(object.transform(), vec3(0), 0).OnComplete(Note("complete"));
    // Even with no duration nothing is applied inside the call that makes the tween; the change
    // waits for the next frame.
    EXPECT_EQ(object.transform().localScale(), vec3(1));
    Frames(1);
    EXPECT_EQ(object.transform().localScale(), vec3(0));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(events, (Strings{"complete@1"}));
}

TEST_F(TweenTest, TweensOnOnePropertyMadeInOneFrameApplyInCreationOrder) {
    // Snap to 0, then rise to 1: the rise reads 0 as its start ("pops from 0").
    Transform& pop = Create("Pop").transform();
    pop.SetLocalPosition({0, 0.5f, 0});
    Tweens::LocalMoveY(pop, 0, 0);
    Tweens::LocalMoveY(pop, 1, 4 * kFrame).SetEase(Ease::Linear);
    Frames(1);
    // The rise read the 0 that the snap had just written and went a quarter of the way. Had it
    // read the original 0.5, y would be 0.625.
    EXPECT_NEAR(pop.localPosition().y, 0.25f, kTolerance);

    // The other way round the snap comes last in the first frame; the rise then goes on
    // from the start it read.
    Transform& snap = Create("Snap").transform();
    snap.SetLocalPosition({0, 0.5f, 0});
    Tweens::LocalMoveY(snap, 1, 4 * kFrame).SetEase(Ease::Linear);
    Tweens::LocalMoveY(snap, 0, 0);
    Frames(1);
    EXPECT_EQ(snap.localPosition().y, 0);
    Frames(1);
    // The rise read 0.5 in the first frame, before the snap wrote 0. It keeps that start, so
    // halfway it is at 0.5 + 0.5 * 0.5 = 0.75 and does not continue from the 0 it finds.
    EXPECT_NEAR(snap.localPosition().y, 0.75f, kTolerance);
}

TEST_F(TweenTest, TweensOnTwoAxesCombine) {
    Transform& transform = Create("Bird").transform();
    transform.SetLocalPosition({0, 0, 3});
    Tweens::LocalMoveX(transform, 4, 4 * kFrame).SetEase(Ease::Linear);
    // Takes half as long as the move in x, so the test also covers one axis standing still at its
    // end while the other goes on.
    Tweens::LocalMoveY(transform, 8, 2 * kFrame).SetEase(Ease::Linear);
    Frames(1);
    // x gains 1 a frame and y gains 4. Neither tween may undo what the other wrote in the same
    // frame, and z stays at 3.
    EXPECT_TRUE(Near(transform.localPosition(), {1, 4, 3}));
    Frames(1);
    EXPECT_TRUE(Near(transform.localPosition(), {2, 8, 3}));
    Frames(2);
    EXPECT_TRUE(Near(transform.localPosition(), {4, 8, 3}));
}

// ---- killing ----

TEST_F(TweenTest, KillLeavesTheValueWhereItStoodAndFiresNothing) {
    float value = 0;
    Tween tween = FloatTween(value, 1).OnComplete(Note("complete"));
    Frames(2);
    // Stops after two of four frames, so the value stays at exactly half. Neither the kill nor the
    // later frames may call OnComplete.
    tween.Kill();
    EXPECT_EQ(value, 0.5f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(static_cast<bool>(tween));
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    Frames(3);
    tween.Kill(true);  // already gone: does nothing
    EXPECT_EQ(value, 0.5f);
    EXPECT_TRUE(events.empty());

    // A handle made without a tween holds no id, so it converts to false, unlike the handle of an
    // ended tween. Its methods can still be called and do nothing.
    Tween none;
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_FALSE(none.IsActive());
    none.Kill(true);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndFiresOnComplete) {
    float running = 0;
    Tween first = FloatTween(running, 1).OnComplete(Note("first complete"));
    float waiting = 0;
    Tween second = FloatTween(waiting, 3)
                       .SetDelay(1)
                       .OnStart(Note("second start"))
                       .OnComplete(Note("second complete"));
    Frames(1);
    first.Kill(true);
    // The delay of 1 s lasts 16 frames and just one has run. Completing skips the rest of it and
    // goes straight to the end value.
    second.Kill(true);  // still in its delay
    EXPECT_EQ(running, 1);
    EXPECT_EQ(waiting, 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    Frames(3);
    // Both entries carry frame 1, so OnComplete runs inside the Kill call and not in a later
    // frame. The second tween never began, so its OnStart is missing.
    EXPECT_EQ(events, (Strings{"first complete@1", "second complete@1"}));
}

// Two linear tweens, A (a: 0 to 4) then B (b: 0 to 8), each over four frames, noting every
// update as "<name><value>@<frame>". A runs an action from inside one of its callbacks.
enum class When { SecondUpdate, Complete };

struct InsideCase {
    const char* name;
    // Chooses which of A's callbacks runs the action: its update in frame 2, or its completion in
    // frame 4.
    When when;
    std::function<void()> action;
    // The full log in order, so it also proves which callbacks did not run.
    Strings expected;
    float a, b;  // at the end
};

void PrintTo(const InsideCase& c, std::ostream* os) {
    *os << c.name;
}

// The actions in the table capture nothing, so the tweens and their values have to be reachable at
// namespace scope.
Tween tweenA, tweenB;
float a = 0, b = 0, c = 0;

// Holds a reference and reads the value when the callback runs. The cast to int loses nothing,
// because A gains 1 a frame and B gains 2, both in whole numbers.
std::function<void()> NoteValue(const std::string& name, const float& value) {
    return [name, &value] {
        events.push_back(name + std::to_string(static_cast<int>(value)) + "@" +
                         std::to_string(engine::Time::frameCount()));
    };
}

// A was made first, so in each frame it advances before B. An action in A's second update
// therefore reaches B before its turn: killed there, B stays at the 2 of frame 1. Completing by
// Kill logs "done" without another update, so "A done@2" follows "A2@2" although the value jumps
// to 4.
const InsideCase kInside[] = {
    {"KillItselfInOnUpdate",
     When::SecondUpdate,
     [] { tweenA.Kill(); },
     {"A1@1", "B2@1", "A2@2", "B4@2", "B6@3", "B8@4", "B done@4"},
     2,
     8},
    {"CompleteItselfInOnUpdate",
     When::SecondUpdate,
     [] { tweenA.Kill(true); },
     {"A1@1", "B2@1", "A2@2", "A done@2", "B4@2", "B6@3", "B8@4", "B done@4"},
     4,
     8},
    {"KillALaterOneInOnUpdate",
     When::SecondUpdate,
     [] { tweenB.Kill(); },
     {"A1@1", "B2@1", "A2@2", "A3@3", "A4@4", "A done@4"},
     4,
     2},
    {"CompleteALaterOneInOnUpdate",
     When::SecondUpdate,
     [] { tweenB.Kill(true); },
     {"A1@1", "B2@1", "A2@2", "B done@2", "A3@3", "A4@4", "A done@4"},
     4,
     8},
    {"KillAllInOnUpdate",
     When::SecondUpdate,
     [] { Tweens::KillAll(); },
     {"A1@1", "B2@1", "A2@2"},
     2,
     2},
    {"StartAnotherInOnUpdateFirstAdvancesNextFrame",
     When::SecondUpdate,
     [] {
         // Has no duration, so it would finish in frame 2 if it were advanced there. The log shows
         // it in frame 3 instead, after A and B, which are older.
         Tweens::To([] { return c; }, [](float v) { c = v; }, 1, 0)
             .OnUpdate(NoteValue("C", c))
             .OnComplete(Note("C done"));
     },
     {"A1@1", "B2@1", "A2@2", "B4@2", "A3@3", "B6@3", "C1@3", "C done@3", "A4@4", "A done@4",
      "B8@4", "B done@4"},
     4,
     8},
    {"KillItselfInOnComplete",
     When::Complete,
     [] {
         tweenA.Kill(true);  // already completing: no second OnComplete
         tweenA.Kill();
     },
     {"A1@1", "B2@1", "A2@2", "B4@2", "A3@3", "B6@3", "A4@4", "A done@4", "B8@4", "B done@4"},
     4,
     8},
    {"KillALaterOneInOnComplete",
     When::Complete,
     [] { tweenB.Kill(); },
     {"A1@1", "B2@1", "A2@2", "B4@2", "A3@3", "B6@3", "A4@4", "A done@4"},
     4,
     6},
};

class TweenInsideTest : public TweenTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(TweenInsideTest, ActionsFromInsideACallbackAreSafe) {
    const InsideCase& param = GetParam();
    // Shared by all the cases, so each starts by clearing what the one before it left.
    a = b = c = 0;
    // The update is noted first and the action runs after it, so "A2@2" stands in the log ahead of
    // whatever the action causes.
    tweenA = FloatTween(a, 4)
                 .OnUpdate([&param] {
                     NoteValue("A", a)();
                     // Frame 1 brings A's first update, so its second comes in frame 2. The check
                     // also keeps the action from running again in later frames.
                     if (param.when == When::SecondUpdate && engine::Time::frameCount() == 2)
                         param.action();
                 })
                 .OnComplete([&param] {
                     Note("A done")();
                     if (param.when == When::Complete) param.action();
                 });
    tweenB = FloatTween(b, 8).OnUpdate(NoteValue("B", b)).OnComplete(Note("B done"));
    // Two frames more than either tween needs, so that a late or repeated callback would show in
    // the log.
    Frames(6);
    EXPECT_EQ(events, param.expected);
    EXPECT_EQ(a, param.a);
    EXPECT_EQ(b, param.b);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_EQ(Errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, TweenInsideTest, ::testing::ValuesIn(kInside),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- destroyed and deactivated targets ----

struct TargetCase {
    const char* name;
    bool owned;  // a To tween owned by a Holder on the object, instead of a LocalMoveX
    // Runs once, after the first of the four frames, while the tween is under way.
    std::function<void(SceneObject& object, SceneObject& parent)> act;
    // Whether the act ends the tween. If not, it has to run to its end as though nothing had
    // happened.
    bool stops;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

// Destruction must stop the tween whether it is deferred or immediate and whether it hits the
// object or its parent. Removing just the Holder is enough for an owned tween, even though the
// object lives on. Deactivating stops neither kind.
const TargetCase kTargets[] = {
    {"DestroyObject", false, [](SceneObject& o, SceneObject&) { Component::Destroy(o); }, true},
    {"DestroyImmediateObject", false,
     [](SceneObject& o, SceneObject&) { Component::DestroyImmediate(o); }, true},
    {"DestroyParent", false, [](SceneObject&, SceneObject& p) { Component::Destroy(p); }, true},
    {"DeactivateObject", false, [](SceneObject& o, SceneObject&) { o.SetActive(false); }, false},
    {"DeactivateParent", false, [](SceneObject&, SceneObject& p) { p.SetActive(false); }, false},
    {"DestroyOwnerObject", true, [](SceneObject& o, SceneObject&) { Component::Destroy(o); }, true},
    {"DestroyImmediateOwnerComponent", true,
     [](SceneObject& o, SceneObject&) { Component::DestroyImmediate(*o.GetComponent<Holder>()); },
     true},
    {"DeactivateOwner", true, [](SceneObject& o, SceneObject&) { o.SetActive(false); }, false},
};

class TweenTargetTest : public TweenTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TweenTargetTest, DestroyingStopsQuietlyDeactivatingDoesNot) {
    const TargetCase& param = GetParam();
    SceneObject& parent = Create("Parent");
    SceneObject& object = Create("Target", &parent);
    float value = 0;
    Transform& transform = object.transform();
    // In the owned case the getter and setter touch just the local float, so the owner passed last
    // is the tween's one tie to the object.
    Tween tween = param.owned ? Tweens::To([&] { return value; }, [&](float v) { value = v; }, 4,
                                           4 * kFrame, &object.AddComponent<Holder>())
                              : Tweens::LocalMoveX(transform, 4, 4 * kFrame);
    tween.SetEase(Ease::Linear).OnUpdate(Note("update")).OnComplete(Note("complete"));
    // Reads through a reference into the object, so it may be called only while the object lives.
    // The branch for stopped tweens looks at the local float instead.
    auto read = [&] { return param.owned ? value : transform.localPosition().x; };
    Frames(1);
    param.act(object, parent);
    if (param.stops) {
        Frames(4);
        // Four more frames add nothing, not even "complete": destruction ends a tween as a plain
        // Kill does.
        EXPECT_EQ(events, (Strings{"update@1"}));
        EXPECT_FALSE(tween.IsActive());
        if (param.owned) {
            // One frame of four on the way from 0 to 4.
            EXPECT_EQ(value, 1) << "left where it stood";
        }
    } else {
        Frames(3);
        EXPECT_EQ(events, (Strings{"update@1", "update@2", "update@3", "update@4", "complete@4"}));
        EXPECT_EQ(read(), 4);
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_EQ(Errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Targets, TweenTargetTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- time, callbacks, failures, reset ----

TEST_F(TweenTest, TimeScaleZeroHoldsTweensAndScaledTimeDrivesThem) {
    float running = 0;
    FloatTween(running, 1).OnUpdate(Note("running"));
    Frames(1);
    engine::Time::SetTimeScale(0);
    float fresh = 0;
    // With no duration this would finish at its first advance. Its staying at 0 shows that a frame
    // without scaled time does not advance tweens at all.
    FloatTween(fresh, 1, 0).OnStart(Note("fresh start"));
    Frames(3);
    // Three frames have run since, but no scaled time has passed, so the value is still that of
    // frame 1 and OnUpdate was not called again.
    EXPECT_EQ(running, 0.25f);
    EXPECT_EQ(fresh, 0);
    EXPECT_EQ(events, (Strings{"running@1"}));
    engine::Time::SetTimeScale(0.5f);
    Frames(2);  // 2 * 1/32 s: another quarter of the way
    EXPECT_NEAR(running, 0.5f, kTolerance);
    EXPECT_EQ(fresh, 1);
}

TEST_F(TweenTest, CallbacksComeAsStartUpdatesComplete) {
    float value = 0;
    Tween tween = FloatTween(value, 1, 2 * kFrame);
    // The callback looks at its own tween, which must already count as ended when OnComplete runs.
    tween.OnStart(Note("start")).OnUpdate(Note("update")).OnComplete([&] {
        Note(tween.IsActive() ? "complete, active" : "complete, ended")();
    });
    Frames(3);
    // The start and the first update share a frame, and so do the last update and the completion.
    EXPECT_EQ(events, (Strings{"start@1", "update@1", "update@2", "complete, ended@2"}));
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndEveryTweenGoesOn) {
    // The object's name matters here, because the logged message has to contain it.
    Transform& failing = Create("Failing").transform();
    Tweens::LocalMoveX(failing, 4, 2 * kFrame)
        .SetEase(Ease::Linear)
        .OnUpdate([] { throw std::runtime_error("boom"); })
        .OnComplete(Note("failing complete"));
    float value = 0;
    // Made after the failing tween and so advanced after it, which shows that the exception does
    // not cut the frame short for the rest.
    FloatTween(value, 1, 2 * kFrame).OnComplete(Note("other complete"));
    Frames(3);
    EXPECT_EQ(Errors(), 2u);  // once a frame
    EXPECT_TRUE(engine::Log::CapturedContains("Error in tween callback on 'Failing': boom"));
    // The value is written although each OnUpdate throws, and the tween still completes. A failing
    // callback costs one log entry a time, not the tween.
    EXPECT_EQ(failing.localPosition().x, 4);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(events, (Strings{"failing complete@2", "other complete@2"}));
}

TEST_F(TweenTest, AFailingGetterOrSetterEndsThatTweenAlone) {
    float value = 0;
    // The getter is what reads the start, so this tween fails at its first advance.
    Tweens::To([]() -> float { throw std::runtime_error("no getter"); }, [](float) {}, 1,
               4 * kFrame)
        .OnUpdate(Note("getter update"));
    // Here the start is read without trouble and the failure comes when the first value is
    // written.
    Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("no setter"); }, 1,
               4 * kFrame)
        .OnUpdate(Note("setter update"));
    FloatTween(value, 1);
    Frames(4);
    // Four frames ran but each tween failed just once, so both were ended at their first error. A
    // throwing callback, by contrast, leaves its tween running.
    EXPECT_EQ(Errors(), 2u);
    EXPECT_TRUE(engine::Log::CapturedContains("no getter"));
    EXPECT_TRUE(engine::Log::CapturedContains("no setter"));
    // The failure comes before the update is reported, so neither OnUpdate was called.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, ResetClearsEveryTweenAndTheRunnerStillWorksAfter) {
    float value = 0;
    // Still in its delay when the reset comes, while the Scale tween below has none, so the reset
    // has to clear both kinds.
    Tween tween = FloatTween(value, 1).SetDelay(1);
    Tweens::Scale(Create("Box").transform(), vec3(0), 1);
    ASSERT_EQ(Tweens::ActiveCount(), 2u);
    testkit::ResetEverything();
    Tweens::Install();  // again: no harm, one advance a frame
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_FALSE(tween.IsActive());
    // Twenty frames are 1.25 s, just the delay of 1 s and the 0.25 s of the tween. Had it survived
    // the reset, the value would now be 1.
    Frames(20);
    EXPECT_EQ(value, 0);

    FloatTween(value, 1);
    Frames(1);
    // One frame must bring a quarter of the way. If installing again had made the runner advance
    // twice a frame, this would be 0.5.
    EXPECT_EQ(value, 0.25f);
}

}  // namespace
