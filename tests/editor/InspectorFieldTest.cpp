// The inspector's edits, through the editor's generic field access: a table of one edit per
// kind of field, each undone, redone, saved and read back; a table of values the fields
// refuse (with what the loader says, and nothing changed); and sweeps that every field the
// game registers has a kind the inspector can edit, and that what it reads it can write.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/data/BuildList.h"
#include "engine/data/FieldType.h"
#include "engine/data/MethodRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/events/Hook.h"
#include "tests/editor/EditorFixture.h"

namespace {

enum class Pace { Slow, Brisk };

struct Part {
    int count = 0;
    engine::Ref<engine::SceneObject> at;
};

class KindSettings : public engine::Asset {
  public:
    int level = 0;
};

class OtherSettings : public engine::Asset {};

// One field of every kind.
class Kinds : public engine::Component {
  public:
    bool flag = false;
    int count = 0;
    float speed = 1;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    glm::quat turn{1, 0, 0, 0};
    engine::LayerMask mask;
    Pace pace = Pace::Slow;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Kinds> peer;
    KindSettings* settings = nullptr;
    engine::AudioClip clip;
    engine::Hook onFire;
    std::vector<int> steps;
    std::optional<float> limit;
    Part part;
    std::vector<Part> parts;
    void Fire() {}
};

void RegisterKinds() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterEnum<Pace>("Pace", {{"Slow", Pace::Slow}, {"Brisk", Pace::Brisk}});
    TypeRegistry::RegisterRecord<Part>("Part").Field("count", &Part::count).Field("at", &Part::at);
    TypeRegistry::RegisterAsset<KindSettings>("KindSettings").Field("level", &KindSettings::level);
    TypeRegistry::RegisterAsset<OtherSettings>("OtherKindSettings");
    TypeRegistry::RegisterComponent<Kinds>("Kinds")
        .Field("flag", &Kinds::flag)
        .Field("count", &Kinds::count)
        .Field("speed", &Kinds::speed)
        .Field("label", &Kinds::label)
        .Field("size", &Kinds::size)
        .Field("offset", &Kinds::offset)
        .Field("tint", &Kinds::tint)
        .Field("turn", &Kinds::turn)
        .Field("mask", &Kinds::mask)
        .Field("pace", &Kinds::pace)
        .Field("target", &Kinds::target)
        .Field("peer", &Kinds::peer)
        .Field("settings", &Kinds::settings)
        .Field("clip", &Kinds::clip)
        .Field("onFire", &Kinds::onFire)
        .Field("steps", &Kinds::steps)
        .Field("limit", &Kinds::limit)
        .Field("part", &Kinds::part)
        .Field("parts", &Kinds::parts);
    engine::MethodRegistry::Add<Kinds>("Kinds", "Fire", &Kinds::Fire);
}

class InspectorFieldTest : public editortest::EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        RegisterKinds();
        WriteText(Assets() / "Resources" / "Settings" / "Kind.json",
                  R"({"type": "KindSettings", "level": 3})");
        WriteText(Assets() / "Resources" / "Settings" / "OtherKind.json",
                  R"({"type": "OtherKindSettings"})");
        WriteText(SceneFile("Sandbox"), R"(// Every kind of field.
{"objects": [
  {"name": "Probe", "components": [{"type": "Kinds", "label": "start", "steps": [1, 2]}],
   "children": [{"name": "Tip"}]},
  {"name": "Other", "components": [{"type": "Kinds"}]},
  {"name": "Plain"}
]})");
        ASSERT_TRUE(editor_.Open("Sandbox"));
    }
    Kinds& Probe() const { return *editor_.Find("Probe")->GetComponent<Kinds>(); }
};

struct Edit {
    const char* field;
    engine::Json value;      // as the inspector sets it
    engine::Json readsBack;  // as GetField gives it afterwards
};

TEST_F(InspectorFieldTest, AnEditOfEveryKindIsUndoneRedoneSavedAndReadBack) {
    using engine::Json;
    const std::vector<Edit> edits = {
        {"flag", true, true},
        {"count", -7, -7},
        {"speed", 0.25, 0.25},
        {"label", "a \"quoted\" name", "a \"quoted\" name"},
        {"size", {1.5, -2}, {1.5, -2}},
        {"offset", {0.5, 0, -1}, {0.5, 0, -1}},
        {"tint", "#ff000080", Json::array({1.0, 0.0, 0.0, static_cast<double>(128 / 255.0f)})},
        {"turn", {0, 90, 0}, {0, 90, 0}},
        {"mask", Json::array({3, 8}), (1 << 3) | (1 << 8)},
        {"pace", "Brisk", "Brisk"},
        {"target", "#Probe/Tip", "#Probe/Tip"},
        {"peer", "#Other", "#Other:Kinds"},
        {"settings", "Settings/Kind", "Settings/Kind"},
        {"clip", "pickup", "pickup"},
        {"onFire", Json::parse(R"([{"target": "#Other:Kinds", "method": "Fire"}])"),
         Json::parse(R"([{"target": "#Other:Kinds", "method": "Fire"}])")},
        {"steps", {4, 5, 6}, {4, 5, 6}},
        {"limit", 2.5, 2.5},
        {"part", Json::parse(R"({"count": 2, "at": "#Plain"})"),
         Json::parse(R"({"count": 2, "at": "#Plain"})")},
        {"parts", Json::parse(R"([{"count": 1}, {"count": 9, "at": "#Other"}])"),
         Json::parse(R"([{"count": 1, "at": null}, {"count": 9, "at": "#Other"}])")},
    };
    // Every kind but the plain vector four (a colour) is here once.
    std::vector<engine::FieldKind> kinds;
    for (const engine::FieldInfo* field : LevelEditor::FieldsOf(Probe()))
        kinds.push_back(field->type.kind);
    EXPECT_EQ(kinds.size(), 19u);
    EXPECT_EQ(edits.size(), kinds.size());

    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.field);
        const Json before = editor_.GetField(Probe(), edit.field);
        const Json opened = Dump();
        ASSERT_EQ(editor_.SetField(Probe(), edit.field, edit.value), "");
        EXPECT_EQ(editor_.GetField(Probe(), edit.field), edit.readsBack);
        EXPECT_NE(Difference(opened, Dump()), "");
        const Json edited = Dump();
        ASSERT_TRUE(editor_.Undo());
        EXPECT_EQ(editor_.GetField(Probe(), edit.field), before);
        EXPECT_EQ(Difference(opened, Dump()), "");
        ASSERT_TRUE(editor_.Redo());
        EXPECT_EQ(Difference(edited, Dump()), "");
        ASSERT_EQ(editor_.Save(), "");
        ASSERT_TRUE(editor_.Open("Sandbox"));
        EXPECT_EQ(editor_.GetField(Probe(), edit.field), edit.readsBack);
    }
    EXPECT_TRUE(ReadText(SceneFile("Sandbox")).starts_with("// Every kind of field.\n"));
    EXPECT_EQ(Errors(), 0u);
}

struct Refusal {
    const char* field;
    engine::Json value;
    const char* says;
};

TEST_F(InspectorFieldTest, AValueAFieldCannotTakeIsRefusedWithTheLoadersWordsAndChangesNothing) {
    using engine::Json;
    const std::vector<Refusal> refusals = {
        {"flag", 1, "expected true or false"},
        {"count", "seven", "expected a whole number"},
        {"count", 1e12, "expected a whole number"},
        {"count", 4294967296LL, "out of range"},
        {"speed", "fast", "expected a number"},
        {"size", {1, 2, 3}, "expected [x, y]"},
        {"offset", {1, 2}, "expected [x, y, z]"},
        {"tint", "#12", "expected a colour"},
        {"turn", {0, 90}, "expected Euler degrees"},
        {"mask", Json::array({40}), "expected layers from 0 to 31"},
        {"pace", "Sideways", "expected one of"},
        {"target", "#Nowhere", "no object or component has the id 'Nowhere'"},
        {"peer", "#Plain", "is not a"},
        {"settings", "Settings/Missing", "no asset at the resource path"},
        {"settings", "Settings/OtherKind", "the asset is of another type"},
        {"clip", 3, "expected a text"},
        {"onFire", Json::parse(R"([{"target": "#Other", "method": "NoSuch"}])"), "NoSuch"},
        {"steps", "1, 2", "expected a list"},
        {"part", Json::parse(R"({"cuont": 2})"), "has no field 'cuont'"},
        {"nothing", 1, "has no field 'nothing'"},
    };
    const engine::Json opened = Dump();
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(std::string(refusal.field) + " = " + refusal.value.dump());
        const std::string said = editor_.SetField(Probe(), refusal.field, refusal.value);
        EXPECT_NE(said.find(refusal.says), std::string::npos) << said;
        EXPECT_EQ(editor_.lastFault(), said);
        EXPECT_EQ(Difference(opened, Dump()), "");
    }
    EXPECT_FALSE(editor_.history().canUndo());
    EXPECT_EQ(editor_.SetField(Probe(), "count", "seven"), "count: expected a whole number");
    EXPECT_EQ(editor_.SetField(Probe(), "part", engine::Json::parse(R"({"count": true})")),
              "part/count: expected a whole number");
    EXPECT_EQ(Errors(), 0u);  // refusals are the editor's answers, not the log's
}

TEST_F(InspectorFieldTest, PickersOfferTheScenesObjectsTheAssetsOfTheTypeAndTheSounds) {
    const auto fields = LevelEditor::FieldsOf(Probe());
    auto typeOf = [&](const char* name) -> const engine::FieldType& {
        for (const engine::FieldInfo* field : fields)
            if (field->name == name) return field->type;
        throw std::runtime_error(name);
    };
    using engine::Json;
    EXPECT_EQ(editor_.Candidates(typeOf("peer")), (std::vector<Json>{"#Probe", "#Other"}));
    EXPECT_EQ(editor_.Candidates(typeOf("target")).size(), 4u);
    EXPECT_EQ(editor_.Candidates(typeOf("settings")), std::vector<Json>{"Settings/Kind"});
    EXPECT_EQ(editor_.Candidates(typeOf("pace")), (std::vector<Json>{"Slow", "Brisk"}));
    const std::vector<Json> sounds = editor_.Candidates(typeOf("clip"));
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), Json("pickup")), sounds.end());
    EXPECT_EQ(typeOf("parts").Describe(), "list of record Part");
    EXPECT_EQ(typeOf("peer").Describe(), "reference to Kinds");
}

// The shape each kind is written in, as the loader reads it back.
bool WrittenAsItsKind(const engine::FieldType& type, const engine::Json& value) {
    using engine::FieldKind;
    switch (type.kind) {
        case FieldKind::Bool:
            return value.is_boolean();
        case FieldKind::Int:
            return value.is_number_integer();
        case FieldKind::Float:
            return value.is_number();
        case FieldKind::String:
            return value.is_string();
        case FieldKind::Vec2:
            return value.is_array() && value.size() == 2;
        case FieldKind::Vec3:
        case FieldKind::Rotation:
            return value.is_array() && value.size() == 3;
        case FieldKind::Colour:
            return value.is_array() && value.size() == 4;
        case FieldKind::LayerMask:
            return value.is_number_unsigned();
        case FieldKind::Enum:
            return value.is_string();
        case FieldKind::Reference:
        case FieldKind::Asset:
        case FieldKind::Sound:
            return value.is_null() || value.is_string();
        case FieldKind::Hook:
            return value.is_array();
        case FieldKind::List:
            if (!value.is_array()) return false;
            for (const engine::Json& element : value)
                if (!WrittenAsItsKind(*type.element, element)) return false;
            return true;
        case FieldKind::Optional:
            return value.is_null() || WrittenAsItsKind(*type.element, value);
        case FieldKind::Record:
            return value.is_object();
    }
    return false;
}

TEST_F(InspectorFieldTest, EveryFieldTheGameRegistersHasAKindTheInspectorEdits) {
    int fields = 0;
    for (const engine::TypeInfo* info : engine::TypeRegistry::All()) {
        std::unique_ptr<engine::Component> component;
        std::unique_ptr<engine::Asset> asset;
        void* owner = nullptr;
        if (info->kind == engine::TypeKind::Component) {
            component = info->createComponent();
            owner = info->fromComponent(*component);
        } else if (info->kind == engine::TypeKind::Asset) {
            asset = info->createAsset();
            owner = info->fromAsset(*asset);
        }
        info->ForEachField(owner, [&](const engine::FieldInfo& field, void* fieldOwner) {
            fields++;
            EXPECT_TRUE(field.type.editable())
                << info->name << "." << field.name << ": " << field.type.Describe();
            if (fieldOwner) {
                EXPECT_TRUE(WrittenAsItsKind(field.type, field.write(fieldOwner)))
                    << info->name << "." << field.name << " (" << field.type.Describe()
                    << ") is written " << field.write(fieldOwner).dump();
            }
        });
    }
    EXPECT_GT(fields, 300);
}

TEST_F(InspectorFieldTest, WhatTheInspectorReadsOfAGameLevelItWritesBackUnchanged) {
    ASSERT_TRUE(editor_.Open("Level_1"));
    editor_.Update();
    const engine::Json opened = Dump();
    int fields = 0;
    for (const std::string& path : [&] {
             std::vector<std::string> paths;
             for (engine::SceneObject* object : editor_.Objects())
                 paths.push_back(editor_.PathOf(*object));
             return paths;
         }()) {
        const std::size_t count = editor_.Find(path)->components().size();
        for (std::size_t c = 0; c < count; ++c) {
            engine::Component& component = *editor_.Find(path)->components()[c];
            for (const engine::FieldInfo* field : LevelEditor::FieldsOf(component)) {
                engine::Component& live = *editor_.Find(path)->components()[c];
                const engine::Json value = editor_.GetField(live, field->name);
                EXPECT_EQ(editor_.SetField(live, field->name, value), "")
                    << path << " " << field->name << " = " << value.dump();
                fields++;
            }
        }
    }
    EXPECT_GT(fields, 200);
    EXPECT_EQ(Difference(opened, Dump()), "");
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
