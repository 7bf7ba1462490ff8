// Transforms: world and local values under rotated and scaled parents, reparenting, sibling
// order, Euler angles (degrees, applied z, then x, then y; y up, z forward), LookAt and
// Translate. Expected values are worked out by hand from those axes.
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::Space;
using engine::Transform;
using glm::vec3;

constexpr float kTolerance = 1e-4f;

using testkit::Near;

// The same rotation, whichever sign the quaternion has.
::testing::AssertionResult SameRotation(glm::quat actual, glm::quat expected) {
    if (std::abs(glm::dot(actual, expected)) > 1 - kTolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the rotations differ";
}

class TransformTest : public testkit::SceneTest {
  protected:
    // A parent at (10, 0, 0), turned 90 degrees about y (its +x points along world -z),
    // scaled by 2.
    static Transform& TurnedParent() {
        Transform& parent = Create("Parent").transform();
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalEulerAngles({0, 90, 0});
        parent.SetLocalScale(vec3(2));
        return parent;
    }
    static std::vector<std::string> Names(const std::vector<Transform*>& transforms) {
        std::vector<std::string> names;
        for (const Transform* t : transforms)
            names.push_back(t->name());
        return names;
    }
};

TEST_F(TransformTest, WorldValuesComposeThroughRotatedAndScaledParents) {
    Transform& parent = TurnedParent();
    Transform& child = Create("Child", &parent.gameObject()).transform();
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalScale({3, 1, 1});
    child.SetLocalEulerAngles({0, 90, 0});
    Transform& grandchild = Create("Grandchild", &child.gameObject()).transform();
    grandchild.SetLocalPosition({0, 0, 1});

    EXPECT_TRUE(Near(child.position(), {10, 0, -2}));
    EXPECT_TRUE(Near(child.lossyScale(), {6, 2, 2}));
    EXPECT_TRUE(Near(child.eulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(Near(child.forward(), {0, 0, -1}));
    // Child +z is parent +x, so the grandchild sits at parent (2, 0, 0): world (10, 0, -4).
    EXPECT_TRUE(Near(grandchild.position(), {10, 0, -4}));
    EXPECT_TRUE(Near(child.TransformPoint({0, 0, 1}), grandchild.position()));

    // Setting world values writes the local ones that produce them.
    child.SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(child.localPosition(), {0, 2, 0}));
    child.SetEulerAngles({0, 0, 0});
    EXPECT_TRUE(Near(child.localEulerAngles(), {0, 270, 0}));
    EXPECT_TRUE(Near(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldValuesOrTheLocalOnes) {
    struct Case {
        const char* name;
        bool worldPositionStays;
        vec3 localPosition, position, localScale, eulerAngles;
    };
    // The object starts as a root at (5, 0, 0), unrotated and unscaled.
    const Case cases[] = {
        {"keeping world values", true, {0, 0, -2.5f}, {5, 0, 0}, vec3(0.5f), {0, 0, 0}},
        {"keeping local values", false, {5, 0, 0}, {10, 0, -10}, vec3(1), {0, 90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = TurnedParent();
        Transform& moved = Create("Moved").transform();
        moved.SetLocalPosition({5, 0, 0});

        moved.SetParent(&parent, c.worldPositionStays);
        EXPECT_EQ(moved.parent(), &parent);
        EXPECT_TRUE(Near(moved.localPosition(), c.localPosition));
        EXPECT_TRUE(Near(moved.position(), c.position));
        EXPECT_TRUE(Near(moved.localScale(), c.localScale));
        EXPECT_TRUE(Near(moved.eulerAngles(), c.eulerAngles));

        // Back to a root the same way.
        const vec3 worldBefore = moved.position();
        moved.SetParent(nullptr, c.worldPositionStays);
        EXPECT_EQ(moved.parent(), nullptr);
        EXPECT_TRUE(Near(moved.position(), c.worldPositionStays ? worldBefore : c.localPosition));
        engine::World::Get().Reset();
    }
}

TEST_F(TransformTest, SetParentRefusesToMakeALoop) {
    Transform& a = Create("A").transform();
    Transform& b = Create("B", &a.gameObject()).transform();
    Transform& c = Create("C", &b.gameObject()).transform();
    a.SetParent(&c);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_FALSE(a.IsChildOf(c));
    EXPECT_EQ(&c.root(), &a);
}

TEST_F(TransformTest, SiblingIndexOrdersChildrenAndRoots) {
    auto& parent = Create("P");
    Transform& a = Create("A", &parent).transform();
    Transform& b = Create("B", &parent).transform();
    Transform& c = Create("C", &parent).transform();
    Transform& p = parent.transform();
    EXPECT_EQ(c.GetSiblingIndex(), 2);

    c.SetAsFirstSibling();
    EXPECT_EQ(Names(p.children()), (std::vector<std::string>{"C", "A", "B"}));
    c.SetSiblingIndex(1);
    EXPECT_EQ(Names(p.children()), (std::vector<std::string>{"A", "C", "B"}));
    a.SetAsLastSibling();
    EXPECT_EQ(Names(p.children()), (std::vector<std::string>{"C", "B", "A"}));
    b.SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(Names(p.children()), (std::vector<std::string>{"C", "A", "B"}));
    b.SetSiblingIndex(-3);  // clamped to the front
    EXPECT_EQ(Names(p.children()), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(p.GetChild(1), &c);
    EXPECT_EQ(p.Find("A"), &a);

    // A reparented object goes last among its new siblings; roots have an order too.
    Transform& root = Create("Root").transform();
    EXPECT_EQ(root.GetSiblingIndex(), 1);
    b.SetParent(nullptr);
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    root.SetAsFirstSibling();
    EXPECT_EQ(p.GetSiblingIndex(), 1);
    b.SetParent(&p);
    EXPECT_EQ(Names(p.children()), (std::vector<std::string>{"C", "A", "B"}));
}

struct EulerCase {
    const char* name;
    vec3 degrees;
    vec3 axis;      // a local axis
    vec3 expected;  // where it points after the rotation
};

class EulerTest : public TransformTest, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(EulerTest, AnglesTurnTheAxesZThenXThenY) {
    Transform& t = Create("T").transform();
    t.SetEulerAngles(GetParam().degrees);
    EXPECT_TRUE(Near(t.rotation() * GetParam().axis, GetParam().expected));
}

// Each pair of angles is chosen so that another order of application gives another result.
const EulerCase kEulerCases[] = {
    {"PitchDownTurnsForwardDown", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"YawTurnsForwardRight", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
    {"YawTurnsRightBack", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
    {"RollTurnsRightUp", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
    {"RollBeforeYaw", {0, 90, 90}, {0, 1, 0}, {0, 0, 1}},
    {"PitchBeforeYaw", {90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
    {"RollBeforePitch", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Axes, EulerTest, ::testing::ValuesIn(kEulerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, EulerAnglesRoundTripWrappedToZeroTo360) {
    struct Case {
        vec3 set, read;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{30, 45, 60}, {30, 45, 60}},
        {{-30, 200, 10}, {330, 200, 10}}, {{10, -90, 370}, {10, 270, 10}},
        {{80, 359, 1}, {80, 359, 1}},     {{-89, 0, -0.5f}, {271, 0, 359.5f}},
    };
    Transform& parent = Create("Parent").transform();
    parent.SetEulerAngles({10, 20, 30});
    Transform& child = Create("Child", &parent.gameObject()).transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<float>{c.set.x, c.set.y, c.set.z}));
        child.SetLocalEulerAngles(c.set);
        EXPECT_TRUE(Near(child.localEulerAngles(), c.read));
        child.SetEulerAngles(c.set);
        EXPECT_TRUE(Near(child.eulerAngles(), c.read));
        EXPECT_TRUE(SameRotation(child.rotation(), Transform::FromEulerDegrees(c.set)));
    }
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTargetWithUpKeptUp) {
    const vec3 targets[] = {{1, 0, 0}, {0, 0, -5}, {3, 4, 5}, {-2, -7, 1}, {0, 9, 0}};
    Transform& parent = Create("Parent").transform();
    parent.SetEulerAngles({0, 0, 45});
    parent.SetLocalScale(vec3(2));
    parent.SetPosition({1, 1, 1});
    for (bool parented : {false, true}) {
        Transform& t = Create("Looker", parented ? &parent.gameObject() : nullptr).transform();
        t.SetPosition({0, 0, 0});
        for (vec3 target : targets) {
            SCOPED_TRACE(testing::PrintToString(std::vector<float>{target.x, target.y, target.z}));
            t.LookAt(target);
            EXPECT_TRUE(Near(t.forward(), glm::normalize(target)));
            if (target.x != 0 || target.z != 0) {
                EXPECT_NEAR(t.right().y, 0, kTolerance);  // no roll
                EXPECT_GT(t.up().y, 0);
            }
        }
    }

    // Looking along +x is a quarter turn about y: right then points along -z.
    Transform& t = Create("T").transform();
    t.SetPosition({2, 0, 2});
    t.LookAt({7, 0, 2});
    EXPECT_TRUE(Near(t.eulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(t.right(), {0, 0, -1}));

    t.LookAt(t.position());  // no direction: the rotation stays
    EXPECT_TRUE(Near(t.eulerAngles(), {0, 90, 0}));
}

TEST_F(TransformTest, TranslateMovesAlongOwnAxesOrWorldAxesInWorldUnits) {
    struct Case {
        const char* name;
        Space space;
        vec3 offset, expected;
    };
    // The mover sits at world (10, 0, 0) under the turned parent and is turned 90 degrees
    // more about y itself: its forward is world -z.
    const Case cases[] = {
        {"self forward", Space::Self, {0, 0, 1}, {10, 0, -1}},
        {"self right", Space::Self, {1, 0, 0}, {9, 0, 0}},
        {"self up", Space::Self, {0, 2, 0}, {10, 2, 0}},
        {"world forward", Space::World, {0, 0, 1}, {10, 0, 1}},
        {"world mixed", Space::World, {1, 2, 3}, {11, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = TurnedParent();
        Transform& mover = Create("Mover", &parent.gameObject()).transform();
        mover.SetLocalEulerAngles({0, 90, 0});
        mover.Translate(c.offset, c.space);
        EXPECT_TRUE(Near(mover.position(), c.expected));
        engine::World::Get().Reset();
    }
    Transform& t = Create("Default").transform();
    t.SetEulerAngles({0, 90, 0});
    t.Translate({0, 0, 1});  // Self by default
    EXPECT_TRUE(Near(t.position(), {1, 0, 0}));
}

// The list of changed transforms holds each changed one once, not the children that moved
// with it, and never one whose memory has gone.
TEST_F(TransformTest, TheChangedListHoldsEachChangedTransformOnceUntilCleared) {
    Transform& parent = Create("Parent").transform();
    Transform& child = Create("Child", &parent.gameObject()).transform();
    Transform& other = Create("Other").transform();
    Transform::ClearChanged();

    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    other.SetLocalScale(vec3(2));
    EXPECT_EQ(Names(Transform::changed()), (std::vector<std::string>{"Parent", "Other"}));
    EXPECT_FALSE(child.inChanged());  // moved, but only with its parent

    Transform::ClearChanged();
    EXPECT_TRUE(Transform::changed().empty());
    EXPECT_FALSE(other.inChanged());
    other.SetLocalPosition({0, 1, 0});
    EXPECT_EQ(Names(Transform::changed()), (std::vector<std::string>{"Other"}));

    // Freed memory leaves the list.
    parent.SetLocalPosition({2, 0, 0});
    engine::World::Get().Reset();
    EXPECT_TRUE(Transform::changed().empty());
}

}  // namespace
