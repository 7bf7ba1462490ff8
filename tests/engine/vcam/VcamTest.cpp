// Virtual cameras and the camera brain: which virtual camera is live, where the brain puts
// the main camera and what lens it gives it, that it acts after every Update of the frame,
// and the authored fields read from scene data and kept by copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowBody.h"
#include "engine/vcam/RegisterVcam.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::CameraBrain;
using engine::FollowBody;
using engine::SceneObject;
using engine::VirtualCamera;
using glm::vec3;

using testkit::Near;

// Moves its object to `to` in Update: lets a test see whether the brain acts after it.
class Mover : public engine::Component {
  public:
    // A world position, written again on each Update, so a test can change it between two steps to
    // move the target.
    vec3 to{0.0f};
    void Update() override { transform().SetPosition(to); }
};

class VcamTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::RegisterVcam();
    }

    // The main camera, at (0, 20, -20) looking down at 40 degrees, with its brain.
    static engine::Camera& MakeMainCamera() {
        SceneObject& object = Create("Main Camera");
        object.tag = "MainCamera";
        // A pose well away from the origin and not level, so tests can tell a camera left alone
        // from one that was reset, and one that keeps its rotation from one that loses it.
        object.transform().SetPosition({0, 20, -20});
        object.transform().SetEulerAngles({40, 0, 0});
        engine::Camera& camera = object.AddComponent<engine::Camera>();
        object.AddComponent<CameraBrain>();
        return camera;
    }

    // The component is enabled as it is added, so the order of calls settles ties between equal
    // priorities. Leaving out the offset does not put the camera on its target: with a zero offset
    // the body backs off by its cameraDistance instead.
    static VirtualCamera& MakeVcam(const std::string& name, int priority,
                                   engine::Transform* follow = nullptr, vec3 offset = vec3(0.0f)) {
        SceneObject& object = Create(name);
        VirtualCamera& vcam = object.AddComponent<VirtualCamera>();
        vcam.priority = priority;
        vcam.Follow = follow;
        object.AddComponent<FollowBody>().followOffset = offset;
        return vcam;
    }
};

// --- Which virtual camera is live -----------------------------------------------------------

struct VcamSetup {
    std::string name;
    int priority;
    // Two separate ways to be out of the running: the component switched off, or the object that
    // carries it.
    bool enabled = true;
    bool objectActive = true;
};

struct LiveCase {
    const char* name;
    std::vector<VcamSetup> cameras;  // created (and so enabled) in this order
    const char* expected;            // nullptr: none is live
};

// In the tie, C is enabled last but has 7 against 10, so being latest counts just among those with
// the highest priority: B wins over A. With -3 and -1 the answer is B, so a search that started
// from priority 0 would wrongly find none.
const LiveCase kLiveCases[] = {
    {"HighestPriorityWins", {{"A", 10}, {"B", 20}, {"C", 5}}, "B"},
    {"NegativePrioritiesStillCount", {{"A", -3}, {"B", -1}}, "B"},
    {"TieGoesToTheLatestEnabled", {{"A", 10}, {"B", 10}, {"C", 7}}, "B"},
    {"DisabledOnesAreIgnored", {{"A", 10}, {"B", 20, false}}, "A"},
    {"OnesOnInactiveObjectsAreIgnored", {{"A", 10}, {"B", 20, true, false}}, "A"},
    {"NoneEnabledMeansNoneLive", {{"A", 10, false}, {"B", 10, true, false}}, nullptr},
};

class LiveTest : public VcamTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LiveTest, LiveIsTheHighestPriorityThenTheLatestEnabled) {
    const LiveCase& c = GetParam();
    for (const VcamSetup& setup : c.cameras) {
        VirtualCamera& vcam = MakeVcam(setup.name, setup.priority);
        // Each camera starts enabled and is switched off afterwards, so the cases also check that
        // one which has already been in the running is dropped again.
        vcam.SetEnabled(setup.enabled);
        vcam.gameObject().SetActive(setup.objectActive);
    }
    VirtualCamera* live = VirtualCamera::Live();
    if (!c.expected) {
        EXPECT_EQ(live, nullptr);
        // Leaves before the name is read, since there is no camera to read it from.
        return;
    }
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->name(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveTest, ::testing::ValuesIn(kLiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VcamTest, EnablingAgainMakesACameraTheLatestAndDestroyingOneHandsOver) {
    VirtualCamera& a = MakeVcam("A", 10);
    VirtualCamera& b = MakeVcam("B", 10);
    ASSERT_EQ(VirtualCamera::Live(), &b);
    a.SetEnabled(false);
    // Off and on again moves A behind B in the order of enabling, and at an equal priority of 10
    // that makes it the live one.
    a.SetEnabled(true);
    EXPECT_EQ(VirtualCamera::Live(), &a);
    // Switching off the object takes its camera out just as disabling the component does, and B
    // takes over until the object is active again.
    a.gameObject().SetActive(false);
    EXPECT_EQ(VirtualCamera::Live(), &b);
    a.gameObject().SetActive(true);
    EXPECT_EQ(VirtualCamera::Live(), &a);
    // A raised priority wins over being enabled later.
    b.priority = 11;
    // No frame has run since the priority was written, so Live has to go by the current values and
    // not by an order sorted earlier.
    EXPECT_EQ(VirtualCamera::Live(), &b);
    engine::World::Get().Destroy(b.gameObject());
    EXPECT_EQ(VirtualCamera::Live(), &a);  // already out while its destruction is pending
    // The pending destruction is carried out in this step, so b must not be used from here on.
    Step();
    EXPECT_EQ(VirtualCamera::Live(), &a);
}

// --- Where the brain puts the camera --------------------------------------------------------

TEST_F(VcamTest, BrainPlacesTheCameraAtTheTargetPlusOffsetKeepingItsRotation) {
    engine::Camera& camera = MakeMainCamera();
    // A copy taken before the step, to compare with the rotation after the brain has acted.
    const glm::quat rotation = camera.transform().rotation();
    SceneObject& room = Create("Room");
    room.transform().SetPosition({10, 0, 0});
    room.transform().SetEulerAngles({0, 90, 0});
    SceneObject& target = Create("Target", &room);
    target.transform().SetLocalPosition({0, 1, 2});  // world (12, 1, 0): turned with the room
    VirtualCamera& vcam = MakeVcam("VCam", 10, &target.transform(), {0, 8, -6});
    vcam.lens.orthographicSize = 7.5f;
    vcam.lens.fieldOfView = 35;

    Step();
    ASSERT_TRUE(Near(target.transform().position(), {12, 1, 0}));
    // The offset is added along the world's axes: (12, 1, 0) + (0, 8, -6) = (12, 9, -6). Turned by
    // the room's 90 degrees, as the target's local position is, it would end up elsewhere.
    EXPECT_TRUE(Near(camera.transform().position(), {12, 9, -6}));
    // The dot product of two unit quaternions is 1 when they are equal, so one check covers all
    // four components.
    EXPECT_FLOAT_EQ(glm::dot(camera.transform().rotation(), rotation), 1.0f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 7.5f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 35);
    EXPECT_EQ(camera.GetComponent<CameraBrain>()->activeVirtualCamera(), &vcam);
    // The virtual camera's own object stands where the camera is.
    EXPECT_TRUE(Near(vcam.transform().position(), {12, 9, -6}));
}

TEST_F(VcamTest, LosingTheTargetLeavesTheCameraWhereItWas) {
    engine::Camera& camera = MakeMainCamera();
    SceneObject& target = Create("Target");
    target.transform().SetPosition({2, 0, 2});
    MakeVcam("VCam", 10, &target.transform(), {0, 4, -4});
    Step();
    ASSERT_TRUE(Near(camera.transform().position(), {2, 4, -2}));
    // Destroyed at once and not at the end of a frame, so the next step already finds Follow
    // without its target. The virtual camera still stands at (2, 4, -2) from the step before, and
    // two more steps would show a camera that drifts or jumps back.
    engine::World::Get().DestroyImmediate(target);
    Step(2);
    EXPECT_TRUE(Near(camera.transform().position(), {2, 4, -2}));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(VcamTest, ZeroOffsetBacksOffAlongTheCamerasForwardByTheDistance) {
    engine::Camera& camera = MakeMainCamera();
    SceneObject& target = Create("Target");
    target.transform().SetPosition({3, 0, 4});
    // No offset is given, so it is zero and the distance decides the place.
    VirtualCamera& vcam = MakeVcam("VCam", 10, &target.transform());
    vcam.GetBody()->cameraDistance = 15;

    Step();
    const vec3 forward = camera.transform().forward();
    // At 40 degrees down, forward is about (0, -0.64, 0.77), so 15 back from (3, 0, 4) is about
    // (3, 9.6, -7.5). The direction is the main camera's: the virtual camera was never turned, and
    // backing off along its level forward would leave y at 0 and fail the check below.
    EXPECT_TRUE(Near(camera.transform().position(), vec3(3, 0, 4) - forward * 15.0f));
    // 40 degrees down: above and behind the target.
    EXPECT_GT(camera.transform().position().y, 0);
    EXPECT_LT(camera.transform().position().z, 4);
}

TEST_F(VcamTest, BrainActsAfterEveryUpdateOfTheFrame) {
    engine::Camera& camera = MakeMainCamera();
    SceneObject& target = Create("Target");
    Mover& mover = target.AddComponent<Mover>();  // created after the brain: updates after it
    mover.to = {5, 0, 5};
    MakeVcam("VCam", 10, &target.transform(), {0, 10, -10});

    // A brain that ran before the mover would still see the target at the origin and put the
    // camera at (0, 10, -10).
    Step();
    EXPECT_TRUE(Near(camera.transform().position(), {5, 10, -5}));
    // The second move catches a brain that is one frame late, which would still be at (5, 10, -5).
    mover.to = {-5, 0, 0};
    Step();
    EXPECT_TRUE(Near(camera.transform().position(), {-5, 10, -10}));
}

TEST_F(VcamTest, TheCameraFollowsWhicheverVirtualCameraIsLive) {
    engine::Camera& camera = MakeMainCamera();
    SceneObject& left = Create("Left");
    left.transform().SetPosition({-10, 0, 0});
    SceneObject& right = Create("Right");
    right.transform().SetPosition({10, 0, 0});
    VirtualCamera& first = MakeVcam("First", 10, &left.transform(), {0, 5, 0});
    first.lens.orthographicSize = 4;
    VirtualCamera& second = MakeVcam("Second", 5, &right.transform(), {0, 6, 0});
    second.lens.orthographicSize = 9;

    Step();
    EXPECT_TRUE(Near(camera.transform().position(), {-10, 5, 0}));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 4);
    // Raising the priority is enough to switch, without enabling anything again. The next step
    // takes both the place and the lens of the second camera in full, with no blend from the
    // first.
    second.priority = 20;
    Step();
    EXPECT_TRUE(Near(camera.transform().position(), {10, 6, 0}));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 9);
    EXPECT_EQ(camera.GetComponent<CameraBrain>()->activeVirtualCamera(), &second);
}

TEST_F(VcamTest, WithoutTargetOrBodyTheCameraStandsOnTheVirtualCamera) {
    engine::Camera& camera = MakeMainCamera();
    SceneObject& target = Create("Target");
    target.transform().SetPosition({1, 1, 1});

    // The offset has no effect without a target: added to the camera's own place it would give (4,
    // 10, 6).
    VirtualCamera& noTarget = MakeVcam("NoTarget", 10, nullptr, {0, 5, 0});
    noTarget.transform().SetPosition({4, 5, 6});
    Step();
    EXPECT_TRUE(Near(camera.transform().position(), {4, 5, 6}));

    // Built by hand because MakeVcam adds a FollowBody. Its priority of 20 beats the first camera,
    // which is still enabled at 10, and its target at (1, 1, 1) has no effect without a body.
    SceneObject& bare = Create("Bare");
    bare.transform().SetPosition({-4, 3, 2});
    VirtualCamera& noBody = bare.AddComponent<VirtualCamera>();
    noBody.priority = 20;
    noBody.Follow = &target.transform();
    EXPECT_EQ(noBody.GetBody(), nullptr);
    Step();
    EXPECT_TRUE(Near(camera.transform().position(), {-4, 3, 2}));
}

TEST_F(VcamTest, WithNoLiveVirtualCameraTheCameraIsLeftAlone) {
    engine::Camera& camera = MakeMainCamera();
    // Differs from the 5 that a virtual camera's lens starts with, so a lens applied from the
    // disabled camera would show.
    camera.orthographicSize = 3;
    VirtualCamera& vcam = MakeVcam("VCam", 10);
    vcam.SetEnabled(false);
    Step(2);
    EXPECT_TRUE(Near(camera.transform().position(), {0, 20, -20}));
    EXPECT_FLOAT_EQ(camera.orthographicSize, 3);
    EXPECT_EQ(camera.GetComponent<CameraBrain>()->activeVirtualCamera(), nullptr);
    EXPECT_EQ(Errors(), 0u);
}

// --- Authored data --------------------------------------------------------------------------

TEST_F(VcamTest, EveryAuthoredFieldIsReadAndKeptByACopy) {
    // Follow names an object by its id and then a path below it. The child Point comes later in
    // the text than the component that refers to it, so the reference can be resolved only once
    // the children are known. The lens and distance values differ from the defaults checked at the
    // end, so a field that was skipped would show.
    const engine::JsonDocument document = engine::JsonDocument::Parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
        {"name": "VCam", "id": "vcam",
         "components": [
           {"type": "VirtualCamera", "Follow": "#vcam/Point", "priority": 42,
            "lens": {"orthographicSize": 6.5, "fieldOfView": 33}},
           {"type": "FollowBody", "followOffset": [1, 2, 3], "cameraDistance": 12.5}],
         "children": [{"name": "Point", "position": [0, 0, 7]}]}
    ]})",
                                                                      "vcam.json");
    ASSERT_TRUE(document.ok()) << document.error();
    engine::World& world = engine::World::Get();
    engine::Scene& scene = world.CreateScene("Vcam");
    world.BeginBatch();
    const std::vector<SceneObject*> roots = engine::SceneLoader::Build(document, scene);
    // EndBatch takes the roots that Build returned, so it has to come after the build; the objects
    // are checked once the batch is closed.
    world.EndBatch(roots);
    ASSERT_EQ(Errors(), 0u);
    // Has to stop the test on failure, as both roots are indexed below.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_NE(roots[0]->GetComponent<CameraBrain>(), nullptr);

    // A failed ASSERT in here leaves just the lambda, so the null checks guard the lines after
    // them but the test itself goes on.
    const auto check = [](const SceneObject& object) {
        const VirtualCamera* vcam = object.GetComponent<VirtualCamera>();
        ASSERT_NE(vcam, nullptr);
        // Point is looked up below the object being checked, so a copy whose Follow still led to
        // the original's child would fail.
        EXPECT_EQ(vcam->Follow.get(), object.transform().Find("Point"));
        EXPECT_EQ(vcam->priority, 42);
        EXPECT_FLOAT_EQ(vcam->lens.orthographicSize, 6.5f);
        EXPECT_FLOAT_EQ(vcam->lens.fieldOfView, 33);
        const FollowBody* body = vcam->GetBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->followOffset, vec3(1, 2, 3));
        EXPECT_FLOAT_EQ(body->cameraDistance, 12.5f);
    };
    check(*roots[1]);
    SceneObject& copy = engine::Instantiate(*roots[1]);
    check(copy);  // the copy follows its own child

    // The defaults, for a virtual camera authored with nothing set.
    VirtualCamera& plain = Create("Plain").AddComponent<VirtualCamera>();
    FollowBody& plainBody = plain.gameObject().AddComponent<FollowBody>();
    EXPECT_FLOAT_EQ(plain.lens.orthographicSize, 5);
    EXPECT_FLOAT_EQ(plain.lens.fieldOfView, 60);
    EXPECT_FLOAT_EQ(plainBody.cameraDistance, 10);
}

}  // namespace
