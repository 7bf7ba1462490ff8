// MeshBatch: which renderers a batch gathers (down to the next enabled batch, active and
// enabled ones, none shrunk to nothing), that each renderer has exactly one drawer, the
// parts' poses relative to the batch's object, and when the version grows (a look or a
// pose below changed) and when not (the batch's object moved, nothing changed).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::MeshBatch;
using engine::MeshRenderer;
using engine::PrimitiveMesh;
using engine::SceneObject;

class MeshBatchTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::RegisterRender();
        red_.color = {1, 0, 0, 1};
    }

    MeshRenderer& Mesh(SceneObject& object, PrimitiveMesh shape) {
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = shape;
        renderer.sharedMaterials = {&red_};
        return renderer;
    }

    static std::vector<PrimitiveMesh> Shapes(const MeshBatch& batch) {
        std::vector<PrimitiveMesh> shapes;
        for (const MeshBatch::Part& part : batch.parts())
            shapes.push_back(part.mesh);
        return shapes;
    }

    engine::Material red_;
};

// figure (batch, box)
//   arm (sphere)
//     hand (capsule)
//   head (batch, cone)
//     hat (torus)
//   hidden (inactive, cylinder)
//   off (plane, renderer disabled)
//   gone (quad, scale 0)
// outside (rounded box)
TEST_F(MeshBatchTest, ABatchGathersWhatIsBelowItDownToTheNextBatchAndEachRendererHasOneDrawer) {
    SceneObject& figure = Create("figure");
    auto& batch = figure.AddComponent<MeshBatch>();
    MeshRenderer& body = Mesh(figure, PrimitiveMesh::Box);
    SceneObject& arm = Create("arm", &figure);
    MeshRenderer& armMesh = Mesh(arm, PrimitiveMesh::Sphere);
    MeshRenderer& handMesh = Mesh(Create("hand", &arm), PrimitiveMesh::Capsule);
    SceneObject& head = Create("head", &figure);
    auto& headBatch = head.AddComponent<MeshBatch>();
    MeshRenderer& skull = Mesh(head, PrimitiveMesh::Cone);
    MeshRenderer& hat = Mesh(Create("hat", &head), PrimitiveMesh::Torus);
    SceneObject& hidden = Create("hidden", &figure);
    Mesh(hidden, PrimitiveMesh::Cylinder);
    hidden.SetActive(false);
    Mesh(Create("off", &figure), PrimitiveMesh::Plane).SetEnabled(false);
    SceneObject& gone = Create("gone", &figure);
    gone.transform().SetLocalScale(glm::vec3(0.0f));
    Mesh(gone, PrimitiveMesh::Quad);
    MeshRenderer& outside = Mesh(Create("outside"), PrimitiveMesh::RoundedBox);

    batch.Refresh();
    headBatch.Refresh();
    EXPECT_EQ(Shapes(batch),
              (std::vector{PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule}));
    EXPECT_EQ(Shapes(headBatch), (std::vector{PrimitiveMesh::Cone, PrimitiveMesh::Torus}));
    for (const MeshRenderer* mine : {&body, &armMesh, &handMesh})
        EXPECT_EQ(MeshBatch::Of(*mine), &batch);
    for (const MeshRenderer* mine : {&skull, &hat})
        EXPECT_EQ(MeshBatch::Of(*mine), &headBatch);
    EXPECT_EQ(MeshBatch::Of(outside), nullptr) << "no batch above: it draws itself";

    // The head's batch switched off: the figure's batch draws the head too.
    headBatch.SetEnabled(false);
    batch.Refresh();
    EXPECT_EQ(MeshBatch::Of(hat), &batch);
    EXPECT_EQ(Shapes(batch),
              (std::vector{PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                           PrimitiveMesh::Cone, PrimitiveMesh::Torus}));
}

TEST_F(MeshBatchTest, PartsArePosedRelativeToTheBatchAndTheVersionGrowsOnlyWhenOneChanges) {
    SceneObject& figure = Create("figure");
    figure.transform().SetPosition({5, 0, 2});
    figure.transform().SetLocalScale(glm::vec3(3.0f));
    auto& batch = figure.AddComponent<MeshBatch>();
    SceneObject& arm = Create("arm", &figure);
    arm.transform().SetLocalPosition({1, 2, 0});
    arm.transform().SetLocalEulerAngles({0, 90, 0});
    SceneObject& hand = Create("hand", &arm);
    hand.transform().SetLocalPosition({0, 0, 1});
    hand.transform().SetLocalScale({0.5f, 2, 1});
    MeshRenderer& handMesh = Mesh(hand, PrimitiveMesh::Sphere);

    batch.Refresh();
    ASSERT_EQ(batch.parts().size(), 1u);
    // The hand's point (0, 0, 1) in the arm is turned a quarter round y to (1, 0, 0), then
    // moved by (1, 2, 0); the batch object's own place and scale are not in the pose.
    const glm::mat4 pose = batch.parts()[0].pose;
    const glm::vec3 origin(pose * glm::vec4(0, 0, 0, 1));
    EXPECT_NEAR(origin.x, 2, 1e-5f);
    EXPECT_NEAR(origin.y, 2, 1e-5f);
    EXPECT_NEAR(origin.z, 0, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(pose[1])), 2, 1e-5f) << "the hand's own scale";
    EXPECT_EQ(batch.parts()[0].color, glm::vec4(1, 0, 0, 1));

    const auto first = batch.version();
    EXPECT_GT(first, 0u);
    batch.Refresh();
    EXPECT_EQ(batch.version(), first) << "nothing changed";
    figure.transform().SetPosition({-4, 1, 0});
    figure.transform().SetEulerAngles({0, 30, 0});
    batch.Refresh();
    EXPECT_EQ(batch.version(), first) << "the batch is drawn where its object is";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"a part moved",
         [&] {
             hand.transform().SetLocalPosition({0, 1, 1});
         }},
        {"a part's parent turned",
         [&] {
             arm.transform().SetLocalEulerAngles({10, 90, 0});
         }},
        {"a tint on its own material",
         [&] {
             handMesh.material()->color = {0, 1, 0, 1};
         }},
        {"its shape", [&] { handMesh.mesh = PrimitiveMesh::Capsule; }},
        {"switched off", [&] { handMesh.SetEnabled(false); }},
        {"switched on again", [&] { handMesh.SetEnabled(true); }},
        {"its feet", [&] { batch.footShade = 0.5f; }},
    };
    auto last = batch.version();
    for (const Change& change : changes) {
        change.make();
        batch.Refresh();
        EXPECT_GT(batch.version(), last) << change.what;
        last = batch.version();
    }
    EXPECT_EQ(batch.parts()[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(batch.parts()[0].mesh, PrimitiveMesh::Capsule);
}

TEST_F(MeshBatchTest, VersionsAreUniqueAcrossBatches) {
    auto& a = Create("a").AddComponent<MeshBatch>();
    auto& b = Create("b").AddComponent<MeshBatch>();
    a.Refresh();
    b.Refresh();
    EXPECT_NE(a.version(), b.version()) << "a cache keyed by batch never mistakes one for another";
    EXPECT_GT(a.version(), 0u);
    EXPECT_TRUE(a.parts().empty());
}

}  // namespace
