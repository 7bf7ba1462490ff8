// The type names log lines use: the name a scene file gives a component, whatever C++
// namespace the class sits in.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "tests/testkit/SceneTest.h"

namespace com::bramvik::game {
// The expected name drops com, bramvik and game but keeps the unusual capitals of the class, so
// the readable name is cut from the full one, not reformatted.
class UImanager : public engine::Component {};
namespace inner {
class LevelManager : public engine::Component {};
}  // namespace inner
}  // namespace com::bramvik::game

namespace {

class LocalHelper : public engine::Component {};

// Holding type by reference is sound, because typeid yields an object that lives until the program
// ends.
struct NameCase {
    const char* name;
    const std::type_info& type;
    const char* readable;
};

// In the TemplateArgument case the namespaces go inside the angle brackets as well as before Ref,
// so cutting at the last "::" would not do: that leaves "UImanager>".
const NameCase kCases[] = {
    {"GameNamespace", typeid(com::bramvik::game::UImanager), "UImanager"},
    {"NestedNamespace", typeid(com::bramvik::game::inner::LevelManager), "LevelManager"},
    {"EngineNamespace", typeid(engine::Transform), "Transform"},
    {"AnonymousNamespace", typeid(LocalHelper), "LocalHelper"},
    {"TemplateArgument", typeid(engine::Ref<com::bramvik::game::UImanager>), "Ref<UImanager>"},
};

class TypeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(TypeNameTest, NamesTheTypeWithoutItsNamespaces) {
    EXPECT_EQ(engine::Object::ReadableName(GetParam().type), GetParam().readable);
}

// The name field becomes the test's suffix, so it must be unique here and free of spaces.
INSTANTIATE_TEST_SUITE_P(Types, TypeNameTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ComponentTypeNameTest : public testkit::SceneTest {};

TEST_F(ComponentTypeNameTest, AComponentNamesItsOwnTypeAsTheSceneDoes) {
    auto& screens = Create("Screens").AddComponent<com::bramvik::game::UImanager>();
    EXPECT_EQ(screens.TypeName(), "UImanager");
}

}  // namespace
