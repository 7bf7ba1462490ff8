// The inspector's field editors: every field the game registers has a kind they edit, the
// value a new list element or a switched-on optional starts from is one the loader takes,
// and colours are read in each way the files write them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/editor/ui/FieldEditor.h"
#include "engine/core/Component.h"
#include "engine/data/DataContext.h"
#include "engine/data/FieldType.h"
#include "engine/data/TypeRegistry.h"
#include "game/RegisterGame.h"
#include "tests/testkit/SceneTest.h"

namespace {

class FieldEditorTest : public testkit::SceneTest {};

// An enum's picker offers its names.
std::vector<engine::Json> EnumNames(const engine::FieldType& type) {
    std::vector<engine::Json> names;
    if (const engine::EnumInfo* info = type.enumInfo())
        for (const auto& [name, value] : info->values)
            names.push_back(name);
    return names;
}

TEST_F(FieldEditorTest, EveryGameFieldIsEditableAndStartsFromAValueTheLoaderTakes) {
    RegisterGame();
    int fields = 0;
    for (const engine::TypeInfo* info : engine::TypeRegistry::All()) {
        if (info->kind != engine::TypeKind::Component || !info->createComponent) continue;
        std::unique_ptr<engine::Component> component = info->createComponent();
        info->ForEachField(
            info->fromComponent(*component), [&](const engine::FieldInfo& field, void* owner) {
                const std::string where =
                    info->name + "." + field.name + " (" + field.type.Describe() + ")";
                EXPECT_TRUE(field.type.editable()) << where;
                const engine::Json start = FieldEditor::DefaultFor(field.type, EnumNames);
                const engine::JsonDocument document =
                    engine::JsonDocument::Parse(start.dump(), "start.json");
                engine::DataContext context(document);
                field.read(owner, start, context);
                EXPECT_EQ(context.errors(), 0) << where << " from " << start;
                ++fields;
            });
    }
    EXPECT_GT(fields, 100);
    EXPECT_EQ(Errors(), 0u);
}

TEST(FieldEditorColourTest, ColoursAreReadAsTheFilesWriteThem) {
    struct Case {
        engine::Json written;
        ImVec4 read;
    };
    const Case cases[] = {
        {"#ff8000", {1, 128 / 255.0f, 0, 1}},
        {"#ff800040", {1, 128 / 255.0f, 0, 64 / 255.0f}},
        {engine::Json::array({0.5, 0.25, 1}), {0.5f, 0.25f, 1, 1}},
        {engine::Json::array({0.5, 0.25, 1, 0.1}), {0.5f, 0.25f, 1, 0.1f}},
        {"red", {1, 1, 1, 1}},
        {engine::Json(), {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const ImVec4 read = FieldEditor::ColourOf(c.written);
        EXPECT_FLOAT_EQ(read.x, c.read.x) << c.written;
        EXPECT_FLOAT_EQ(read.y, c.read.y) << c.written;
        EXPECT_FLOAT_EQ(read.z, c.read.z) << c.written;
        EXPECT_FLOAT_EQ(read.w, c.read.w) << c.written;
    }
    EXPECT_EQ(FieldEditor::Shown(engine::Json()), "(none)");
    EXPECT_EQ(FieldEditor::Shown("#Grid/Point 1"), "#Grid/Point 1");
}

}  // namespace
