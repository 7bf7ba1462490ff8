// The editor's scene view maths: the framing's camera and the picking of colliders, on
// small scenes made here.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/editor/ui/EditorCamera.h"
#include "app/editor/ui/ScenePicker.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/testkit/SceneTest.h"

namespace {

class EditorCameraTest : public testkit::SceneTest {
  protected:
    // A drawn box of `scale` at `position`.
    engine::SceneObject& Drawn(const std::string& name, glm::vec3 position, glm::vec3 scale) {
        engine::SceneObject& object = Create(name);
        object.transform().SetLocalPosition(position);
        object.transform().SetLocalScale(scale);
        object.AddComponent<engine::MeshRenderer>();
        return object;
    }
    engine::Scene& scene() const { return *engine::World::Get().activeScene(); }
};

void ExpectNear(glm::vec2 a, glm::vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.05f) << what;
    EXPECT_NEAR(a.y, b.y, 0.05f) << what;
}

TEST_F(EditorCameraTest, TheFramingHoldsEveryDrawnObjectAndItsRaysAndScreenPointsAgree) {
    Drawn("Left", {-9, 0, 0}, glm::vec3(1));
    Drawn("Far", {0, 0, 7}, glm::vec3(1));
    Drawn("Near", {2, 1, -4}, glm::vec3(1));
    const glm::ivec2 size{600, 400};
    const EditorCamera camera = EditorCamera::For(scene(), size);
    for (const glm::vec3 corner : {glm::vec3(-9.5f, -0.5f, -0.5f), glm::vec3(0.5f, 0.5f, 7.5f),
                                   glm::vec3(2.5f, 1.5f, -4.5f)}) {
        const glm::vec2 screen = camera.WorldToScreenPoint(corner);
        EXPECT_TRUE(screen.x >= 0 && screen.y >= 0 && screen.x <= size.x && screen.y <= size.y)
            << corner.x << ", " << corner.y << ", " << corner.z << " at " << screen.x << ", "
            << screen.y;
        // The ray through a point's pixel passes through the point.
        const engine::Ray ray = camera.ScreenPointToRay(screen);
        const float along = glm::dot(corner - ray.origin, ray.direction);
        EXPECT_LT(glm::distance(ray.GetPoint(along), corner), 1e-3f);
        // And the floor point under it at the point's height is the point.
        glm::vec3 floor;
        ASSERT_TRUE(camera.FloorPoint(screen, corner.y, floor));
        EXPECT_LT(glm::distance(floor, corner), 1e-3f);
    }
    // The game's own angle: the floor's forward direction runs up the screen.
    EXPECT_GT(camera.WorldToScreenPoint({0, 0, 5}).y, camera.WorldToScreenPoint({0, 0, 0}).y);
}

TEST_F(EditorCameraTest, PanningMovesWhatIsSeenWithThePointerAndZoomingAboutTheMiddle) {
    Drawn("Floor", {0, 0, 0}, {10, 0.2f, 10});
    EditorCamera camera = EditorCamera::For(scene(), {500, 500});
    const glm::vec3 point{1, 0, 2};
    const glm::vec2 before = camera.WorldToScreenPoint(point);
    camera.Pan({30, -20});
    ExpectNear(camera.WorldToScreenPoint(point), before + glm::vec2(30, -20), "pan");
    const glm::vec2 middle(250, 250);
    const glm::vec2 from = camera.WorldToScreenPoint(point) - middle;
    camera.Zoom(2);
    ExpectNear(camera.WorldToScreenPoint(point) - middle, from * 2.0f, "zoom");
}

TEST_F(EditorCameraTest,
       APickFindsTheSolidCollidersUnderThePointNearestFirstAndCyclesOnTheSameSpot) {
    engine::SceneObject& low = Create("Low");
    low.AddComponent<engine::BoxCollider>().SetSize({2, 1, 2});
    engine::SceneObject& high = Create("High");
    high.transform().SetLocalPosition({0, 3, 0});
    high.transform().SetLocalScale({2, 2, 2});  // a unit sphere scaled to radius 1
    high.AddComponent<engine::SphereCollider>();
    engine::SceneObject& turned = Create("Turned");
    turned.transform().SetLocalPosition({5, 0, 0});
    turned.transform().SetLocalEulerAngles({0, 45, 0});
    turned.AddComponent<engine::BoxCollider>().SetSize({2, 2, 0.2f});
    engine::SceneObject& trigger = Create("Trigger");
    trigger.AddComponent<engine::SphereCollider>().SetIsTrigger(true);

    // Straight down through the sphere and the box below it: the sphere first.
    const engine::Ray down{{0, 10, 0}, {0, -1, 0}};
    const std::vector<ScenePicker::Hit> hits = ScenePicker::HitsAlong(scene(), down);
    ASSERT_EQ(hits.size(), 2u);  // never the trigger
    EXPECT_EQ(hits[0].object, &high);
    EXPECT_NEAR(hits[0].distance, 6, 1e-3f);  // the scaled sphere's top at y = 4
    EXPECT_EQ(hits[1].object, &low);
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
    // The turned plate is met where its turned face stands, and missed beside it.
    EXPECT_GT(ScenePicker::HitsAlong(scene(), {{5, 0, -10}, {0, 0, 1}}).size(), 0u);
    EXPECT_TRUE(ScenePicker::HitsAlong(scene(), {{5.9f, 0, -10}, {0, 0, 1}}).empty());

    ScenePicker picker;
    EXPECT_EQ(picker.Click({10, 10}, hits, nullptr), &high);
    EXPECT_EQ(picker.Click({11, 10}, hits, &high), &low);   // the same spot: the one under
    EXPECT_EQ(picker.Click({12, 11}, hits, &low), &high);   // and round again
    EXPECT_EQ(picker.Click({80, 10}, hits, &high), &high);  // elsewhere: the nearest
    EXPECT_EQ(picker.Click({80, 10}, {}, &high), nullptr);
}

}  // namespace
