// Finding components by type: a base type finds its subclasses, and a final type (found
// by its exact type, without a dynamic_cast) finds only itself, on the object and below.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/testkit/SceneTest.h"

namespace {

class Shape : public engine::Component {};
class Round final : public Shape {};
class Square final : public Shape {};
class Label final : public engine::Component {};

class GetComponentTest : public testkit::SceneTest {};

TEST_F(GetComponentTest, FinalTypesFindOnlyThemselvesBaseTypesFindEverySubclass) {
    engine::SceneObject& parent = Create("Parent");
    Square& square = parent.AddComponent<Square>();
    Round& round = parent.AddComponent<Round>();
    engine::SceneObject& child = Create("Child", &parent);
    Label& label = child.AddComponent<Label>();

    EXPECT_EQ(parent.GetComponent<Round>(), &round);
    EXPECT_EQ(parent.GetComponent<Square>(), &square);
    EXPECT_EQ(parent.GetComponent<Shape>(), &square);  // the first that is one
    EXPECT_EQ(parent.GetComponents<Shape>().size(), 2u);
    EXPECT_EQ(parent.GetComponents<Round>(), (std::vector<Round*>{&round}));
    EXPECT_EQ(parent.GetComponent<Label>(), nullptr);
    EXPECT_EQ(parent.GetComponentInChildren<Label>(), &label);
    EXPECT_EQ(child.GetComponent<Round>(), nullptr);
}

}  // namespace
