// The inspector's field editors: every field the game registers has a kind they edit, the
// value a new list element or a switched-on optional starts from is one the loader takes,
// colours are read in each way the files write them, and each kind is edited by the
// pointer and the keys (ImGui's frames run here without a window) as one commit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/editor/ui/FieldEditor.h"

#include <imgui.h>
#include "engine/core/Component.h"
#include "engine/data/DataContext.h"
#include "engine/data/FieldType.h"
#include "engine/data/TypeRegistry.h"
#include "engine/vcam/VirtualCamera.h"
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

namespace {

using engine::FieldKind;
using engine::FieldType;
using engine::Json;

// What a person does to a field's editor: ImGui's own frames, without a window, with the
// mouse and the keys set by hand.
struct Act {
    enum Kind { ClickFirst, ClickLast, ClickAway, Type, SelectAll, Enter, Down, Space } kind;
    std::string text;
};

class FieldEditorUiTest : public testkit::SceneTest {
  protected:
    enum Key { kEnter = 1, kA, kDown, kSpace, kTab };
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();  // a record's fields come from the registry
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60;
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;  // a picker's list by the keys
        io.KeyMap[ImGuiKey_Enter] = kEnter;
        io.KeyMap[ImGuiKey_A] = kA;
        io.KeyMap[ImGuiKey_DownArrow] = kDown;
        io.KeyMap[ImGuiKey_Space] = kSpace;
        io.KeyMap[ImGuiKey_Tab] = kTab;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        Frame();  // ImGui's first frame sets up its windows
    }
    void TearDown() override {
        ImGui::DestroyContext();
        SceneTest::TearDown();
    }

    // One frame of the field's editor over the field as it is stored; a commit stores it.
    void Frame() {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 600));
        ImGui::Begin("inspector", nullptr, ImGuiWindowFlags_NoDecoration);
        first_ = ImGui::GetCursorScreenPos();
        if (type_) {
            Json value = stored_;
            ImGui::SetNextItemOpen(true);  // lists and records shown open
            if (editor_.Field("field", *type_, value, Candidates) == FieldEditor::Result::Commit) {
                stored_ = value;
                ++commits_;
            }
            last_ = ImGui::GetItemRectMin();
            lastSize_ = ImGui::GetItemRectSize();
        }
        ImGui::End();
        ImGui::Render();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Click(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        Frame();
        io.MouseDown[0] = true;
        Frame();
        io.MouseDown[0] = false;
        Frames(2);
    }
    void Press(int key, bool ctrl = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = ctrl;
        io.KeysDown[key] = true;
        Frame();
        io.KeysDown[key] = false;
        io.KeyCtrl = false;
        Frames(2);
    }
    // Edits a field of `type` holding `start` by `acts`; the value it then holds.
    Json Edit(const FieldType& type, Json start, const std::vector<Act>& acts) {
        type_ = &type;
        stored_ = std::move(start);
        commits_ = 0;
        editor_.Forget();
        Frames(2);
        for (const Act& act : acts) {
            const ImVec2 lastMiddle(last_.x + 10, last_.y + lastSize_.y / 2);
            switch (act.kind) {
                case Act::ClickFirst:
                    Click(ImVec2(first_.x + 8, first_.y + 8));
                    break;
                case Act::ClickLast:
                    Click(lastMiddle);
                    break;
                case Act::ClickAway:
                    Click(ImVec2(700, 550));
                    break;
                case Act::Type:
                    ImGui::GetIO().AddInputCharactersUTF8(act.text.c_str());
                    Frames(2);
                    break;
                case Act::SelectAll:
                    Press(kA, true);
                    break;
                case Act::Enter:
                    Press(kEnter);
                    break;
                case Act::Down:
                    Press(kDown);
                    break;
                case Act::Space:
                    Press(kSpace);
                    break;
            }
        }
        Frames(2);
        type_ = nullptr;
        return stored_;
    }
    static std::vector<Json> Candidates(const FieldType& type) {
        if (type.kind == FieldKind::Enum) return {"Red", "Green", "Blue"};
        if (type.kind == FieldKind::Sound) return {"drop", "win"};
        return {"#Grid/Point 0", "#Grid/Point 1"};
    }

    FieldEditor editor_;
    const FieldType* type_ = nullptr;
    Json stored_;
    int commits_ = 0;
    ImVec2 first_, last_, lastSize_;
};

FieldType Kind(FieldKind kind, FieldKind element = FieldKind::Float) {
    FieldType type{kind, typeid(void), nullptr};
    if (kind == FieldKind::List || kind == FieldKind::Optional)
        type.element =
            std::make_shared<const FieldType>(FieldType{element, typeid(float), nullptr});
    return type;
}

TEST_F(FieldEditorUiTest, EachKindOfFieldIsEditedByThePointerAndTheKeysAsOneCommit) {
    using A = Act;
    const FieldType lens = engine::FieldTypeOf<engine::VirtualCamera::Lens>::Get();
    ASSERT_TRUE(lens.record());
    struct Case {
        const char* what;
        FieldType type;
        Json start;
        std::vector<Act> acts;
        Json edited;
    };
    const std::vector<Case> cases = {
        {"bool", Kind(FieldKind::Bool), false, {{A::ClickFirst}}, true},
        {"int", Kind(FieldKind::Int), 3, {{A::ClickFirst}, {A::Type, "17"}, {A::Enter}}, 17},
        {"float",
         Kind(FieldKind::Float),
         1.5,
         {{A::ClickFirst}, {A::Type, "2.25"}, {A::Enter}},
         2.25},
        {"string",
         Kind(FieldKind::String),
         "ab",
         {{A::ClickFirst}, {A::SelectAll}, {A::Type, "Chef"}, {A::Enter}},
         "Chef"},
        {"vector 2",
         Kind(FieldKind::Vec2),
         Json::array({1.0, 2.0}),
         {{A::ClickFirst}, {A::Type, "5"}, {A::Enter}},
         Json::array({5.0, 2.0})},
        {"vector 3",
         Kind(FieldKind::Vec3),
         Json::array({1.0, 2.0, 3.0}),
         {{A::ClickFirst}, {A::Type, "-4"}, {A::Enter}},
         Json::array({-4.0, 2.0, 3.0})},
        {"rotation",
         Kind(FieldKind::Rotation),
         Json::array({0.0, 90.0, 0.0}),
         {{A::ClickFirst}, {A::Type, "45"}, {A::Enter}},
         Json::array({45.0, 90.0, 0.0})},
        {"layer mask",
         Kind(FieldKind::LayerMask),
         Json(std::uint64_t{1024}),
         {{A::ClickFirst}, {A::Type, "FF"}, {A::Enter}},
         Json(std::uint64_t{255})},
        {"colour",
         Kind(FieldKind::Colour),
         "#ff0000ff",
         {{A::ClickFirst}, {A::SelectAll}, {A::Type, "0000FFFF"}, {A::Enter}},
         Json::array({0.0, 0.0, 1.0, 1.0})},
        {"enum", Kind(FieldKind::Enum), "Red", {{A::ClickFirst}, {A::Down}, {A::Space}}, "Green"},
        {"reference",
         Kind(FieldKind::Reference),
         Json(),
         {{A::ClickFirst}, {A::Down}, {A::Space}},
         "#Grid/Point 0"},
        {"asset",
         Kind(FieldKind::Asset),
         "#Grid/Point 0",
         {{A::ClickFirst}, {A::Down}, {A::Space}},
         "#Grid/Point 1"},
        {"hook",
         Kind(FieldKind::Hook),
         Json::array(),
         {{A::ClickFirst},
          {A::SelectAll},
          {A::Type, R"([{"target": "#chef", "method": "Play"}])"},
          {A::ClickAway}},
         Json::parse(R"([{"target": "#chef", "method": "Play"}])")},
        {"list",
         Kind(FieldKind::List),
         Json::array({1.0}),
         {{A::ClickLast}},
         Json::array({1.0, 0.0})},
        {"optional", Kind(FieldKind::Optional), Json(), {{A::ClickFirst}}, 0.0},
    };
    for (const Case& c : cases) {
        const Json edited = Edit(c.type, c.start, c.acts);
        EXPECT_EQ(commits_, 1) << c.what;
        if (c.edited.is_array() && c.edited.size() == 4 && c.type.kind == FieldKind::Colour) {
            ASSERT_TRUE(edited.is_array() && edited.size() == 4) << c.what << ": " << edited;
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(edited[i].get<double>(), c.edited[i].get<double>(), 1e-3) << c.what;
        } else {
            EXPECT_EQ(edited, c.edited) << c.what;
        }
    }
}

// Typing is held until the box is left: the field does not change under the person's hands.
TEST_F(FieldEditorUiTest, ANumberBeingTypedIsNotCommittedUntilTheBoxIsLeft) {
    const FieldType number = Kind(FieldKind::Float);
    EXPECT_EQ(Edit(number, 1.0, {{Act::ClickFirst}, {Act::Type, "8"}}), 1.0);
    EXPECT_EQ(commits_, 0);
    EXPECT_EQ(Edit(number, 1.0, {{Act::ClickFirst}, {Act::Type, "8"}, {Act::ClickAway}}), 8.0);
    EXPECT_EQ(commits_, 1);
}

}  // namespace
