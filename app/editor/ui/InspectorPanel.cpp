#include "app/editor/ui/InspectorPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <typeindex>

#include "app/editor/LevelEditor.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"

namespace {

// What a step said: a refusal goes to the log, where the designer reads it.
void Report(const std::string& fault) {
    if (!fault.empty()) engine::Log::Error("Editor: {}", fault);
}

}  // namespace

void InspectorPanel::Draw(LevelEditor& editor) {
    engine::SceneObject* object = editor.selected();
    if (!object) {
        shown_.clear();
        ImGui::TextDisabled("Nothing selected: click an object in the scene or the hierarchy.");
        return;
    }
    const std::string path = editor.PathOf(*object);
    if (path != shown_) {
        fields_.Forget();
        shown_ = path;
        naming_ = false;
    }
    if (!naming_) name_ = object->name;
    // A step makes the scene's objects anew: it runs once the drawing no longer needs them.
    std::function<std::string()> step;

    ImGui::TextDisabled("%s", path.c_str());
    ImGui::InputText("Name", &name_);
    naming_ = ImGui::IsItemActive();
    if (ImGui::IsItemDeactivatedAfterEdit() && name_ != object->name)
        step = [&editor, object, name = name_] { return editor.Rename(*object, name); };
    bool active = object->activeSelf();
    if (ImGui::Checkbox("Active", &active))
        step = [&editor, object, active] { return editor.SetActive(*object, active); };

    const FieldEditor::Candidates candidates = [&editor](const engine::FieldType& type) {
        return editor.Candidates(type);
    };
    int index = 0;
    for (const auto& owned : object->components()) {
        engine::Component* component = owned.get();
        const engine::TypeInfo* info =
            engine::TypeRegistry::Find(std::type_index(typeid(*component)));
        ImGui::PushID(index++);
        const std::string title = info ? info->name : std::string("(unregistered)");
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (const engine::FieldInfo* field : LevelEditor::FieldsOf(*component)) {
                engine::Json value = editor.GetField(*component, field->name);
                if (fields_.Field(field->name, field->type, value, candidates) ==
                    FieldEditor::Result::Commit)
                    step = [&editor, component, name = field->name, value] {
                        return editor.SetField(*component, name, value);
                    };
            }
            for (const std::string& operation : LevelEditor::Operations(*component))
                if (ImGui::Button(operation.c_str()))
                    step = [&editor, component, operation] {
                        return editor.RunOperation(*component, operation);
                    };
        }
        ImGui::PopID();
    }
    if (step) {
        fields_.Forget();
        Report(step());
        shown_.clear();
    }
}
