// Ray casts and trigger volumes over small scenes. Trigger cases run frames of exactly one
// fixed step each, so that the frame number in a record is the step it came in.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/testkit/SceneTest.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Component;
using engine::LayerMask;
using engine::Physics;
using engine::PhysicsWorld;
using engine::Ray;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Time;
using engine::World;

namespace {

// All 32 bits set, so no layer is left out.
constexpr LayerMask kAll{0xFFFFFFFFu};
// An absolute tolerance, in world units; the cast from very far away needs a wider one.
constexpr float kTolerance = 1e-3f;

// The log of trigger calls, shared by the receivers below and cleared in SetUp. Its order is part
// of what the tests check.
std::vector<std::string> record;

// Runs an action of the test's in Update.
class Script : public Component {
  public:
    std::function<void()> update;
    void Update() override {
        // Calling an empty std::function throws, so a script without an action does nothing.
        if (update) update();
    }
};

// Writes every trigger call as "<volume object>.<Call>(<other object>)@<frame>".
class Recorder : public Component {
  public:
    // Optional actions, run after the call has been written down.
    std::function<void(Collider&)> onEnter, onStay, onExit;

    void OnTriggerEnter(Collider& other) override { Note("Enter", other, onEnter); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other, onStay); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other, onExit); }

  private:
    void Note(const char* call, Collider& other, const std::function<void(Collider&)>& action) {
        // Written before the action runs, because an action may destroy `other`, and because what
        // the action itself records must come after its call.
        record.push_back(name() + "." + call + "(" + other.name() + ")@" +
                         std::to_string(Time::frameCount()));
        if (action) action(other);
    }
};

// Something to read on a collider's object while it leaves.
class Label : public Component {
  public:
    std::string text;
};

// Without a size this is a unit cube, reaching 0.5 each way from its centre; many distances below
// rest on that.
BoxCollider& AddBox(SceneObject& object, glm::vec3 size = glm::vec3(1.0f)) {
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
}

class PhysicsTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Runs after the base SetUp and before a test makes its first collider.
        Physics::Install();
        record.clear();
    }

    // Frames of exactly one physics step each.
    static void Steps(int count) { Step(count, Time::fixedDeltaTime); }

    // Position is in world space even with a parent. A box made at z 5 has its near face at 4.5.
    static SceneObject& Box(const std::string& name, glm::vec3 position, int layer = 0,
                            SceneObject* parent = nullptr) {
        SceneObject& object = Create(name, parent);
        object.SetLayer(layer);
        object.transform().SetPosition(position);
        AddBox(object);
        return object;
    }
    // A trigger sphere with a recorder.
    static SceneObject& Volume(const std::string& name, glm::vec3 position, float radius = 1.0f) {
        SceneObject& object = Create(name);
        object.transform().SetPosition(position);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetIsTrigger(true);
        // Without a receiver on the object, the volume's calls would leave no trace in record.
        object.AddComponent<Recorder>();
        return object;
    }

    static RaycastHit Cast(glm::vec3 origin, glm::vec3 direction, LayerMask mask = kAll) {
        RaycastHit hit;
        // A distance of -1 stands for a miss, as in the shape table, since a hit lies at 0 or
        // more. The other fields of hit mean nothing then.
        if (!Physics::Raycast({origin, direction}, mask, hit)) hit.distance = -1;
        return hit;
    }
    static std::string HitName(glm::vec3 origin, glm::vec3 direction, LayerMask mask = kAll) {
        RaycastHit hit;
        if (!Physics::Raycast({origin, direction}, mask, hit)) return "none";
        // This is the name of the collider's own object, not that of the body it may belong to.
        return hit.collider->name();
    }
};

using Strings = std::vector<std::string>;

// ---- ray casts ----

TEST_F(PhysicsTest, RaycastReportsTheNearestHitAndRaycastAllSortsNearestFirst) {
    // Made far to near, so that creation order would give the wrong answer.
    Box("Far", {0, 0, 15});
    Box("Middle", {0, 0, 10});
    Box("Near", {0, 0, 5});
    // Spans x 2.5 to 3.5, so a ray along x 0 passes it by.
    Box("Aside", {3, 0, 7});

    RaycastHit hit;
    // An assertion that stops the test, because the lines after it dereference the collider.
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, kAll, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, kTolerance);
    EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0, 0, 4.5f)), 0, kTolerance);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 0, kTolerance);
    // There is no rigidbody here, so the hit reports the collider's own transform.
    EXPECT_EQ(hit.transform, &hit.collider->transform());

    std::vector<RaycastHit> hits = Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, kAll);
    // Must hold before the loop, which indexes three hits.
    ASSERT_EQ(hits.size(), 3u);
    const char* names[] = {"Near", "Middle", "Far"};
    const float distances[] = {4.5f, 9.5f, 14.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].collider->name(), names[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], kTolerance);
    }
    // The other way along the same line meets them in the opposite order; pointing away,
    // nothing; a direction that is not unit length is made so.
    EXPECT_EQ(HitName({0, 0, 30}, {0, 0, -1}), "Far");
    EXPECT_EQ(HitName({0, 0, -1}, {0, 0, -1}), "none");
    // A direction of length 7 still gives the distance in world units: 4.5, not 4.5 / 7.
    EXPECT_NEAR(Cast({0, 0, 0}, {0, 0, 7}).distance, 4.5f, kTolerance);
    // No distance limit, however far the origin.
    const RaycastHit far = Cast({0, 0, -200000}, {0, 0, 1});
    ASSERT_NE(far.collider, nullptr);
    EXPECT_EQ(far.collider->name(), "Near");
    // Near 200000 neighbouring floats are about 0.016 apart, so kTolerance would be too strict
    // here.
    EXPECT_NEAR(far.distance, 200004.5f, 0.1f);
}

struct ShapeCase {
    const char* name;
    std::function<void(SceneObject&)> build;  // adds the collider, places the object
    // The direction need not be of unit length; the test normalizes it before working out the hit
    // point.
    glm::vec3 origin, direction;
    float distance;  // -1: no hit
    // Not looked at when the case expects a miss.
    glm::vec3 normal;
};

class RayShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RayShapeTest, HitsTheShapeWhereItIsInTheWorld) {
    GetParam().build(Create("Target"));
    // Cast straight after building, with no physics step between, so a new collider has to be
    // found at once.
    const RaycastHit hit = Cast(GetParam().origin, GetParam().direction);
    // Also covers the misses: Cast returns -1 and the case expects -1. It stops the test on a
    // mismatch, as point and normal would then be meaningless.
    ASSERT_NEAR(hit.distance, GetParam().distance, kTolerance);
    if (GetParam().distance < 0) return;
    EXPECT_NEAR(glm::distance(hit.point, GetParam().origin + glm::normalize(GetParam().direction) *
                                                                 GetParam().distance),
                0, kTolerance);
    EXPECT_NEAR(glm::distance(hit.normal, GetParam().normal), 0, kTolerance);
}

// Distances are worked out by hand from the shape. SphereMetOffCentre, for one: a ray 0.6 beside
// the centre of a unit sphere meets it 0.8 before the centre plane, so from z -5 the distance is 5
// - 0.8 = 4.2, and the normal is (0.6, 0, -0.8).
const ShapeCase kShapeCases[] = {
    {"BoxSizeTimesScale",
     [](SceneObject& o) {
         o.transform().SetLocalScale({1, 2, 1});
         // The top is at half of 1.5 * 2, that is 1.5, so a ray from y 10 travels 8.5.
         o.AddComponent<BoxCollider>().SetSize({2, 1.5f, 1});  // 3 high after scaling
     },
     {0, 10, 0},
     {0, -1, 0},
     8.5f,
     {0, 1, 0}},
    {"BoxCentreRotatedAndScaledWithItsObject",
     [](SceneObject& o) {
         o.transform().SetPosition({5, 0, 0});
         o.transform().SetEulerAngles({0, 90, 0});  // local z is world x
         o.transform().SetLocalScale({1, 1, 2});
         // The depth doubles as well, to 2, so the face towards the ray is at 7 + 1 = 8, which is
         // 12 from x 20.
         o.AddComponent<BoxCollider>().SetCenter({0, 0, 1});  // 2 along world x: centre x 7
     },
     {20, 0, 0},
     {-1, 0, 0},
     12.0f,
     {1, 0, 0}},
    {"BoxTurned45DegreesIsMetOnATurnedFace",
     [](SceneObject& o) {
         o.transform().SetEulerAngles({0, 45, 0});
         // Seen from above the turned box is a diamond with its corners at root 2. At x 0.5 its
         // surface lies at z -(root 2 - 0.5), hence 10 + 0.5 - root 2 from z -10.
         AddBox(o, {2, 2, 2});
     },
     {0.5f, 0, -10},
     {0, 0, 1},
     10.5f - std::sqrt(2.0f),
     {0.70710678f, 0, -0.70710678f}},
    {"FlatBoxWithoutThickness",
     [](SceneObject& o) {
         // A box of zero height still stops a ray that comes from above, at its plane.
         AddBox(o, {10, 0, 10});
     },
     {1, 5, 1},
     {0, -1, 0},
     5.0f,
     {0, 1, 0}},
    {"SphereRadiusTakesTheLargestScaleAxis",
     [](SceneObject& o) {
         o.transform().SetLocalScale({1, 3, 1});
         // The ray runs along z, whose scale is 1, and still meets the sphere at 1.5: the shape
         // stays round and takes the y scale.
         o.AddComponent<SphereCollider>();  // radius 0.5 * 3
     },
     {0, 0, -10},
     {0, 0, 1},
     8.5f,
     {0, 0, -1}},
    {"SphereMetOffCentre",
     [](SceneObject& o) { o.AddComponent<SphereCollider>().SetRadius(1); },
     {0.6f, 0, -5},
     {0, 0, 1},
     4.2f,
     {0.6f, 0, -0.8f}},
    {"CapsuleAlongXMetAtItsCap",
     [](SceneObject& o) {
         auto& capsule = o.AddComponent<CapsuleCollider>();
         capsule.SetDirection(0);
         // The height is the full length with both caps, so the end is at x 2, which is 8 from x
         // 10.
         capsule.SetHeight(4);
     },
     {10, 0, 0},
     {-1, 0, 0},
     8.0f,
     {1, 0, 0}},
    {"CapsuleAlongYMetOnItsSide",
     [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); },
     {0, 0.3f, -10},
     {0, 0, 1},
     9.5f,
     {0, 0, -1}},
    {"CapsuleAlongZShorterThanItsWidthIsASphere",
     [](SceneObject& o) {
         auto& capsule = o.AddComponent<CapsuleCollider>();
         capsule.SetDirection(2);
         // Less than the diameter of 1, so no straight part is left and the radius of 0.5 decides:
         // 10 - 0.5 = 9.5.
         capsule.SetHeight(0.2f);
     },
     {0, 0, -10},
     {0, 0, 1},
     9.5f,
     {0, 0, -1}},
    {"FarAway", [](SceneObject& o) { AddBox(o); }, {0, 0, -4000}, {0, 0, 1}, 3999.5f, {0, 0, -1}},
    {"RayStartingInsideMissesThatCollider",
     [](SceneObject& o) {
         // The origin is 2 inside each face. The far face at z 2 is not reported either.
         AddBox(o, {4, 4, 4});
     },
     {0, 0, 0},
     {0, 0, 1},
     -1,
     {}},
    {"ABareColliderHasNoShape",
     [](SceneObject& o) { o.AddComponent<Collider>(); },
     {0, 0, -5},
     {0, 0, 1},
     -1,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, RayShapeTest, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MaskTakesOnlyTheLayersWhoseBitIsSetLayer31Included) {
    // Kept for the end of the test, where this box changes its layer.
    SceneObject& first = Box("OnLayer3", {0, 0, 5}, 3);
    Box("OnLayer31", {0, 0, 10}, 31);
    Box("OnLayer0", {0, 0, 15}, 0);
    struct Case {
        LayerMask mask;
        const char* hit;
    };
    // The three boxes stand one behind another, so a masked cast has to pass through those in
    // front. With layers 0 and 31 it ignores the box at z 5 and stops at the one at z 10. An empty
    // mask hits nothing, and 0x80000000 is bit 31 written out.
    const Case cases[] = {
        {LayerMask::Of({31}), "OnLayer31"},    {LayerMask::Of({0}), "OnLayer0"},
        {LayerMask::Of({0, 31}), "OnLayer31"}, {LayerMask::Of({3, 31}), "OnLayer3"},
        {LayerMask::Of({30, 1, 2}), "none"},   {LayerMask{}, "none"},
        {LayerMask{0x80000000u}, "OnLayer31"}, {kAll, "OnLayer3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, c.mask), c.hit)
            << "mask " << std::hex << c.mask.value;
    EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, LayerMask::Of({0, 31})).size(), 2u);

    // The layer is read at the cast: an object moved to another layer is seen at once.
    first.SetLayer(31);
    // It is now on the same layer as the box behind it, and wins by being nearer.
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, LayerMask::Of({31})), "OnLayer3");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, LayerMask::Of({3})), "none");
}

TEST_F(PhysicsTest, TriggersAreNeverHit) {
    // In front of the wall, so a cast that took triggers would report Zone first.
    SceneObject& zone = Volume("Zone", {0, 0, 5});
    Box("Wall", {0, 0, 10});
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Wall");
    std::vector<RaycastHit> hits = Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, kAll);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->name(), "Wall");

    // Turning a trigger into a solid puts it in the casts, and back.
    SphereCollider& sphere = *zone.GetComponent<SphereCollider>();
    sphere.SetIsTrigger(false);
    // The switch between trigger and solid is followed by one step before it is checked.
    Steps(1);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Zone");
    sphere.SetIsTrigger(true);
    Steps(1);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Wall");
}

// Root has a body, and Arm, Hand, Carried and Coin hang below it one under another. Carried has a
// body of its own. A hit must walk up from its collider and stop at the first body it meets.
TEST_F(PhysicsTest, AHitOnAChildColliderReportsTheNearestBodysTransform) {
    SceneObject& root = Create("Root");
    Rigidbody& rootBody = root.AddComponent<Rigidbody>();
    SceneObject& arm = Create("Arm", &root);
    SceneObject& hand = Box("Hand", {0, 0, 5}, 0, &arm);
    SceneObject& carried = Create("Carried", &hand);
    Rigidbody& carriedBody = carried.AddComponent<Rigidbody>();
    Box("Coin", {0, 0, 10}, 0, &carried);
    Box("Loose", {0, 0, 15});

    std::vector<RaycastHit> hits = Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, kAll);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, hand.GetComponent<BoxCollider>());
    // Arm lies between Hand and Root and has no body, so the search must go on past a parent
    // without one.
    EXPECT_EQ(hits[0].rigidbody, &rootBody);
    EXPECT_EQ(hits[0].transform, &root.transform());
    EXPECT_EQ(hits[1].collider->name(), "Coin");
    // Root's body is above Coin too, but Carried's is nearer.
    EXPECT_EQ(hits[1].rigidbody, &carriedBody);
    EXPECT_EQ(hits[1].transform, &carried.transform());
    EXPECT_EQ(hits[2].collider->name(), "Loose");
    EXPECT_EQ(hits[2].rigidbody, nullptr);
    // With no body above it, a collider reports itself.
    EXPECT_EQ(hits[2].transform, &hits[2].collider->transform());

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, kAll, hit));
    EXPECT_EQ(hit.transform, &root.transform());
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnActiveObjectsAreHit) {
    // The boxes stand in a row, and each of those before Back is taken out in a different way, so
    // any one wrongly left in would be hit first.
    SceneObject& disabled = Box("Disabled", {0, 0, 2});
    SceneObject& inactive = Box("Inactive", {0, 0, 4});
    SceneObject& parent = Create("Parent");
    Box("UnderInactiveParent", {0, 0, 6}, 0, &parent);
    SceneObject& destroyed = Box("Destroyed", {0, 0, 8});
    Box("Back", {0, 0, 10});
    disabled.GetComponent<BoxCollider>()->SetEnabled(false);
    inactive.SetActive(false);
    parent.SetActive(false);
    World::Get().DestroyImmediate(destroyed);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Back");
    // The count shows that none of the others is found further along the ray either.
    EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, kAll).size(), 1u);

    // Brought back from far to near, so each box is the nearest the moment it returns. No step
    // runs in between, so casts must notice the change by themselves.
    parent.SetActive(true);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "UnderInactiveParent");
    inactive.SetActive(true);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Inactive");
    disabled.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Disabled");
}

TEST_F(PhysicsTest, ACastInUpdateSeesWhatWasMovedEarlierInTheSameFrame) {
    SceneObject& mover = Box("Mover", {0, 0, 5});
    SceneObject& carrier = Create("Carrier");
    SceneObject& passenger = Box("Passenger", {10, 0, 5}, 0, &carrier);
    // Lets the colliders settle at their first places, so that the moves in frame 3 are changes to
    // shapes already known to physics.
    Steps(2);

    Strings seen;
    // Notes the hit as name@tenths of a unit, a rounded whole number, so that float noise cannot
    // upset the string comparison: 7.5 becomes 75.
    auto note = [&](glm::vec3 origin) {
        RaycastHit hit;
        seen.push_back(Physics::Raycast({origin, {0, 0, 1}}, kAll, hit)
                           ? hit.collider->name() + "@" +
                                 std::to_string(std::lround(hit.distance * 10))
                           : "none");
    };
    Create("Script").AddComponent<Script>().update = [&] {
        // Frame 3 is the single one run by the Step further down; the two before it do nothing
        // here.
        if (Time::frameCount() != 3) return;
        note({20, 0, 0});  // nothing there yet
        // Centre at z 8, so the near face is at 7.5.
        mover.transform().SetPosition({20, 0, 8});
        note({20, 0, 0});
        // The passenger itself is not touched. It goes from z 5 to 3, and its face to 2.5.
        carrier.transform().SetPosition({0, 0, -2});  // the passenger moves with its parent
        note({10, 0, 0});
        // Three times as deep, it reaches 1.5 towards the ray: 8 - 1.5 = 6.5.
        mover.transform().SetLocalScale({1, 1, 3});  // and the mover grows
        note({20, 0, 0});
        // A collider added and shaped in the same Update.
        SceneObject& late = Create("Late");
        late.transform().SetPosition({30, 0, 6});
        // Centre at 6 and half depth 2 put the face at 4.
        AddBox(late, {1, 1, 4});
        note({30, 0, 0});
    };
    Step(1);
    EXPECT_EQ(seen, (Strings{"none", "Mover@75", "Passenger@25", "Mover@65", "Late@40"}));
    EXPECT_EQ(passenger.transform().position(), glm::vec3(10, 0, 3));

    // A shape field changed with nothing moving is seen by the very next cast, and a
    // layer change by the next masked one.
    mover.GetComponent<BoxCollider>()->SetSize({1, 1, 1.0f / 3});
    // Size 1/3 under a z scale of 3 is one unit deep again, so the face is back at 7.5.
    EXPECT_NEAR(Cast({20, 0, 0}, {0, 0, 1}).distance, 7.5f, kTolerance);
    // The centre offset is scaled as well: -1 * 3 moves the box from z 8 to z 5, with its face at
    // 4.5.
    mover.GetComponent<BoxCollider>()->SetCenter({0, 0, -1});
    EXPECT_NEAR(Cast({20, 0, 0}, {0, 0, 1}).distance, 4.5f, kTolerance);
    mover.SetLayer(12);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{20, 0, 0}, {0, 0, 1}}, LayerMask::Of({0}), hit));
    EXPECT_TRUE(Physics::Raycast({{20, 0, 0}, {0, 0, 1}}, LayerMask::Of({12}), hit));
}

TEST_F(PhysicsTest, CollidersFromDataCarryTheirFields) {
    engine::RegisterPhysics();
    const engine::JsonDocument document = engine::JsonDocument::Parse(R"({"objects": [
        {"name": "Body", "components": [{"type": "Rigidbody"}], "children": [
            {"name": "Crate", "position": [0, 0, 5], "layer": 31,
             "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 4, 2]}]}]},
        {"name": "Zone", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 3,
                                         "triggerLayers": [8, 9]}]},
        {"name": "Pill", "position": [0, 0, -5],
         "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2}]}
    ]})",
                                                                      "inline");
    // Stops with the parser's message, because nothing below makes sense without a document.
    ASSERT_TRUE(document.ok()) << document.error();
    engine::Scene& scene = World::Get().CreateScene("Loaded");
    World::Get().BeginBatch();
    const std::vector<SceneObject*> roots = engine::SceneLoader::Build(document, scene);
    World::Get().EndBatch(roots);
    ASSERT_EQ(Errors(), 0u);
    // Guards the indexing of the roots below.
    ASSERT_EQ(roots.size(), 3u);

    SceneObject& body = *roots[0];
    const BoxCollider& box =
        *body.transform().GetChild(0)->gameObject().GetComponent<BoxCollider>();
    EXPECT_EQ(box.center(), glm::vec3(0, 1, 0));
    EXPECT_EQ(box.size(), glm::vec3(2, 4, 2));
    EXPECT_FALSE(box.isTrigger());
    EXPECT_EQ(box.triggerLayers(), LayerMask{0xFFFFFFFFu});  // every layer unless authored
    const SphereCollider& sphere = *roots[1]->GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere.isTrigger());
    EXPECT_EQ(sphere.radius(), 3.0f);
    // The data lists layer numbers, and the collider holds them as a mask of bits 8 and 9.
    EXPECT_EQ(sphere.triggerLayers(), LayerMask::Of({8, 9}));
    // Length 3 about z -5 puts the near end at -6.5, which the last cast, from z -10, meets after
    // 3.5.
    const CapsuleCollider& capsule = *roots[2]->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.radius(), 0.25f);
    EXPECT_EQ(capsule.height(), 3.0f);
    EXPECT_EQ(capsule.direction(), 2);

    // Hit from above: the box's top is at 1 + 2, the trigger is passed over, the body reported.
    RaycastHit hit;
    // The mask holds only layer 31, so the hit also shows that the crate's layer was loaded.
    ASSERT_TRUE(Physics::Raycast({{0, 10, 5}, {0, -1, 0}}, LayerMask::Of({31}), hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.distance, 7, kTolerance);
    // The body sits on the parent, so its transform is reported although the crate's collider was
    // hit.
    EXPECT_EQ(hit.transform, &body.transform());
    // The capsule lies along z: 3 long.
    EXPECT_NEAR(Cast({0, 0, -10}, {0, 0, 1}).distance, 3.5f, kTolerance);
}

// ---- trigger volumes ----

TEST_F(PhysicsTest, EnterAndStayInTheSameStepStayEveryStepAndLeaveWhenMovedOut) {
    // A radius of 1; whether the crate is in or out below is measured against this.
    SceneObject& zone = Volume("Zone", {0, 0, 0});
    SceneObject& crate = Box("Crate", {0, 0, 0.5f});
    SceneObject& holder = Create("Holder");
    holder.transform().SetPosition({20, 0, 0});
    Box("Held", {20, 0, 0}, 0, &holder);
    Steps(3);
    crate.transform().SetPosition({0, 0, 0.9f});  // moved, still inside
    Steps(1);
    // The nearest corner is at 0.7 on each axis, about 1.21 from the centre and beyond the radius,
    // while the bounding boxes overlap from 0.7 to 1. A test on bounds alone would wrongly keep
    // the pair.
    crate.transform().SetPosition({1.2f, 1.2f, 1.2f});  // out, though the bounds still meet
    // Two steps, and only the first brings a call: the leave comes once, in step 5, and step 6 is
    // silent.
    Steps(2);
    // The lower face is at 0.9, just within the radius.
    crate.transform().SetPosition({0, 1.4f, 0});  // back, reaching in from above
    Steps(1);
    zone.transform().SetPosition({10, 0, 0});  // the volume moves away from it
    Steps(1);
    // Held has no offset from its parent, so it lands at z 0.5 inside the moved volume without
    // being moved itself.
    holder.transform().SetPosition({10, 0, 0.5f});  // a parent carries its child in
    Steps(1);
    EXPECT_EQ(record, (Strings{"Zone.Enter(Crate)@1", "Zone.Stay(Crate)@1", "Zone.Stay(Crate)@2",
                               "Zone.Stay(Crate)@3", "Zone.Stay(Crate)@4", "Zone.Exit(Crate)@5",
                               "Zone.Enter(Crate)@7", "Zone.Stay(Crate)@7", "Zone.Exit(Crate)@8",
                               "Zone.Enter(Held)@9", "Zone.Stay(Held)@9"}));
}

// Receivers that only listen to leaves, and receivers added while the pair stands.
class ExitNoter : public Component {
  public:
    // Writes no frame number, so its entries differ from those of Recorder.
    void OnTriggerExit(Collider& other) override {
        record.push_back(name() + ".ExitNoter(" + other.name() + ")");
    }
};

// A volume stops calling the trigger calls a component does not take, but never one it
// takes, and hears of the components its object gains or loses.
TEST_F(PhysicsTest, TriggerCallsReachExactlyTheComponentsThatTakeThem) {
    SceneObject& zone = Create("Zone");
    auto& sphere = zone.AddComponent<SphereCollider>();
    sphere.SetIsTrigger(true);
    zone.AddComponent<ExitNoter>();
    zone.AddComponent<Label>();  // takes no trigger calls at all
    SceneObject& crate = Box("Crate", {0, 0, 0.5f});
    // The crate enters and stays during these steps, but nobody on the object takes those calls,
    // so record stays empty.
    Steps(2);
    // It hears the next stay, but gets no enter for a pair that already stands.
    zone.AddComponent<Recorder>();  // joins while the crate stands inside
    Steps(1);
    crate.transform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(record,
              (Strings{"Zone.Stay(Crate)@3", "Zone.ExitNoter(Crate)", "Zone.Exit(Crate)@4"}));
    record.clear();
    // After this the crate goes in and out once more. Just the leave is heard, by the component
    // that remains.
    World::Get().DestroyImmediate(*zone.GetComponent<Recorder>());
    crate.transform().SetPosition({0, 0, 0.5f});
    Steps(1);
    crate.transform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(record, Strings{"Zone.ExitNoter(Crate)"});
}

TEST_F(PhysicsTest, CallsComeByFirstContactThenByCreationOrder) {
    Volume("Zone", {0, 0, 0}, 2);
    // Between steps the order of serving is fixed by when a pair began. Early touches in step 1
    // and Late in step 2, so Early stays ahead although Late was created before it.
    SceneObject& late = Box("Late", {10, 0, 0});  // made first, enters second
    SceneObject& early = Box("Early", {0, 0, 0});
    SceneObject& zed = Box("Zed", {20, 0, 0});  // made before Abe; both enter in step 3
    SceneObject& abe = Box("Abe", {22, 0, 0});
    Steps(1);
    late.transform().SetPosition({0, 0, 1});
    Steps(1);
    // Moved before Zed, so the order of the moves would put Abe first; creation order puts Zed
    // first.
    abe.transform().SetPosition({1, 0, 0});
    zed.transform().SetPosition({-1, 0, 0});
    Steps(1);
    // Taken out in yet another order, while the leaves still come as Early, Late, Zed, Abe.
    for (SceneObject* object : {&abe, &zed, &early, &late})
        object->transform().Translate({0, 50, 0});
    Steps(1);
    // In step 3 the standing pairs get their stay before the new ones get their enter.
    EXPECT_EQ(record, (Strings{"Zone.Enter(Early)@1", "Zone.Stay(Early)@1", "Zone.Stay(Early)@2",
                               "Zone.Enter(Late)@2", "Zone.Stay(Late)@2", "Zone.Stay(Early)@3",
                               "Zone.Stay(Late)@3", "Zone.Enter(Zed)@3", "Zone.Stay(Zed)@3",
                               "Zone.Enter(Abe)@3", "Zone.Stay(Abe)@3", "Zone.Exit(Early)@4",
                               "Zone.Exit(Late)@4", "Zone.Exit(Zed)@4", "Zone.Exit(Abe)@4"}));
}

TEST_F(PhysicsTest, VolumesAreServedInCreationOrderAndNeverReportEachOther) {
    Volume("Vz", {0, 0, 0});
    // The names are out of alphabetical order, so serving volumes by name would be noticed.
    SceneObject& va = Volume("Va", {0, 0, 0.5f});
    Volume("Vm", {0, 0, 1});
    Steps(1);
    EXPECT_TRUE(record.empty());  // overlapping volumes alone say nothing
    SceneObject& crate = Box("Crate", {0, 0, 0.5f});
    Steps(1);
    // Va joins the world again, later than the others, but keeps its place.
    va.GetComponent<SphereCollider>()->SetEnabled(false);
    // Off and on between two steps: Va hears a new enter without a leave before it, while the
    // other two just get their stay.
    va.GetComponent<SphereCollider>()->SetEnabled(true);
    // A small move that keeps the crate inside all three volumes.
    crate.transform().SetPosition({0, 0, 0.4f});
    Steps(1);
    EXPECT_EQ(record, (Strings{"Vz.Enter(Crate)@2", "Vz.Stay(Crate)@2", "Va.Enter(Crate)@2",
                               "Va.Stay(Crate)@2", "Vm.Enter(Crate)@2", "Vm.Stay(Crate)@2",
                               "Vz.Stay(Crate)@3", "Va.Enter(Crate)@3", "Va.Stay(Crate)@3",
                               "Vm.Stay(Crate)@3"}));
}

struct OverlapCase {
    const char* name;
    std::function<void(SceneObject&)> volume;  // at the origin
    std::function<void(SceneObject&)> solid;
    // Whether the two shapes meet. Many cases come in pairs, 0.05 to either side of the point of
    // contact.
    bool overlaps;
};

class OverlapShapeTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapShapeTest, OverlapFollowsTheShapesInTheWorld) {
    SceneObject& volume = Create("Zone");
    // Added before the colliders, which the case itself brings.
    volume.AddComponent<Recorder>();
    GetParam().volume(volume);
    // The cases add ordinary colliders; here each one on the volume is made a trigger, so a case
    // need not do it.
    for (Collider* collider : volume.GetComponents<Collider>())
        collider->SetIsTrigger(true);
    GetParam().solid(Create("Solid"));
    Steps(1);
    const Strings entered{"Zone.Enter(Solid)@1", "Zone.Stay(Solid)@1"};
    // Nothing at all may be recorded when the shapes are apart.
    EXPECT_EQ(record, GetParam().overlaps ? entered : Strings{});
}

void Place(SceneObject& object, glm::vec3 position) {
    object.transform().SetPosition(position);
}

// The half diagonal of a square of side 2: how far such a box reaches along an axis once it is
// turned by 45 degrees. For a unit box it is half of this.
const float kRoot2 = std::sqrt(2.0f);

const OverlapCase kOverlapCases[] = {
    {"SphereAndBoxApart", [](SceneObject& v) { v.AddComponent<SphereCollider>(); },
     [](SceneObject& s) {
         // The sphere's radius of 0.5 and the box's half width of 0.5 meet at a distance of 1, so
         // 1.05 is apart and 0.95 in the next case is not.
         Place(s, {1.05f, 0, 0});
         s.AddComponent<BoxCollider>();
     },
     false},
    {"SphereAndBoxJustIn", [](SceneObject& v) { v.AddComponent<SphereCollider>(); },
     [](SceneObject& s) {
         Place(s, {0.95f, 0, 0});
         s.AddComponent<BoxCollider>();
     },
     true},
    {"TurnedBoxReachesWithItsEdge",
     [](SceneObject& v) {
         v.transform().SetEulerAngles({0, 45, 0});
         v.AddComponent<BoxCollider>().SetSize({2, 2, 2});
     },
     [](SceneObject& s) {
         // The edge is at root 2 and the solid reaches 0.5 towards it, so they touch at root 2 +
         // 0.5. This is 0.05 short of that, and the next case 0.05 past it. Unturned, the box
         // would reach just 1 and miss both.
         Place(s, {kRoot2 + 0.45f, 0, 0});
         s.AddComponent<BoxCollider>();
     },
     true},
    {"TurnedBoxJustShort",
     [](SceneObject& v) {
         v.transform().SetEulerAngles({0, 45, 0});
         v.AddComponent<BoxCollider>().SetSize({2, 2, 2});
     },
     [](SceneObject& s) {
         Place(s, {kRoot2 + 0.55f, 0, 0});
         s.AddComponent<BoxCollider>();
     },
     false},
    {"CapsuleEndTouchesASphere",
     [](SceneObject& v) {
         auto& capsule = v.AddComponent<CapsuleCollider>();
         capsule.SetDirection(2);
         capsule.SetHeight(4);
     },
     [](SceneObject& s) {
         // The capsule ends at z 2 and the sphere adds 0.5, so contact is at 2.5.
         Place(s, {0, 0, 2.45f});
         s.AddComponent<SphereCollider>();
     },
     true},
    {"CapsuleEndShortOfASphere",
     [](SceneObject& v) {
         auto& capsule = v.AddComponent<CapsuleCollider>();
         capsule.SetDirection(2);
         capsule.SetHeight(4);
     },
     [](SceneObject& s) {
         Place(s, {0, 0, 2.55f});
         s.AddComponent<SphereCollider>();
     },
     false},
    {"CapsuleSideAndCapsule", [](SceneObject& v) { v.AddComponent<CapsuleCollider>(); },
     [](SceneObject& s) {
         // Two spheres of radius 0.5 placed like this would be about 1.31 apart and miss. They
         // meet because the straight parts run side by side, 0.95 apart where the radii add up to
         // 1.
         Place(s, {0.95f, 0.9f, 0});
         s.AddComponent<CapsuleCollider>();
     },
     true},
    {"ScaledSphereReaches",
     [](SceneObject& v) {
         v.transform().SetLocalScale({2, 2, 2});
         v.AddComponent<SphereCollider>();
     },
     [](SceneObject& s) {
         // The scale of 2 doubles the radius to 1, and the half width of 0.5 brings contact to
         // 1.5.
         Place(s, {1.45f, 0, 0});
         s.AddComponent<BoxCollider>();
     },
     true},
    {"ScaledSphereJustShort",
     [](SceneObject& v) {
         v.transform().SetLocalScale({2, 2, 2});
         v.AddComponent<SphereCollider>();
     },
     [](SceneObject& s) {
         Place(s, {1.55f, 0, 0});
         s.AddComponent<BoxCollider>();
     },
     false},
    {"BoxWhollyInsideABox",
     [](SceneObject& v) {
         // The solid lies deep inside, and the surfaces do not touch. Being contained must count
         // as overlapping.
         v.AddComponent<BoxCollider>().SetSize({10, 10, 10});
     },
     [](SceneObject& s) {
         Place(s, {1, 2, 3});
         s.AddComponent<BoxCollider>();
     },
     true},
    {"SphereWhollyInsideASphere",
     [](SceneObject& v) { v.AddComponent<SphereCollider>().SetRadius(5); },
     [](SceneObject& s) {
         // The same for spheres: the centres are about 1.41 apart, far less than the radius of 5.
         Place(s, {1, -1, 0});
         s.AddComponent<SphereCollider>();
     },
     true},
    {"VolumeCentreOffset",
     [](SceneObject& v) {
         v.AddComponent<SphereCollider>().SetCenter({0, 5, 0});
     },
     [](SceneObject& s) {
         // The volume's centre is at y 5, so the distance is 0.5 against radii that add up to 0.6.
         Place(s, {0, 5.5f, 0});
         s.AddComponent<SphereCollider>().SetRadius(0.1f);
     },
     true},
    {"VolumeCentreOffsetLeavesTheOrigin",
     [](SceneObject& v) {
         // The solid stays at the origin, where the volume's object is but its shape is not.
         v.AddComponent<SphereCollider>().SetCenter({0, 5, 0});
     },
     [](SceneObject& s) { s.AddComponent<SphereCollider>().SetRadius(0.1f); }, false},
    {"CapsuleSideReachesABox",
     [](SceneObject& v) {
         auto& capsule = v.AddComponent<CapsuleCollider>();
         capsule.SetDirection(0);
         capsule.SetHeight(4);
     },
     [](SceneObject& s) {
         // The capsule's side is at y 0.5 and the box's lower face at 0.45. At 1.05 in the next
         // case that face is at 0.55 and clear of it.
         Place(s, {0.3f, 0.95f, 0});
         s.AddComponent<BoxCollider>();
     },
     true},
    {"CapsuleSideShortOfABox",
     [](SceneObject& v) {
         auto& capsule = v.AddComponent<CapsuleCollider>();
         capsule.SetDirection(0);
         capsule.SetHeight(4);
     },
     [](SceneObject& s) {
         Place(s, {0.3f, 1.05f, 0});
         s.AddComponent<BoxCollider>();
     },
     false},
    {"CapsuleEndReachesABoxPastIt",
     [](SceneObject& v) {
         auto& capsule = v.AddComponent<CapsuleCollider>();
         capsule.SetDirection(0);
         capsule.SetHeight(4);
     },
     [](SceneObject& s) {
         // The height of 0.4 keeps the axis within the box's span, from -0.1 to 0.9, so the
         // distance is purely along x.
         Place(s, {1.5f + 0.45f + 0.5f, 0.4f, 0});  // its face 0.45 past the end cap centre
         s.AddComponent<BoxCollider>();
     },
     true},
    {"TurnedBoxCornerReachesACapsule",
     [](SceneObject& v) {
         auto& capsule = v.AddComponent<CapsuleCollider>();
         capsule.SetDirection(0);
         capsule.SetHeight(4);
     },
     [](SceneObject& s) {
         // Turned by 45 degrees, a unit box points a corner down by half of root 2, about 0.707.
         // The corner is then at y 0.45, below the capsule's side at 0.5.
         Place(s, {0.2f, 0.5f + kRoot2 / 2 - 0.05f, 0});
         s.transform().SetEulerAngles({0, 0, 45});
         s.AddComponent<BoxCollider>();
     },
     true},
    {"TurnedBoxCornerShortOfACapsule",
     [](SceneObject& v) {
         auto& capsule = v.AddComponent<CapsuleCollider>();
         capsule.SetDirection(0);
         capsule.SetHeight(4);
     },
     [](SceneObject& s) {
         // The same corner, now at y 0.55, above the side.
         Place(s, {0.2f, 0.5f + kRoot2 / 2 + 0.05f, 0});
         s.transform().SetEulerAngles({0, 0, 45});
         s.AddComponent<BoxCollider>();
     },
     false},
    {"FlatBoxUnderASphere", [](SceneObject& v) { v.AddComponent<SphereCollider>(); },
     [](SceneObject& s) {
         // The sphere's lowest point is at -0.5, so a plane at -0.45 cuts it even though the box
         // has no thickness.
         Place(s, {0, -0.45f, 0});
         s.AddComponent<BoxCollider>().SetSize({10, 0, 10});
     },
     true},
    {"DisabledSolidIsNotSeen", [](SceneObject& v) { v.AddComponent<SphereCollider>(); },
     [](SceneObject& s) { s.AddComponent<BoxCollider>().SetEnabled(false); }, false},
};

INSTANTIATE_TEST_SUITE_P(Shapes, OverlapShapeTest, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, VolumesAndCollidersMovingInTheSameStepKeepEachOverlapOnce) {
    SceneObject& a = Volume("A", {0, 0, 0}, 2);
    Volume("B", {1, 0, 0}, 2);
    SceneObject& one = Box("One", {0.5f, 0, 0});
    SceneObject& two = Box("Two", {1, 0, 0.5f});
    Steps(1);
    // The enters of step 1 are not what is tested here.
    record.clear();
    a.transform().SetPosition({0.1f, 0, 0});    // still holds One
    one.transform().SetPosition({0.6f, 0, 0});  // still in both
    // Its left face is at x 2.7. A at 0.1 with radius 2 reaches 2.1, while B at 1 reaches 3.
    two.transform().SetPosition({3.2f, 0, 0});  // out of A, still in B
    Steps(2);
    // Both sides of a pair moved, and still each pair gives one call per step. A pair handled once
    // for each moving side would show up double.
    EXPECT_EQ(record, (Strings{"A.Stay(One)@2", "A.Exit(Two)@2", "B.Stay(One)@2", "B.Stay(Two)@2",
                               "A.Stay(One)@3", "B.Stay(One)@3", "B.Stay(Two)@3"}));
    // A with One, B with One, and B with Two.
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 3u);
}

TEST_F(PhysicsTest, AVolumeHearsOnlyCollidersOnItsTriggerLayers) {
    SceneObject& zone = Volume("Zone", {0, 0, 0}, 2);
    // The filter belongs to the volume; the crate and the floor just carry a layer.
    zone.GetComponent<SphereCollider>()->SetTriggerLayers(LayerMask::Of({9}));
    SceneObject& crate = Box("Crate", {0, 0, 1}, 9);
    Box("Floor", {0, -1, 0}, 10);
    Steps(1);            // only the crate's layer is heard
    // Nothing moves, yet the change of layer alone ends the overlap with a leave in step 2.
    crate.SetLayer(10);  // out of the layers, though it stands still
    Steps(1);
    crate.SetLayer(9);
    Steps(1);
    // Widening the mask lets the floor in and must not disturb the crate, which gets a plain stay
    // in step 4.
    zone.GetComponent<SphereCollider>()->SetTriggerLayers(LayerMask::Of({9, 10}));
    Steps(1);
    EXPECT_EQ(record, (Strings{"Zone.Enter(Crate)@1", "Zone.Stay(Crate)@1", "Zone.Exit(Crate)@2",
                               "Zone.Enter(Crate)@3", "Zone.Stay(Crate)@3", "Zone.Stay(Crate)@4",
                               "Zone.Enter(Floor)@4", "Zone.Stay(Floor)@4"}));
}

TEST_F(PhysicsTest, AShapeChangedInPlaceIsSeenInTheNextStep) {
    SceneObject& zone = Volume("Zone", {0, 0, 0}, 1);
    SceneObject& crate = Box("Crate", {3, 0, 0});
    Steps(1);
    // The crate's near face is at x 2.5, out of reach for a radius of 1.
    zone.GetComponent<SphereCollider>()->SetRadius(3);  // reaches the crate now
    Steps(1);
    // The object stays at x 3 while its box moves to x 8. No transform changes in this test, so
    // the shape setters alone must bring the check about.
    crate.GetComponent<BoxCollider>()->SetCenter({5, 0, 0});  // its box leaves, the object stays
    Steps(1);
    EXPECT_EQ(record, (Strings{"Zone.Enter(Crate)@2", "Zone.Stay(Crate)@2", "Zone.Exit(Crate)@3"}));
}

struct LeaveCase {
    const char* name;
    std::function<void(SceneObject& crate, SceneObject& parent)> remove;  // in Update
    // Whether a reference to the collider is already absent when the leave is heard.
    bool destroyed;
};

class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, AColliderThatGoesLeavesOnceInTheNextStepAndCanBeReadThen) {
    SceneObject& zone = Volume("Zone", {0, 0, 0});
    SceneObject& parent = Create("Parent");
    SceneObject& crate = Box("Crate", {0, 0, 0}, 0, &parent);
    crate.AddComponent<Label>().text = "crate label";
    // Taken while the collider is alive, to be looked at from inside the exit call.
    const engine::Ref<Collider> ref(crate.GetComponent<BoxCollider>());
    // Reads the name, the object and another component of a collider that may already be
    // destroyed. So its memory has to stay valid until the leave has been delivered, even though
    // references to it are absent by then.
    zone.GetComponent<Recorder>()->onExit = [&](Collider& other) {
        record.push_back("read " + other.name() + ": " +
                         other.gameObject().GetComponent<Label>()->text +
                         (ref ? ", present" : ", absent"));
    };
    Create("Script").AddComponent<Script>().update = [&] {
        // Update comes after the physics step of its frame, so the stay of step 3 has been heard
        // already and the leave follows in step 4.
        if (Time::frameCount() == 3) GetParam().remove(crate, parent);
    };
    Steps(5);
    const std::string state = GetParam().destroyed ? "absent" : "present";
    EXPECT_EQ(record, (Strings{"Zone.Enter(Crate)@1", "Zone.Stay(Crate)@1", "Zone.Stay(Crate)@2",
                               "Zone.Stay(Crate)@3", "Zone.Exit(Crate)@4",
                               "read Crate: crate label, " + state}));
    // The pair itself must be gone as well, not just quiet.
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 0u);
}

// The first three ways switch something off and leave the collider alive; the last four destroy
// it, directly or along with its object or parent. The calls must be the same either way.
const LeaveCase kLeaveCases[] = {
    {"ObjectDeactivated", [](SceneObject& c, SceneObject&) { c.SetActive(false); }, false},
    {"ParentDeactivated", [](SceneObject&, SceneObject& p) { p.SetActive(false); }, false},
    {"ColliderDisabled",
     [](SceneObject& c, SceneObject&) { c.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
    {"ObjectDestroyed", [](SceneObject& c, SceneObject&) { World::Get().Destroy(c); }, true},
    {"ObjectDestroyedImmediately",
     [](SceneObject& c, SceneObject&) { World::Get().DestroyImmediate(c); }, true},
    {"ParentDestroyed", [](SceneObject&, SceneObject& p) { World::Get().Destroy(p); }, true},
    {"ColliderDestroyed",
     [](SceneObject& c, SceneObject&) { World::Get().Destroy(*c.GetComponent<BoxCollider>()); },
     true},
};

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AVolumeThatGoesOrIsSwitchedOffHearsNothing) {
    SceneObject& zone = Volume("Zone", {0, 0, 0});
    Recorder& recorder = *zone.GetComponent<Recorder>();
    SphereCollider& sphere = *zone.GetComponent<SphereCollider>();
    Box("Crate", {0, 0, 0});
    recorder.SetEnabled(false);
    // The pair exists from here on, so switching the recorder on brings stays but no late enter.
    Steps(1);  // the overlap begins unheard
    recorder.SetEnabled(true);
    Steps(1);
    sphere.SetEnabled(false);  // no leave to a volume that is off
    Steps(1);
    // A volume that comes back begins anew: the crate, which never moved, enters again in step 4.
    sphere.SetEnabled(true);
    Steps(1);
    // Switching off the object works like switching off the collider: no leave, and a new enter on
    // return.
    zone.SetActive(false);
    Steps(1);
    zone.SetActive(true);
    Steps(1);
    World::Get().DestroyImmediate(zone);
    // After the destroy the pair must not linger or call into the volume that is gone.
    Steps(2);
    EXPECT_EQ(record, (Strings{"Zone.Stay(Crate)@2", "Zone.Enter(Crate)@4", "Zone.Stay(Crate)@4",
                               "Zone.Enter(Crate)@6", "Zone.Stay(Crate)@6"}));
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 0u);
}

TEST_F(PhysicsTest, ASceneTeardownSendsNoTriggerCallsAtAll) {
    SceneObject& keeper = Volume("Keeper", {0, 0, 0});
    // Keeps this volume alive through the unload, so there is a receiver left that could wrongly
    // hear the crate leave.
    World::Get().DontDestroyOnLoad(keeper);
    Volume("Zone", {0, 0, 0});
    Box("Crate", {0, 0, 0});
    Steps(1);
    // An enter and a stay for each of the two volumes. The check makes sure that both overlaps
    // stand before the teardown.
    ASSERT_EQ(record.size(), 4u);
    record.clear();
    World::Get().UnloadScene(*World::Get().activeScene());
    EXPECT_TRUE(record.empty());
    // The leave must not come late in a following step either.
    Steps(3);
    EXPECT_TRUE(record.empty());
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 1u);  // the keeper
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 0u);
}

// Uses a reference that was never set.
class Thrower : public Component {
  public:
    engine::Ref<Label> missing;
    // Fails at the dereference, since nothing sets the reference.
    void OnTriggerEnter(Collider&) override { missing->text.clear(); }
};

TEST_F(PhysicsTest, AFailingReceiverIsLoggedAndTheOthersStillHearTheirs) {
    SceneObject& zone = Create("Zone");
    // Added before the Recorder, so its failure comes ahead of the call the Recorder on the same
    // object still has to get.
    zone.AddComponent<Thrower>();
    zone.AddComponent<SphereCollider>().SetIsTrigger(true);
    zone.AddComponent<Recorder>();
    Volume("Other", {0, 0, 0});
    Box("Crate", {0, 0, 0});
    Steps(2);
    EXPECT_EQ(record,
              (Strings{"Zone.Enter(Crate)@1", "Zone.Stay(Crate)@1", "Other.Enter(Crate)@1",
                       "Other.Stay(Crate)@1", "Zone.Stay(Crate)@2", "Other.Stay(Crate)@2"}));
    // One error over two steps: the enter happens once, and Thrower takes no stay.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(
        engine::Log::CapturedContains("MissingReference in Thrower.OnTriggerEnter on 'Zone'"));
}

struct ReactionCase {
    const char* name;
    // Runs inside the Zone recorder's enter call, in the middle of the step's round of calls.
    std::function<void(Collider& other, SceneObject& zone)> onEnter;
    Strings expected;
};

class ReactionTest : public PhysicsTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(ReactionTest, WhatAReceiverDoesTakesEffectInOrder) {
    SceneObject& zone = Volume("Zone", {0, 0, 0});
    // Created second and so served after Zone, which makes it show how far an action reaches into
    // the rest of the same step.
    Volume("After", {0, 0, 0});
    Box("Crate", {0, 0, 0});
    zone.GetComponent<Recorder>()->onEnter = [&](Collider& other) {
        GetParam().onEnter(other, zone);
    };
    // The second step brings the effects that are put off until then.
    Steps(2);
    EXPECT_EQ(record, GetParam().expected);
}

// Removing, disabling or moving the other collider does not cut the current round short: both
// volumes still get their enter and stay. A volume that switches itself off is different, as it
// loses its own stay in that very step and hears no leave, while After goes on undisturbed.
const ReactionCase kReactionCases[] = {
    // Freed when this step ends: both volumes hear the leave in this step, after the rest.
    {"DestroysTheOtherImmediately",
     [](Collider& other, SceneObject&) { World::Get().DestroyImmediate(other.gameObject()); },
     {"Zone.Enter(Crate)@1", "Zone.Stay(Crate)@1", "After.Enter(Crate)@1", "After.Stay(Crate)@1",
      "Zone.Exit(Crate)@1", "After.Exit(Crate)@1"}},
    {"DisablesTheOther",
     [](Collider& other, SceneObject&) { other.SetEnabled(false); },
     {"Zone.Enter(Crate)@1", "Zone.Stay(Crate)@1", "After.Enter(Crate)@1", "After.Stay(Crate)@1",
      "Zone.Exit(Crate)@2", "After.Exit(Crate)@2"}},
    {"MovesTheOtherAway",
     [](Collider& other, SceneObject&) {
         // The overlaps of this step were already found, so the move counts from step 2.
         other.transform().SetPosition({0, 30, 0});
     },
     {"Zone.Enter(Crate)@1", "Zone.Stay(Crate)@1", "After.Enter(Crate)@1", "After.Stay(Crate)@1",
      "Zone.Exit(Crate)@2", "After.Exit(Crate)@2"}},
    {"SwitchesItsOwnVolumeOff",
     [](Collider&, SceneObject& zone) { zone.GetComponent<SphereCollider>()->SetEnabled(false); },
     {"Zone.Enter(Crate)@1", "After.Enter(Crate)@1", "After.Stay(Crate)@1", "After.Stay(Crate)@2"}},
};

INSTANTIATE_TEST_SUITE_P(Receivers, ReactionTest, ::testing::ValuesIn(kReactionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AResetEmptiesThePhysicsWorld) {
    Volume("Zone", {0, 0, 0});
    Box("Crate", {0, 0, 0});
    Steps(1);
    // The volume's sphere and the crate's box; triggers are counted too.
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 2u);
    testkit::ResetEverything();
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 0u);
    // Aimed at where the crate stood, so a collider left behind by the reset would be hit.
    EXPECT_EQ(HitName({0, 0, -5}, {0, 0, 1}), "none");
}

}  // namespace
