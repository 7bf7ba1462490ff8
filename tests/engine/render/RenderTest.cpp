// Render model and camera: the camera's screen, viewport and world maths against values worked
// out by hand (axes x right, y up, z forward; Euler x = 45 tips the forward axis down), which
// camera is the main one, material instances per renderer, animator states, and every type
// read from a scene file and copied with its fields.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/MethodRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scenes/SceneManager.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::Animator;
using engine::Camera;
using engine::Material;
using engine::MeshRenderer;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Default allowance per axis, in world units. Checks in pixels pass a larger one, because a small
// world error covers more pixels.
constexpr float kTolerance = 1e-4f;
constexpr float kHalf = 0.70710678f;  // sin 45 = cos 45

::testing::AssertionResult Near(vec3 actual, vec3 expected, float tolerance = kTolerance) {
    // Each axis is compared separately. A NaN makes its comparison false, so it counts as a
    // mismatch rather than slipping through.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), vec3(tolerance))))
        return ::testing::AssertionSuccess();
    // The failure text carries both points, so EXPECT_TRUE(Near(...)) reports the values and not
    // merely false.
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

float DegreesBetween(vec3 a, vec3 b) {
    // Rounding can carry the dot product outside -1 to 1, where acos gives NaN, hence the clamp.
    // Both vectors need a length above zero.
    return glm::degrees(
        std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// With no parent the object becomes a root. The world creates it, and callers get a reference they
// do not delete.
SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    return engine::World::Get().CreateObject(name, parent ? &parent->transform() : nullptr);
}

// The camera keeps its default lens values apart from the projection kind, and its object is left
// untagged, so these cameras do not rely on Camera::main().
Camera& MakeCamera(const std::string& name, vec3 position, vec3 euler, bool orthographic) {
    SceneObject& object = Make(name);
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(euler);
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographic = orthographic;
    return camera;
}

class RenderTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Types are registered before a test looks up a type or method by name or loads a scene
        // that uses them.
        engine::RegisterRender();
        // Resource paths such as Materials/Wood are looked up below this folder. The macro must
        // expand to a string literal, as it is joined to the suffix at compile time.
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/render");
    }
};

// --- Camera maths -------------------------------------------------------------------------

// The room camera: at (0, 10, -10), tipped 45 degrees down, orthographic size 5. Its forward is
// (0, -s, s), its up (0, s, s) and its right (1, 0, 0), with s = sin 45.
struct OrthoPoint {
    const char* name;
    int width, height;
    // Pixels counted from the bottom left corner, with z as the depth along the camera's forward
    // axis, measured from the camera and not from the near plane.
    vec3 screen;
    // Worked out as position + right * x + up * y + forward * depth. For LandscapeBottomRight x is
    // 20/3, y is -5 and depth is 4, so the height is 10 - 5s - 4s = 10 - 9s and z is -10 - 5s + 4s
    // = -10 - s.
    vec3 world;
};

// The rows assume an orthographic size of 5, which the test does not set: changing the default of
// a new camera would invalidate the expected points.
const OrthoPoint kOrthoPoints[] = {
    // The centre lies on the forward axis, 10 units out.
    {"PortraitCentre", 1080, 1920, {540, 960, 10}, {0, 10 - 10 * kHalf, -10 + 10 * kHalf}},
    // Corners: 5 * 1080 / 1920 = 2.8125 to the side, 5 up or down.
    {"PortraitBottomLeft", 1080, 1920, {0, 0, 10}, {-2.8125f, 10 - 15 * kHalf, -10 + 5 * kHalf}},
    {"PortraitTopRight", 1080, 1920, {1080, 1920, 10}, {2.8125f, 10 - 5 * kHalf, -10 + 15 * kHalf}},
    {"PortraitTopLeftAtDepthZero",
     1080,
     1920,
     {0, 1920, 0},
     {-2.8125f, 10 + 5 * kHalf, -10 + 5 * kHalf}},
    // Landscape: 5 * 800 / 600 to the side.
    {"LandscapeBottomRight", 800, 600, {800, 0, 4}, {20.0f / 3, 10 - 9 * kHalf, -10 - kHalf}},
};

class OrthoPointTest : public RenderTest, public ::testing::WithParamInterface<OrthoPoint> {};

TEST_P(OrthoPointTest, ScreenPointMapsOntoTheViewRectangleAndBack) {
    const OrthoPoint& c = GetParam();
    // The size is set first because the camera takes its aspect from the screen: a portrait row
    // gives 0.5625, a landscape one 1.3333.
    engine::Screen::SetSize(c.width, c.height);
    Camera& camera = MakeCamera("Camera", {0, 10, -10}, {45, 0, 0}, true);
    // Stops here if the tilt has the wrong sign, since each expected point below is built on this
    // forward axis.
    ASSERT_TRUE(Near(camera.transform().forward(), {0, -kHalf, kHalf}));
    EXPECT_FLOAT_EQ(Camera::aspect(), static_cast<float>(c.width) / c.height);

    EXPECT_TRUE(Near(camera.ScreenToWorldPoint(c.screen), c.world));
    // Only x and y are scaled to the range 0 to 1; z stays a depth in world units.
    const vec3 viewport{c.screen.x / c.width, c.screen.y / c.height, c.screen.z};
    EXPECT_TRUE(Near(camera.ViewportToWorldPoint(viewport), c.world));
    // The portrait view is 10 units high over 1920 pixels, so one unit is 192 pixels and a world
    // error of 1e-5 already shows as about 0.002 pixels.
    EXPECT_TRUE(Near(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f));
    EXPECT_TRUE(Near(camera.WorldToViewportPoint(c.world), viewport));

    // The ray under the pixel starts on the near plane and runs along forward.
    const engine::Ray ray = camera.ScreenPointToRay(vec2(c.screen));
    // Slides the point along forward from its own depth to the near plane. At depth 10 that moves
    // it back by 10 minus the near distance; at depth 0 it moves forward.
    const vec3 onNear =
        c.world + camera.transform().forward() * (camera.nearClipPlane - c.screen.z);
    EXPECT_TRUE(Near(ray.origin, onNear));
    // An orthographic camera has parallel rays, so the direction is the same for each row and the
    // pixel affects only the origin.
    EXPECT_TRUE(Near(ray.direction, {0, -kHalf, kHalf}));
}

INSTANTIATE_TEST_SUITE_P(Points, OrthoPointTest, ::testing::ValuesIn(kOrthoPoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, PerspectiveRaysLeaveTheCameraAndSpanTheFieldOfView) {
    engine::Screen::SetSize(1000, 500);  // aspect 2
    Camera& camera = MakeCamera("Camera", {0, 0, 0}, {0, 0, 0}, false);
    // The field of view is the vertical angle. The horizontal one follows from the aspect, as the
    // 98.2 degrees below show.
    camera.fieldOfView = 60;

    // Coordinates equal to the width or height mean the outer edge of the view, so these four rays
    // span the full angles.
    const engine::Ray top = camera.ScreenPointToRay({500, 500});
    const engine::Ray bottom = camera.ScreenPointToRay({500, 0});
    const engine::Ray left = camera.ScreenPointToRay({0, 250});
    const engine::Ray right = camera.ScreenPointToRay({1000, 250});
    EXPECT_NEAR(DegreesBetween(top.direction, bottom.direction), 60, 1e-3);
    // Across: 2 atan(tan 30 * 2) = 98.2132 degrees.
    EXPECT_NEAR(DegreesBetween(left.direction, right.direction), 98.2132, 1e-3);
    // In perspective the ray starts at the camera itself, unlike the orthographic ray, which
    // starts on the near plane.
    EXPECT_TRUE(Near(top.origin, vec3(0)));
    EXPECT_TRUE(Near(camera.ScreenPointToRay({500, 250}).direction, {0, 0, 1}));
    // The top right corner: (2 tan 30, tan 30, 1), normalised.
    const engine::Ray corner = camera.ScreenPointToRay({1000, 500});
    EXPECT_TRUE(Near(corner.direction, {0.7071068f, 0.3535534f, 0.6123724f}));
    EXPECT_NEAR(glm::length(corner.direction), 1, 1e-6);
    // The z of 3 is depth along forward, not distance along the ray: x is 3 * 2 tan 30 = 3.4641
    // and y is 3 * tan 30 = 1.7321.
    EXPECT_TRUE(Near(camera.ScreenToWorldPoint({1000, 500, 3}), {3.4641016f, 1.7320508f, 3}));
    EXPECT_TRUE(
        Near(camera.WorldToScreenPoint({3.4641016f, 1.7320508f, 3}), {1000, 500, 3}, 1e-2f));

    // Turned to look along +x, its right is -z.
    camera.transform().SetPosition({5, 1, 0});
    camera.transform().SetEulerAngles({0, 90, 0});
    // The centre pixel at depth 2 lies straight ahead, so x goes from 5 to 7 while height and z
    // stay put.
    EXPECT_TRUE(Near(camera.ScreenToWorldPoint({500, 250, 2}), {7, 1, 0}));
    const engine::Ray turned = camera.ScreenPointToRay({1000, 250});
    EXPECT_TRUE(Near(turned.origin, {5, 1, 0}));
    // (2 tan 30, 0, 1) normalised is (0.7559, 0, 0.6547) in the camera's frame.
    EXPECT_TRUE(Near(turned.direction, {0.6546537f, 0, -0.7559289f}));
}

// A camera at an awkward pose, both projections: screen and world points convert both ways,
// and the matrices the front end draws with put every point where WorldToScreenPoint does.
class CameraRoundTripTest : public RenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraRoundTripTest, ScreenAndWorldInvertEachOtherAndAgreeWithTheMatrices) {
    engine::Screen::SetSize(720, 1280);
    // All three angles are non-zero and the position is off the origin, so a swapped axis or a
    // wrong rotation order cannot cancel out.
    Camera& camera = MakeCamera("Camera", {1, 2, 3}, {30, -40, 10}, GetParam());
    camera.fieldOfView = 50;
    camera.orthographicSize = 4;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 80;
    // Both matrices are taken after the lens and pose are final. They are copies and would not
    // follow a later change to the camera.
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 projection = camera.ProjectionMatrix();

    // The depths stay within the near and far planes, 0.5 to 80, as the NDC range check requires.
    // The third point lies exactly on the near plane.
    const vec3 screens[] = {
        {0, 0, 1}, {720, 1280, 5}, {360, 640, 0.5f}, {100, 1200, 70}, {650, 30, 12}};
    for (const vec3& screen : screens) {
        const vec3 world = camera.ScreenToWorldPoint(screen);
        EXPECT_TRUE(Near(camera.WorldToScreenPoint(world), screen, 2e-2f))
            << screen.x << ", " << screen.y;

        // The same point through the matrices: depth along +z in view space, then NDC.
        const vec4 inView = view * vec4(world, 1);
        // View space looks along +z here, so a point's z equals its screen depth without a change
        // of sign.
        EXPECT_NEAR(inView.z, screen.z, 1e-3);
        const vec4 clip = projection * inView;
        // The division by w produces the perspective shrinking. For the orthographic camera w is 1
        // and nothing changes.
        const vec3 ndc = vec3(clip) / clip.w;
        // Maps NDC from -1..1 to 0..1 and then to pixels: 0 becomes 360 of 720. The y below is not
        // flipped, as pixel rows count upwards.
        EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 720, screen.x, 2e-2f);
        EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 1280, screen.y, 2e-2f);
        EXPECT_GE(ndc.z, -1.0f - 1e-4f);
        EXPECT_LE(ndc.z, 1.0f + 1e-4f);

        // The ray under the pixel passes through the point.
        const engine::Ray ray = camera.ScreenPointToRay(vec2(screen));
        const vec3 toPoint = world - ray.origin;
        // A zero cross product means the point lies on the ray's line; the dot product then rules
        // out a point behind the origin.
        EXPECT_TRUE(Near(glm::cross(ray.direction, toPoint), vec3(0), 1e-3f));
        // The small negative allowance is for the orthographic point on the near plane, which
        // coincides with the ray's origin and leaves a distance of about zero.
        EXPECT_GT(glm::dot(ray.direction, toPoint), -1e-3f);
    }

    // The near plane lands at NDC depth -1, the far plane at +1.
    const vec3 forward = camera.transform().forward();
    const vec3 position = camera.transform().position();
    // Tied to the clip planes set above: 0.5 must give -1 and 80 must give +1.
    for (auto [depth, expected] : {std::pair{0.5f, -1.0f}, std::pair{80.0f, 1.0f}}) {
        const vec4 clip = projection * view * vec4(position + forward * depth, 1);
        EXPECT_NEAR(clip.z / clip.w, expected, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraRoundTripTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "Orthographic" : "Perspective";
});

// --- The main camera ---------------------------------------------------------------------

struct MainCase {
    const char* name;
    // Builds the cameras and returns the one main() must find (or none).
    std::function<Camera*()> build;
};

// Sets the tag before the camera is added. The TaggedAfterEnable row covers the opposite order.
Camera& Tagged(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& object = Make(name, parent);
    object.tag = "MainCamera";
    return object.AddComponent<Camera>();
}

const MainCase kMainCases[] = {
    {"NoCamera", [] { return nullptr; }},
    {"UntaggedIsNotMain",
     []() -> Camera* {
         Make("Camera").AddComponent<Camera>();
         return nullptr;
     }},
    {"Tagged", [] { return &Tagged("Camera"); }},
    {"InactiveObjectPassedOver",
     [] {
         // The camera to be skipped is made first, so it would win on scene order if its inactive
         // object were ignored. The next rows use the same arrangement.
         Tagged("Off").gameObject().SetActive(false);
         return &Tagged("On");
     }},
    {"InactiveParentPassedOver",
     [] {
         SceneObject& parent = Make("Rig");
         Tagged("Off", &parent);
         // The child object itself is not switched off; its camera is out because of the parent
         // alone.
         parent.SetActive(false);
         return &Tagged("On");
     }},
    {"DisabledCameraPassedOver",
     [] {
         // Here the object stays active and just the component is disabled, so both conditions are
         // tested separately.
         Tagged("Off").SetEnabled(false);
         return &Tagged("On");
     }},
    {"EnabledAgain",
     [] {
         Camera& camera = Tagged("Camera");
         camera.SetEnabled(false);
         camera.SetEnabled(true);
         return &camera;
     }},
    {"TaggedAfterEnable",
     [] {
         Camera& camera = Make("Camera").AddComponent<Camera>();
         // The tag changes after the camera is already enabled, so a lookup that recorded tags
         // when the camera was enabled would miss it. TagRemoved tests the reverse.
         camera.gameObject().tag = "MainCamera";
         return &camera;
     }},
    {"TagRemoved",
     []() -> Camera* {
         Tagged("Camera").gameObject().tag = "Untagged";
         return nullptr;
     }},
    {"HierarchyOrderNotCreationOrder",
     [] {
         Tagged("First");
         Camera& second = Tagged("Second");
         // The later camera becomes the first root, so creation order and hierarchy order now
         // disagree.
         second.transform().SetAsFirstSibling();
         return &second;
     }},
    {"ObjectBeforeItsChildren",
     [] {
         SceneObject& rig = Make("Rig");
         rig.tag = "MainCamera";
         Tagged("Child", &rig);
         return &rig.AddComponent<Camera>();  // made last, still first in scene order
     }},
    {"LoadedScenesBeforePersistent",
     [] {
         Camera& kept = Tagged("Kept");
         // Kept was created first but now belongs with the persistent objects, which are searched
         // after the loaded scenes.
         engine::World::Get().DontDestroyOnLoad(kept.gameObject());
         return &Tagged("Local");
     }},
    {"DestroyedCameraGone",
     [] {
         Camera& first = Tagged("First");
         Camera& second = Tagged("Second");
         // Removal takes effect at once, so first is a dangling reference from here on and must
         // not be used.
         engine::Component::DestroyImmediate(first);
         return &second;
     }},
    {"DestroyedObjectGone",
     []() -> Camera* {
         engine::Component::DestroyImmediate(Tagged("Only").gameObject());
         return nullptr;
     }},
};

class MainCameraTest : public RenderTest, public ::testing::WithParamInterface<MainCase> {};

TEST_P(MainCameraTest, FindsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    // Built inside the test, before any frame: the first comparison shows that a camera can be
    // found in the frame it was made.
    Camera* expected = GetParam().build();
    EXPECT_EQ(Camera::main(), expected);
    Step();  // the same after a frame
    EXPECT_EQ(Camera::main(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, MainCameraTest, ::testing::ValuesIn(kMainCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Materials ---------------------------------------------------------------------------

TEST_F(RenderTest, TintingOneRendererLeavesTheSharedAssetAndOtherRenderersAlone) {
    Material* wood = engine::Resources::Load<Material>("Materials/Wood");
    ASSERT_NE(wood, nullptr);
    // A copy of the colour, since wood points at the shared asset whose value is compared again
    // after the tint.
    const vec4 woodColor = wood->color;
    MeshRenderer& first = Make("First").AddComponent<MeshRenderer>();
    MeshRenderer& second = Make("Second").AddComponent<MeshRenderer>();
    // The null entry stands for an empty slot, and the second renderer shares wood, so a leaking
    // tint would show there.
    first.sharedMaterials = {wood, nullptr};
    second.sharedMaterials = {wood};

    EXPECT_FALSE(first.hasInstances());
    // Until a caller asks for its own materials, a renderer draws the shared ones directly.
    EXPECT_EQ(first.drawnMaterials(), first.sharedMaterials);

    // This call creates the instances: one per filled slot, with the list keeping its length and
    // order.
    const std::vector<Material*> own = first.materials();
    ASSERT_EQ(own.size(), 2u);
    ASSERT_NE(own[0], nullptr);
    EXPECT_EQ(own[1], nullptr);  // an empty slot stays empty
    EXPECT_NE(own[0], wood);
    EXPECT_EQ(own[0]->name, "Wood");
    EXPECT_EQ(own[0]->resourcePath, "Materials/Wood");
    own[0]->color = vec4(1, 0, 0, 1);

    EXPECT_TRUE(first.hasInstances());
    // Asking again must not clone again, or the red tint just set would be lost and pointers held
    // by callers would go stale.
    EXPECT_EQ(first.materials(), own);  // made once: the same instances again
    EXPECT_EQ(first.material(), own[0]);
    EXPECT_EQ(first.drawnMaterials(), own);
    EXPECT_EQ(first.sharedMaterials[0], wood);
    EXPECT_EQ(wood->color, woodColor);
    // Loading by path again checks that the resource system also still gives out the untinted
    // material.
    EXPECT_EQ(engine::Resources::Load<Material>("Materials/Wood")->color, woodColor);

    EXPECT_FALSE(second.hasInstances());
    EXPECT_EQ(second.drawnMaterials()[0], wood);
    // The second renderer gets its instance now. It is copied from the shared asset, so it has the
    // wood colour and not the red of the first.
    Material* secondOwn = second.material();
    EXPECT_NE(secondOwn, own[0]);
    EXPECT_EQ(secondOwn->color, woodColor);
    EXPECT_EQ(own[0]->color, vec4(1, 0, 0, 1));
}

// --- Animator ----------------------------------------------------------------------------

TEST_F(RenderTest, AnimatorStartsItsDefaultStateAndPlaysOnlyKnownStatesWithoutRestarting) {
    Animator& animator = Make("Chef").AddComponent<Animator>();
    // The states are filled in before the first frame, because that is when the default one is
    // looked up and started.
    animator.states = {{"Idle"}, {"Walk"}, {"Cheer"}};
    animator.defaultState = "Walk";
    EXPECT_EQ(animator.currentState(), "");
    EXPECT_EQ(animator.playCount(), 0);

    Step();
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_EQ(animator.playCount(), 1);
    // Time is measured as a difference from here, so the test does not depend on how much the
    // starting frame itself added.
    const float started = animator.stateTime();
    Step(3);
    EXPECT_NEAR(animator.stateTime() - started, 3 * engine::Time::headlessStep, 1e-5);
    engine::Time::SetTimeScale(0.5f);
    const float before = animator.stateTime();
    Step(2);
    // Two frames at half scale add up to one full headless step.
    EXPECT_NEAR(animator.stateTime() - before, engine::Time::headlessStep, 1e-5);  // scaled time
    engine::Time::SetTimeScale(1);

    // The playing state again: no restart.
    const float playing = animator.stateTime();
    animator.Play("Walk");
    EXPECT_EQ(animator.playCount(), 1);
    // Exact equality is right here: no frame runs between the reading and the call, so any
    // difference would mean a restart.
    EXPECT_EQ(animator.stateTime(), playing);

    animator.Play("Cheer");
    EXPECT_EQ(animator.currentState(), "Cheer");
    EXPECT_EQ(animator.playCount(), 2);
    // A switch to another state resets the clock within the call, before the next frame.
    EXPECT_EQ(animator.stateTime(), 0);

    // Unknown: a warning naming it, nothing else.
    Step();
    const float cheering = animator.stateTime();
    animator.Play("Dance");
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("Dance", engine::LogLevel::Warning));
    EXPECT_EQ(animator.currentState(), "Cheer");
    EXPECT_EQ(animator.playCount(), 2);
    EXPECT_EQ(animator.stateTime(), cheering);

    // A hook can play a state by name.
    const auto* play = engine::MethodRegistry::Find(animator, "Play", engine::ArgumentKind::String);
    ASSERT_NE(play, nullptr);
    // The argument is built as a std::string to match the kind asked for in the lookup. The call
    // switches state like a direct Play and raises the count to 3.
    play->call(animator, std::string("Idle"));
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(animator.playCount(), 3);
}

struct StartCase {
    const char* name;
    std::string defaultState;
    std::string playedBeforeStart;  // empty: nothing asked for
    // Empty means that no state plays at all, in which case the play count must stay 0.
    std::string expected;
    std::size_t warnings;
};

// A missing default falls back to the first state, but an unknown one does not: it warns and
// leaves the animator without a state.
const StartCase kStartCases[] = {
    {"DefaultState", "Walk", "", "Walk", 0},
    {"NoDefaultPlaysTheFirst", "", "", "Idle", 0},
    {"UnknownDefaultWarns", "Fly", "", "", 1},
    {"StateAskedBeforeStartStays", "Walk", "Cheer", "Cheer", 0},
};

class AnimatorStartTest : public RenderTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AnimatorStartTest, StartPlaysTheDefaultUnlessAStateIsPlaying) {
    const StartCase& c = GetParam();
    Animator& animator = Make("Chef").AddComponent<Animator>();
    animator.states = {{"Idle"}, {"Walk"}, {"Cheer"}};
    animator.defaultState = c.defaultState;
    // Runs before the first frame, so the state is already playing when the animator would start
    // its default.
    if (!c.playedBeforeStart.empty()) animator.Play(c.playedBeforeStart);
    Step();
    EXPECT_EQ(animator.currentState(), c.expected);
    // A count of 1 also shows that the default was not started and then replaced: with Cheer asked
    // for early, that would give 2.
    EXPECT_EQ(animator.playCount(), c.expected.empty() ? 0 : 1);
    EXPECT_EQ(Warnings(), c.warnings);
    if (c.warnings) {
        // The warning has to include the unknown name, Fly in this table, so that an author can
        // find it.
        EXPECT_TRUE(engine::Log::CapturedContains(c.defaultState, engine::LogLevel::Warning));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorStartTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Data ----------------------------------------------------------------------------------

SceneObject& Root(const std::string& name) {
    // Looks at the roots of the active scene only, and the first match wins. A missing name
    // throws, because a reference cannot express "not found".
    for (engine::Transform* root : engine::SceneManager::GetActiveScene()->roots())
        if (root->gameObject().name == name) return root->gameObject();
    throw std::runtime_error("no root " + name);
}

// Gathers the keys in a set, so comparisons ignore the order in which fields were registered or
// written.
std::set<std::string> FieldNames(const engine::Json& fields) {
    std::set<std::string> names;
    for (const auto& [key, value] : fields.items())
        names.insert(key);
    return names;
}

// The registered fields of a component, as they would be saved.
engine::Json Saved(const engine::Component& component) {
    // Applied to a reference, typeid gives the object's actual class, so a component passed as its
    // base type still finds its own registration. An unregistered type yields a null JSON value.
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(component)));
    if (!info) return nullptr;
    return engine::TypeRegistry::WriteFields(
        *info, info->fromComponent(const_cast<engine::Component&>(component)));
}

TEST_F(RenderTest, RenderTypesLoadFromASceneFileAndCopyWithTheirFields) {
    // The scene is ready when this returns, and the fields are checked before a frame can change
    // them.
    engine::SceneManager::LoadNow("Room", engine::LoadSceneMode::Single);
    // The message is evaluated only if the check fails, so reading the first captured entry does
    // not touch an empty log on success.
    ASSERT_EQ(Errors(), 0u) << engine::Log::Captured()[0].text;
    Material* wood = engine::Resources::Load<Material>("Materials/Wood");
    Material* glass = engine::Resources::Load<Material>("Materials/Glass");
    ASSERT_TRUE(wood && glass);
    // The bytes are divided by 255, the scale a hex colour is read with: 0x8b becomes 139 / 255,
    // about 0.545.
    EXPECT_EQ(wood->color, vec4(0x8b, 0x5a, 0x2b, 0xff) / 255.0f);
    EXPECT_EQ(glass->name, "Glass");
    EXPECT_TRUE(glass->transparent);
    EXPECT_FALSE(wood->transparent);
    EXPECT_EQ(glass->color, vec4(0.5f, 0.75f, 1, 0.25f));

    SceneObject& cameraObject = Root("Main Camera");
    SceneObject& table = Root("Table");
    SceneObject& chef = Root("Chef");
    Camera& camera = *cameraObject.GetComponent<Camera>();
    EXPECT_FALSE(camera.orthographic);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 7.5f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 40);
    EXPECT_FLOAT_EQ(camera.nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(camera.farClipPlane, 200);
    EXPECT_EQ(camera.backgroundColor, vec4(0x10, 0x20, 0x30, 0x40) / 255.0f);
    EXPECT_EQ(Camera::main(), &camera);

    MeshRenderer& tableRenderer = *table.GetComponent<MeshRenderer>();
    EXPECT_EQ(tableRenderer.mesh, engine::PrimitiveMesh::Cylinder);
    EXPECT_EQ(tableRenderer.sharedMaterials, (std::vector<Material*>{wood, glass}));
    EXPECT_EQ(table.GetComponent<engine::SkinnedMeshRenderer>(), nullptr);  // a plain mesh renderer

    auto& skinned = *chef.GetComponent<engine::SkinnedMeshRenderer>();
    EXPECT_EQ(skinned.mesh, engine::PrimitiveMesh::Capsule);
    EXPECT_EQ(skinned.sharedMaterials, (std::vector<Material*>{wood, nullptr}));
    Animator& animator = *chef.GetComponent<Animator>();
    std::vector<std::string> stateNames;
    for (const Animator::State& state : animator.states)
        stateNames.push_back(state.name);
    EXPECT_EQ(stateNames, (std::vector<std::string>{"Idle", "Walk", "Cheer"}));
    EXPECT_EQ(animator.defaultState, "Walk");

    auto& sprite = *chef.GetComponentInChildren<engine::SpriteRenderer>();
    // A disabled renderer on an active object is still found by the search; being disabled affects
    // the component alone.
    EXPECT_FALSE(sprite.enabled());
    EXPECT_EQ(sprite.sprite, "Emoji/burger");
    EXPECT_EQ(sprite.color, vec4(1, 0x80 / 255.0f, 0, 1));
    EXPECT_FLOAT_EQ(sprite.size, 0.5f);
    EXPECT_EQ(sprite.sortingOrder, 3);

    // Every authored field is registered, and saves as it was written.
    const struct {
        const engine::Component* component;
        std::set<std::string> fields;
    } registered[] = {
        {&camera,
         {"orthographic", "orthographicSize", "fieldOfView", "nearClipPlane", "farClipPlane",
          "backgroundColor"}},
        {&tableRenderer, {"sharedMaterials", "mesh", "model"}},
        {&skinned, {"sharedMaterials", "mesh", "model"}},
        {&animator, {"states", "defaultState"}},
        {&sprite, {"sprite", "color", "size", "sortingOrder"}},
    };
    // The sets must match exactly, so registering a new field on one of these types also means
    // adding its name to the table above.
    for (const auto& entry : registered)
        EXPECT_EQ(FieldNames(Saved(*entry.component)), entry.fields) << entry.component->TypeName();
    // The mesh is saved by name and materials by their resource path, so a saved scene does not
    // depend on enum numbers or pointers.
    EXPECT_EQ(Saved(tableRenderer)["mesh"], "Cylinder");
    EXPECT_EQ(Saved(tableRenderer)["sharedMaterials"],
              engine::Json::parse(R"(["Materials/Wood", "Materials/Glass"])"));
    const engine::TypeInfo* materialInfo = engine::TypeRegistry::Find("Material");
    ASSERT_NE(materialInfo, nullptr);
    EXPECT_EQ(FieldNames(engine::TypeRegistry::WriteFields(*materialInfo, glass)),
              (std::set<std::string>{"name", "color", "transparent"}));

    // A tint on the original stays with it: the copy starts from the shared materials.
    tableRenderer.material()->color = vec4(0, 1, 0, 1);

    // Copies carry every field and the enabled flags.
    std::vector<SceneObject*> copies;
    for (SceneObject* original : {&cameraObject, &table, &chef}) {
        // emplace_back returns the new element, so copy refers to the object just instantiated.
        // The list keeps the order of the originals, which makes index 1 the table.
        SceneObject& copy = *copies.emplace_back(&engine::Instantiate(*original));
        // Passing true includes components on inactive objects. Both lists come from the same
        // search, so equal indices pair an original with its copy.
        const auto from = original->GetComponentsInChildren<engine::Component>(true);
        const auto to = copy.GetComponentsInChildren<engine::Component>(true);
        ASSERT_EQ(from.size(), to.size()) << original->name;
        for (std::size_t i = 0; i < from.size(); ++i) {
            // Bound to base references so that typeid compares the real classes and not the
            // declared one.
            const engine::Component& source = *from[i];
            const engine::Component& copied = *to[i];
            EXPECT_EQ(typeid(source), typeid(copied));
            EXPECT_EQ(from[i]->enabled(), to[i]->enabled()) << from[i]->TypeName();
            // Compares everything that would be saved, so a field added to the registry is covered
            // here without a change to the test.
            EXPECT_EQ(Saved(*from[i]), Saved(*to[i])) << from[i]->TypeName();
        }
    }
    EXPECT_EQ(Errors(), 0u);
    MeshRenderer* copiedTable = copies[1]->GetComponent<MeshRenderer>();
    ASSERT_NE(copiedTable, nullptr);
    EXPECT_FALSE(copiedTable->hasInstances());
    // The original table was tinted green before copying, so a copy made from its instances would
    // be green here instead of the wood colour.
    EXPECT_EQ(copiedTable->material()->color, wood->color);

    // The copied camera comes after the loaded one; the loaded Animator plays its default.
    Step();
    EXPECT_EQ(Camera::main(), &camera);
    EXPECT_EQ(animator.currentState(), "Walk");
}

}  // namespace
