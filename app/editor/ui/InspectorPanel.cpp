#include "app/editor/ui/InspectorPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <optional>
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

// Three numbers of the object's pose; kept while typed, given back once the box is left.
bool PoseRow(const char* label, glm::vec3 shown, std::optional<glm::vec3>& typed, glm::vec3& done) {
    glm::vec3 value = typed.value_or(shown);
    if (ImGui::InputFloat3(label, &value.x, "%.3f")) typed = value;
    if (!ImGui::IsItemDeactivatedAfterEdit() || !typed) return false;
    done = *typed;
    typed.reset();
    return true;
}

}  // namespace

InspectorPanel::PoseStep InspectorPanel::Pose(engine::SceneObject& object) {
    engine::Transform& transform = object.transform();
    glm::vec3 done;
    if (PoseRow("Position", transform.localPosition(), position_, done))
        return [done](LevelEditor& editor, engine::SceneObject& target) {
            const bool moved = editor.Move(target, done);
            editor.EndDrag();
            return moved ? std::string() : editor.lastFault();
        };
    if (PoseRow("Rotation", transform.localEulerAngles(), rotation_, done))
        return [done](LevelEditor& editor, engine::SceneObject& target) {
            const bool turned = editor.Edit(
                target.transform(), "Rotate " + target.name, [done](engine::Component& component) {
                    static_cast<engine::Transform&>(component).SetLocalEulerAngles(done);
                });
            return turned ? std::string() : editor.lastFault();
        };
    if (PoseRow("Scale", transform.localScale(), scale_, done))
        return [done](LevelEditor& editor, engine::SceneObject& target) {
            const bool scaled = editor.Edit(
                target.transform(), "Scale " + target.name, [done](engine::Component& component) {
                    static_cast<engine::Transform&>(component).SetLocalScale(done);
                });
            return scaled ? std::string() : editor.lastFault();
        };
    return {};
}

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
        position_.reset();
        rotation_.reset();
        scale_.reset();
    }
    if (!naming_) name_ = object->name;
    // A step makes the scene's objects anew: it runs once the drawing no longer needs them.
    std::function<std::string()> step;

    // Half the panel for the boxes, half for the fields' names.
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
    ImGui::TextDisabled("%s", path.c_str());
    ImGui::InputText("Name", &name_);
    naming_ = ImGui::IsItemActive();
    if (ImGui::IsItemDeactivatedAfterEdit() && name_ != object->name)
        step = [&editor, object, name = name_] { return editor.Rename(*object, name); };
    bool active = object->activeSelf();
    if (ImGui::Checkbox("Active", &active))
        step = [&editor, object, active] { return editor.SetActive(*object, active); };
    if (auto pose = Pose(*object)) step = [&editor, object, pose] { return pose(editor, *object); };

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
    ImGui::PopItemWidth();
    if (step) {
        fields_.Forget();
        Report(step());
        shown_.clear();
    }
}
