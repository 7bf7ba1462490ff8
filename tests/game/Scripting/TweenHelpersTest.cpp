// Authored moves and camera zooms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/FollowBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/Utils/TweenToLocation.h"
#include "game/Utils/TweenVirtualCamZoom.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

using Space = TweenToLocation::Space;
using testkit::Near;
using Target = TweenToLocation::TweenData::TweenTargetType;

namespace {

// Runs TweenToLocation and TweenVirtualCamZoom components frame by frame in a test scene and
// compares where things stand with the path worked out by hand. The usual course is to fill in a
// component, start it with a call such as TweenTo or DoZoomChange, then Step a number of frames
// and look. Times are written in seconds and turned into frames by Frames, and checkpoints are
// mostly placed midway and a little past the end. Hooks made by Recorder append to the shared list
// `fired`, so its contents show both which events came and in what order.
class TweenHelpersTest : public testkit::SceneTest {
  protected:
    std::vector<std::string> fired;
    engine::Hook Recorder(const std::string& what) {
        engine::Hook hook;
        // The text is captured by value, so copies of the hook keep their own label. The fixture
        // is captured by pointer, so no copy may be invoked once the test object is gone.
        hook.AddListener([this, what] { fired.push_back(what); });
        return hook;
    }
    // A move to a fixed point, on the object's own TweenToLocation (made on first use).
    static TweenToLocation& MoverOf(engine::SceneObject& object) {
        // Looking for the component first keeps a second call on the same object from adding
        // another TweenToLocation beside the first.
        auto* tweens = object.GetComponent<TweenToLocation>();
        if (!tweens) tweens = &object.AddComponent<TweenToLocation>();
        tweens->ObjectToMove = &object.transform();
        return *tweens;
    }
    // Delay, space, hooks and passenger keep TweenData's defaults. The tests use it on movers
    // without a parent, where a local and a world destination come to the same place.
    static TweenToLocation::TweenData VectorMove(glm::vec3 to, float duration,
                                                 engine::Ease ease = engine::Ease::Linear) {
        TweenToLocation::TweenData move;
        move.Type = Target::Vector;
        move.positionVector = to;
        move.duration = duration;
        move.ease = ease;
        return move;
    }
    static int Frames(float seconds) {
        // Rounds instead of truncating: a quotient such as 0.2 s over a sixtieth of a second may
        // come out just under 12, and a plain cast would then lose a frame.
        return static_cast<int>(std::lround(seconds / engine::Time::headlessStep));
    }
};

// A moved object under a shifted parent, so that world and local destinations differ.
TEST_F(TweenHelpersTest, AMoveGoesToATransformOrAVectorInEitherSpaceAfterItsDelay) {
    struct Case {
        const char* name;
        Target type;
        Space space;
        glm::vec3 expectedWorld;
    };
    // The destination object stands at local (1, 0, 0) under a parent at (0, 0, 10); the
    // vector is (2, 0, 0); the mover's parent stands at (0, 5, 0).
    const Case cases[] = {
        {"transform, world", Target::Transform, Space::WorldSpace, {1, 0, 10}},
        {"transform, local", Target::Transform, Space::Local, {1, 5, 0}},
        {"vector, world", Target::Vector, Space::WorldSpace, {2, 0, 0}},
        {"vector, local", Target::Vector, Space::Local, {2, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four cases run inside one test, so SetUp does not come between them. The scene and
        // the `fired` list have to be emptied here, or the second case would still see the first
        // one's events.
        testkit::ResetEverything();
        fired.clear();
        auto& goalParent = Create("GoalParent");
        goalParent.transform().SetPosition({0, 0, 10});
        auto& goal = Create("Goal", &goalParent);
        goal.transform().SetLocalPosition({1, 0, 0});
        auto& moverParent = Create("MoverParent");
        moverParent.transform().SetPosition({0, 5, 0});
        auto& mover = Create("Mover", &moverParent);
        auto& tweens = Create("Tweens").AddComponent<TweenToLocation>();
        tweens.ObjectToMove = &mover.transform();
        TweenToLocation::TweenData move;
        move.Type = c.type;
        // Both destinations are filled in for each case, so only Type decides between them.
        // Picking the wrong one shows at once, as x would end at 1 instead of 2 or the reverse.
        move.target = &goal.transform();
        move.positionVector = {2, 0, 0};
        move.duration = 0.5f;
        move.delay = 0.25f;
        move.space = c.space;
        move.ease = engine::Ease::Linear;
        move.startEvent = Recorder("start");
        move.endEvent = Recorder("end");
        tweens.tweenDatas = {move};

        tweens.TweenTo(0);
        goal.transform().SetPosition({-50, 0, 0});  // fixed at the call: not followed
        // 12 frames, against a delay of 0.25 s, which is 15.
        Step(Frames(0.2f));
        EXPECT_TRUE(fired.empty()) << "still in its delay";
        EXPECT_TRUE(testkit::Near(mover.transform().position(), glm::vec3(0, 5, 0), 1e-4f));
        // Now 0.5 s since the call: 0.25 s of delay and 0.25 s of movement.
        Step(Frames(0.3f));
        EXPECT_EQ(fired, (std::vector<std::string>{"start"}));
        // Linear: a quarter of a second into half a second of movement, half way there
        // (within one frame's way).
        const glm::vec3 from(0, 5, 0);
        // The distance covered in one frame at constant speed. For the world vector the way from
        // (0, 5, 0) to (2, 0, 0) is about 5.39 long, and a sixtieth of a second out of 0.5 s makes
        // that about 0.18.
        const float frameWay =
            glm::length(c.expectedWorld - from) * engine::Time::headlessStep / 0.5f;
        EXPECT_TRUE(testkit::Near(mover.transform().position(),
                                  glm::mix(from, c.expectedWorld, 0.5f), frameWay));
        // 0.8 s in all, past the 0.75 s that delay and movement take together, so the position
        // must be exact again.
        Step(Frames(0.3f));
        EXPECT_TRUE(testkit::Near(mover.transform().position(), c.expectedWorld, 1e-4f));
        EXPECT_EQ(fired, (std::vector<std::string>{"start", "end"}));
    }
}

TEST_F(TweenHelpersTest, TheEaseShapesTheWayAndZeroDurationArrivesAtTheFirstUpdate) {
    auto& mover = Create("Mover");
    TweenToLocation& tweens = MoverOf(mover);
    tweens.tweenDatas = {VectorMove({10, 0, 0}, 1, engine::Ease::InQuad)};
    tweens.TweenTo(0);
    Step(Frames(0.5f));
    // The expected value comes from the same Evaluate function the engine offers. A linear move
    // would stand at 5 here, so an ignored ease fails.
    EXPECT_NEAR(mover.transform().position().x, 10 * engine::Evaluate(engine::Ease::InQuad, 0.5f),
                1e-3f);
    // Brings the total to 1.1 s, so that the one-second move is over and no longer writes the
    // position when the next one starts.
    Step(Frames(0.6f));

    TweenToLocation::TweenData instant = VectorMove({0, 3, 0}, 0, engine::Ease::Unset);
    instant.startEvent = Recorder("start");
    instant.endEvent = Recorder("end");
    tweens.tweenDatas = {instant};
    tweens.TweenTo(0);
    // One step has to bring the arrival and both events, start before end, although no time is
    // spent moving and no ease is set.
    Step();
    EXPECT_TRUE(testkit::Near(mover.transform().localPosition(), glm::vec3(0, 3, 0), 1e-5f));
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "end"}));
}

TEST_F(TweenHelpersTest, PassengersAndAllMovesSideBySide) {
    auto& a = Create("A");
    auto& b = Create("B");
    auto& given = Create("Given");
    auto& tweens = Create("Tweens").AddComponent<TweenToLocation>();
    tweens.ObjectToMove = &a.transform();
    TweenToLocation::TweenData toOne;
    toOne.Type = Target::Vector;
    toOne.positionVector = {1, 0, 0};
    toOne.duration = 0.5f;
    TweenToLocation::TweenData ownPassenger = toOne;
    ownPassenger.overridePassenger = true;
    ownPassenger.passenger = &b.transform();
    ownPassenger.positionVector = {0, 0, 2};
    ownPassenger.delay = 0.25f;
    // The list holds copies, so later changes go through tweens.tweenDatas and not through the two
    // local variables.
    tweens.tweenDatas = {toOne, ownPassenger};

    tweens.TweenAll();
    // The longer of the two needs 0.25 s of delay plus 0.5 s of movement, so 0.8 s covers both.
    Step(Frames(0.8f));
    EXPECT_TRUE(testkit::Near(a.transform().position(), glm::vec3(1, 0, 0), 1e-4f));
    EXPECT_TRUE(testkit::Near(b.transform().position(), glm::vec3(0, 0, 2), 1e-4f));

    // PlayTween carries what it is given, unless the move names its own passenger.
    tweens.tweenDatas[0].positionVector = {0, 7, 0};
    tweens.tweenDatas[1].positionVector = {0, 0, 9};
    tweens.tweenDatas[0].PlayTween(&given.transform());
    tweens.tweenDatas[1].PlayTween(&given.transform());
    Step(Frames(0.8f));
    EXPECT_TRUE(testkit::Near(given.transform().position(), glm::vec3(0, 7, 0), 1e-4f));
    EXPECT_TRUE(testkit::Near(b.transform().position(), glm::vec3(0, 0, 9), 1e-4f));
    // The component's ObjectToMove stays where TweenAll left it: PlayTween on a single move does
    // not fall back to it when it is handed a transform.
    EXPECT_TRUE(testkit::Near(a.transform().position(), glm::vec3(1, 0, 0), 1e-4f));

    // Valid indices are 0 and 1, so 2 is the first one past the end. It is reported in the log and
    // not thrown.
    tweens.TweenTo(2);
    EXPECT_TRUE(engine::Log::CapturedContains("there is no move 2 (it has 2)"));
}

// Nothing keeps the component's moves apart: two on one transform both write it each
// frame, the one started later last, and the longer one has the last word.
TEST_F(TweenHelpersTest, TwoMovesOnOneTransformBothAct) {
    auto& mover = Create("Mover");
    TweenToLocation& tweens = MoverOf(mover);
    tweens.tweenDatas = {VectorMove({10, 0, 0}, 1), VectorMove({0, 0, 4}, 0.5f)};
    tweens.TweenAll();
    Step(Frames(0.25f));
    const glm::vec3 during = mover.transform().position();
    // Alone, the first would stand at x 2.5 by now; the second pulls it towards its own
    // end, which it has half reached.
    EXPECT_LT(during.x, 0.5f);
    // The second move is linear, so after half of its 0.5 s it is at half of 4.
    EXPECT_NEAR(during.z, 2, 0.1f);
    // 1.15 s in all. The second move ended at 0.5 s, after which the first writes the position
    // alone and brings z back to 0 as well.
    Step(Frames(0.9f));
    EXPECT_TRUE(Near(mover.transform().position(), {10, 0, 0}, 1e-3f));
}

TEST_F(TweenHelpersTest, BothZoomKindsTweenTheirOwnPropertyFromWhereItStands) {
    auto& cameraObject = Create("VirtualCamera");
    auto& camera = cameraObject.AddComponent<engine::VirtualCamera>();
    auto& body = cameraObject.AddComponent<engine::FollowBody>();
    camera.lens.orthographicSize = 4;
    camera.lens.fieldOfView = 60;
    body.cameraDistance = 10;
    // No zoomType is set here, so this one relies on the default being the orthographic kind.
    auto& ortho = Create("Ortho").AddComponent<TweenVirtualCamZoom>();
    ortho.vCamTarget = &camera;
    ortho.zoomTarget = 8;
    ortho.duration = 1;
    auto& perspective = Create("Perspective").AddComponent<TweenVirtualCamZoom>();
    perspective.vCamTarget = &camera;
    perspective.zoomTarget = 20;
    perspective.zoomType = TweenVirtualCamZoom::ZoomType::Perspective;
    perspective.duration = 1;

    // Both run at once on one camera. They do not disturb each other because one writes the lens
    // and the other the body's distance.
    ortho.DoZoomChange();
    perspective.DoZoomChange();
    Step(Frames(0.5f));
    // No ease was set on either component, so the default curve applies, and both are at the same
    // share of their way: 4 towards 8 and 10 towards 20.
    const float half = engine::Evaluate(engine::kDefaultEase, 0.5f);
    EXPECT_NEAR(camera.lens.orthographicSize, 4 + 4 * half, 1e-3f);
    EXPECT_NEAR(body.cameraDistance, 10 + 10 * half, 1e-3f);
    Step(Frames(0.6f));
    EXPECT_FLOAT_EQ(camera.lens.orthographicSize, 8);
    EXPECT_FLOAT_EQ(body.cameraDistance, 20);
    EXPECT_FLOAT_EQ(camera.lens.fieldOfView, 60) << "a perspective zoom is a distance";
}

TEST_F(TweenHelpersTest, APerspectiveZoomWithoutABodyStageIsAnError) {
    auto& camera = Create("VirtualCamera").AddComponent<engine::VirtualCamera>();
    auto& zoom = Create("Zoom").AddComponent<TweenVirtualCamZoom>();
    zoom.vCamTarget = &camera;
    zoom.zoomType = TweenVirtualCamZoom::ZoomType::Perspective;
    // The camera has no FollowBody, so there is no distance to tween. The exception has to come
    // out of the call itself, before any frame is stepped.
    EXPECT_THROW(zoom.DoZoomChange(), engine::MissingReference);
}

}  // namespace
