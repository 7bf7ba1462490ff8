// Finding components by type answers from the world's index by type; it must give what
// a walk of the loaded scenes gives (scene load order, then hierarchy order, the
// persistent scene last), in the same order, through every kind of change.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "tests/testkit/SceneTest.h"

namespace {

class Shape : public engine::Component {};
class Round final : public Shape {};
class Square : public Shape {};
class Cube final : public Square {};

class FindByTypeTest : public testkit::SceneTest {
  protected:
    // The walk, as the world visits its components.
    template <typename T>
    static std::vector<T*> Walked(bool includeInactive) {
        std::vector<T*> found;
        engine::World::Get().VisitComponents(includeInactive, [&](engine::Component& component) {
            if (auto* match = dynamic_cast<T*>(&component)) found.push_back(match);
            return true;
        });
        return found;
    }
    template <typename T>
    static void ExpectSameAsTheWalk(const char* after) {
        SCOPED_TRACE(after);
        for (bool inactive : {false, true}) {
            const std::vector<T*> walked = Walked<T>(inactive);
            EXPECT_EQ(engine::Component::FindObjectsOfType<T>(inactive), walked);
            EXPECT_EQ(engine::Component::FindObjectOfType<T>(inactive),
                      walked.empty() ? nullptr : walked.front());
        }
    }
    static void ExpectAllSameAsTheWalk(const char* after) {
        ExpectSameAsTheWalk<Shape>(after);
        ExpectSameAsTheWalk<Round>(after);
        ExpectSameAsTheWalk<Square>(after);
        ExpectSameAsTheWalk<Cube>(after);
        ExpectSameAsTheWalk<engine::Transform>(after);
    }
};

TEST_F(FindByTypeTest, TheIndexGivesWhatTheWalkGivesInTheSameOrder) {
    engine::World& world = engine::World::Get();
    engine::SceneObject& a = Create("A");
    engine::SceneObject& b = Create("B");
    engine::SceneObject& a1 = Create("A1", &a);
    // Made last, but standing first in the hierarchy walk.
    b.AddComponent<Cube>();
    a1.AddComponent<Round>();
    a.AddComponent<Square>();
    a.AddComponent<Round>();
    ExpectAllSameAsTheWalk("building");

    engine::Scene& second = world.CreateScene("Second");
    engine::SceneObject& c = world.CreateObject("C", nullptr, &second);
    c.AddComponent<Round>();
    engine::SceneObject& kept = Create("Kept");
    kept.AddComponent<Cube>();
    world.DontDestroyOnLoad(kept);
    // Templates are outside every loaded scene.
    world.CreateObject("Template", nullptr, &world.templateScene()).AddComponent<Round>();
    ExpectAllSameAsTheWalk("a second scene, a persistent object and a template");

    a1.SetActive(false);
    ExpectAllSameAsTheWalk("a child switched off");
    a.SetActive(false);
    a1.SetActive(true);  // still inside an inactive parent
    ExpectAllSameAsTheWalk("its parent switched off");
    a.SetActive(true);

    a1.transform().SetParent(&b.transform());
    ExpectAllSameAsTheWalk("a child moved under a later root");
    b.transform().SetAsFirstSibling();
    ExpectAllSameAsTheWalk("a root moved first");
    a1.transform().SetParent(nullptr);
    a1.transform().SetSiblingIndex(0);
    ExpectAllSameAsTheWalk("a child made the first root");

    world.Destroy(*a.GetComponent<Square>());  // pending until the end of the frame
    world.Destroy(c);
    ExpectAllSameAsTheWalk("destruction asked");
    Step(1);
    ExpectAllSameAsTheWalk("destroyed");

    world.UnloadScene(second);
    b.AddComponent<Square>();
    ExpectAllSameAsTheWalk("a scene unloaded and a component added");

    // Edited scenes set aside while copies of them play are out of every search.
    world.SetScenesAside();
    engine::Scene& played = world.CreateScene("Played");
    world.CreateObject("Copy", nullptr, &played).AddComponent<Round>();
    ExpectAllSameAsTheWalk("the scenes set aside");
    world.BringScenesBack();
    ExpectAllSameAsTheWalk("the scenes brought back");
}

// The last lookup below an object is kept; it must still be right after each change to
// what the object's tree holds.
TEST_F(FindByTypeTest, AKeptLookupBelowAnObjectFollowsEveryChange) {
    engine::World& world = engine::World::Get();
    engine::SceneObject& root = Create("Root");
    engine::SceneObject& child = Create("Child", &root);
    engine::SceneObject& grandchild = Create("Grandchild", &child);
    EXPECT_EQ(root.GetComponentInChildren<Round>(), nullptr);

    Round& deep = grandchild.AddComponent<Round>();
    EXPECT_EQ(root.GetComponentInChildren<Round>(), &deep);  // added below
    Round& near = child.AddComponent<Round>();
    EXPECT_EQ(root.GetComponentInChildren<Round>(), &near);
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Round>(), nullptr);  // switched off
    EXPECT_EQ(root.GetComponentInChildren<Round>(true), &near);
    child.SetActive(true);
    EXPECT_EQ(root.GetComponentInChildren<Round>(), &near);
    world.DestroyImmediate(near);
    EXPECT_EQ(root.GetComponentInChildren<Round>(), &deep);  // removed
    grandchild.transform().SetParent(nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Round>(), nullptr);  // moved out
    grandchild.transform().SetParent(&root.transform());
    engine::SceneObject& late = Create("Late", &root);
    Round& first = late.AddComponent<Round>();
    EXPECT_EQ(root.GetComponentInChildren<Round>(), &deep);
    late.transform().SetAsFirstSibling();
    EXPECT_EQ(root.GetComponentInChildren<Round>(), &first);  // reordered
    world.DestroyImmediate(late);
    EXPECT_EQ(root.GetComponentInChildren<Round>(), &deep);  // child destroyed
}

}  // namespace
