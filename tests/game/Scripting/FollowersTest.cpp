// Transform followers: each one's rule, during play.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "game/Utils/BillboardSprite.h"
#include "game/Utils/CopyCameraOrthoZoom.h"
#include "game/Utils/IgnoreParentRotation.h"
#include "game/Utils/LockTransformAxis.h"
#include "game/Utils/SceneObjectAttacher.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

using testkit::Near;

namespace {

// Checks the components that derive one object's transform, or a camera's size, from another
// object or from fixed values. Each test builds a small scene, changes one input at a time and
// steps a frame before reading the result, since the components act during the step and not when a
// field is set. Rotations are compared through the absolute dot product of two unit quaternions,
// because q and -q are the same rotation.
class FollowersTest : public testkit::SceneTest {};

// All four components are non-zero, so zeroing any one of them gives a visibly different rotation.
// The glm constructor takes w first, then x, y, z.
glm::quat Turned() {
    return glm::normalize(glm::quat(0.5f, 0.3f, -0.6f, 0.55f));
}

TEST_F(FollowersTest, LockTransformAxisPinsTheChosenPartsInPlayOnlyWhenAsked) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*set)(LockTransformAxis&);
        glm::vec3 position;
        glm::vec3 scale;
        glm::quat rawRotation;  // before the transform makes it unit length again
    };
    const glm::quat q = Turned();
    // A locked position part becomes 0, a locked scale part 1 and a locked rotation component 0.
    // What is left of the rotation is made unit length again; with all four components gone there
    // is no length to divide by, and the identity is expected.
    const Case cases[] = {
        {"nothing locked", [](LockTransformAxis&) {}, {1, 2, 3}, {2, 3, 4}, q},
        {"position x and z",
         [](LockTransformAxis& l) { l.PositionX = l.PositionZ = true; },
         {0, 2, 0},
         {2, 3, 4},
         q},
        {"scale y", [](LockTransformAxis& l) { l.ScaleY = true; }, {1, 2, 3}, {2, 1, 4}, q},
        {"rotation x and z: the twist about y",
         [](LockTransformAxis& l) { l.RotationX = l.RotationZ = true; },
         {1, 2, 3},
         {2, 3, 4},
         glm::quat(q.w, 0, q.y, 0)},
        {"rotation w",
         [](LockTransformAxis& l) { l.RotationW = true; },
         {1, 2, 3},
         {2, 3, 4},
         glm::quat(0, q.x, q.y, q.z)},
        {"all four rotation components: none left",
         [](LockTransformAxis& l) { l.RotationX = l.RotationY = l.RotationZ = l.RotationW = true; },
         {1, 2, 3},
         {2, 3, 4},
         glm::quat(1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty world, or objects from the previous one would still be stepped.
        testkit::ResetEverything();
        auto& object = Create("Locked");
        object.transform().SetPosition({1, 2, 3});
        object.transform().SetRotation(q);
        object.transform().SetLocalScale({2, 3, 4});
        auto& lock = object.AddComponent<LockTransformAxis>();
        c.set(lock);
        // The locks are already chosen here, so an unchanged position shows that the play flag
        // alone holds them back.
        Step(2);
        EXPECT_TRUE(Near(object.transform().position(), {1, 2, 3})) << "asleep in play";
        lock.WorkInPlayMode = true;
        Step();
        EXPECT_TRUE(Near(object.transform().position(), c.position));
        EXPECT_TRUE(Near(object.transform().localScale(), c.scale));
        // The table holds the components as the lock leaves them; normalizing gives the rotation
        // that the transform reports.
        const glm::quat expected = glm::normalize(c.rawRotation);
        EXPECT_NEAR(std::abs(glm::dot(object.transform().rotation(), expected)), 1, 1e-5f);
    }
}

// Moves one attacher through its modes in turn, so each expected position also depends on the
// steps before it.
TEST_F(FollowersTest, SceneObjectAttacherFollowsTheParentOrItsLastChildPlusTheOffset) {
    auto& parent = Create("Parent");
    parent.transform().SetPosition({5, 0, 0});
    auto& first = Create("First", &parent);
    first.transform().SetLocalPosition({0, 1, 0});
    auto& follower = Create("Follower");
    // A rotation of its own, checked further down to show that following touches only the
    // position.
    follower.transform().SetRotation(Turned());
    auto& attacher = follower.AddComponent<SceneObjectAttacher>();
    attacher.parent = &parent.transform();
    attacher.offset = {0, 0, 2};
    Step();
    EXPECT_TRUE(Near(follower.transform().position(), {0, 0, 0})) << "asleep in play";
    attacher.workInPlayMode = true;
    Step();
    EXPECT_TRUE(Near(follower.transform().position(), {5, 0, 0})) << "the offset is ignored";
    attacher.useParentLastChild = true;
    Step();
    // The child's world position (5, 0, 0) + (0, 1, 0) = (5, 1, 0), plus the offset (0, 0, 2).
    EXPECT_TRUE(Near(follower.transform().position(), {5, 1, 2}));
    auto& second = Create("Second", &parent);
    second.transform().SetLocalPosition({0, 3, 0});
    Step();
    // The last child is looked up again on a later frame, not kept from the first: (5, 3, 0) + (0,
    // 0, 2).
    EXPECT_TRUE(Near(follower.transform().position(), {5, 3, 2})) << "the new last child";
    EXPECT_NEAR(std::abs(glm::dot(follower.transform().rotation(), Turned())), 1, 1e-5f);

    auto& empty = Create("Empty");
    attacher.parent = &empty.transform();
    Step();
    EXPECT_TRUE(Near(follower.transform().position(), {5, 3, 2})) << "no child: stays";
    attacher.parent = nullptr;
    // A null parent must pass through a frame without logging an error.
    Step();
    EXPECT_EQ(Errors(), 0u);
}

// The component's parent field names the object to copy from, which here is not the copier's
// parent in the hierarchy.
TEST_F(FollowersTest, IgnoreParentRotationCopiesWorldOrLocalRotation) {
    auto& source = Create("SourceParent");
    source.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto& sourceChild = Create("Source", &source);
    sourceChild.transform().SetLocalRotation(
        glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    auto& holder = Create("Holder");
    // The holder's own turn makes the copier's world and local rotations differ, so copying into
    // the wrong one of the two would fail.
    holder.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    auto& copier = Create("Copier", &holder);
    auto& ignore = copier.AddComponent<IgnoreParentRotation>();
    ignore.parent = &sourceChild.transform();
    Step();
    EXPECT_NEAR(
        std::abs(glm::dot(copier.transform().rotation(), sourceChild.transform().rotation())), 1,
        1e-5f);
    // From here the copier's local rotation must equal the source's 30 degrees about x, without
    // the 90 degrees that the source inherits.
    ignore.local = true;
    Step();
    EXPECT_NEAR(std::abs(glm::dot(copier.transform().localRotation(),
                                  sourceChild.transform().localRotation())),
                1, 1e-5f);
}

// The facing direction runs from the object to the camera's position, not against the camera's
// view direction, so an object behind the camera still turns towards it.
TEST_F(FollowersTest, ABillboardFindsTheMainCameraOnceAndFacesItsPositionEvenFromBehind) {
    auto& cameraObject = Create("Camera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    cameraObject.transform().SetPosition({0, 10, -10});
    // Looking from (0, 10, -10) at the origin puts (0, 12, -14) behind the view, which the second
    // billboard needs.
    cameraObject.transform().LookAt({0, 0, 0});
    auto& inFront = Create("InFront");
    auto& behind = Create("Behind");
    behind.transform().SetPosition({0, 12, -14});  // behind the camera
    auto& front = inFront.AddComponent<BillboardSprite>();
    behind.AddComponent<BillboardSprite>();
    Step();
    EXPECT_EQ(front.main.get(), &camera);
    EXPECT_EQ(front.mainCamera.get(), &cameraObject.transform());
    for (engine::SceneObject* object : {&inFront, &behind}) {
        const glm::vec3 toCamera =
            glm::normalize(cameraObject.transform().position() - object->transform().position());
        EXPECT_TRUE(Near(object->transform().forward(), toCamera, 1e-4f)) << object->name;
    }
    // Kept once found, even when another camera becomes the main one.
    cameraObject.tag = "Untagged";
    auto& other = Create("Other");
    other.tag = "MainCamera";
    other.AddComponent<engine::Camera>();
    other.transform().SetPosition({10, 0, 0});
    cameraObject.transform().SetPosition({0, 10, 10});
    Step();
    // The billboard is at the origin, so the first camera at (0, 10, 10) gives this direction;
    // following the newly tagged one at (10, 0, 0) would give (1, 0, 0).
    EXPECT_TRUE(Near(inFront.transform().forward(), glm::normalize(glm::vec3(0, 10, 10))));
}

// A billboard turns only when what it faces from could have changed; each of those changes
// alone must turn it again.
TEST_F(FollowersTest, ABillboardTurnsAgainWhenItsParentTheCameraOrItsOwnPoseChanges) {
    auto& cameraObject = Create("Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.transform().SetPosition({0, 10, -10});
    auto& holder = Create("Holder");
    auto& label = Create("Label", &holder);
    // Off the holder's origin, so that turning the holder also moves the label in world space.
    label.transform().SetLocalPosition({1, 0, 0});
    label.AddComponent<BillboardSprite>();
    // Reads both positions at each call, so the same check holds after every change below.
    const auto facesTheCamera = [&] {
        const glm::vec3 toCamera =
            glm::normalize(cameraObject.transform().position() - label.transform().position());
        return Near(label.transform().forward(), toCamera, 1e-4f);
    };
    Step();
    EXPECT_TRUE(facesTheCamera());
    // The label's local pose is untouched, so a check that watched only local values would miss
    // this change.
    holder.transform().SetRotation(Turned());  // the parent turns, the label's pose stays
    Step();
    EXPECT_TRUE(facesTheCamera()) << "after the parent turned";
    holder.transform().SetPosition({3, 0, 2});
    Step();
    EXPECT_TRUE(facesTheCamera()) << "after the parent moved";
    cameraObject.transform().SetPosition({-6, 4, 8});
    Step();
    EXPECT_TRUE(facesTheCamera()) << "after the camera moved";
    label.transform().SetLocalRotation(Turned());  // something else turned it away
    Step();
    EXPECT_TRUE(facesTheCamera()) << "after its own rotation was changed";
}

// Both camera references are set by hand, and a single frame must be enough for the size to carry
// over.
TEST_F(FollowersTest, CopyCameraOrthoZoomCopiesTheSizeAfterTheUpdates) {
    auto& source = Create("Source").AddComponent<engine::Camera>();
    auto& copy = Create("Copy").AddComponent<engine::Camera>();
    source.orthographicSize = 7.5f;
    auto& copier = Create("Copier").AddComponent<CopyCameraOrthoZoom>();
    copier.thisCamera = &copy;
    copier.sourceCamera = &source;
    Step();
    EXPECT_FLOAT_EQ(copy.orthographicSize, 7.5f);
}

}  // namespace
