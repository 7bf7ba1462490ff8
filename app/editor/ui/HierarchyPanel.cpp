#include "app/editor/ui/HierarchyPanel.h"

#include <imgui.h>

#include <imgui_stdlib.h>
#include <algorithm>

#include "app/editor/LevelEditor.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace {

constexpr const char* kPayload = "MOODGRID_OBJECT";

void Report(const std::string& fault) {
    if (!fault.empty()) engine::Log::Error("Editor: {}", fault);
}

}  // namespace

void HierarchyPanel::Draw(LevelEditor& editor) {
    engine::Scene* scene = editor.scene();
    if (!scene) return;
    if (templates_.empty()) templates_ = LevelEditor::Templates();
    stepKind_.clear();

    // Adding from a template.
    if (!templates_.empty()) {
        chosenTemplate_ = std::clamp(chosenTemplate_, 0, static_cast<int>(templates_.size()) - 1);
        ImGui::SetNextItemWidth(150);
        if (ImGui::BeginCombo("##template", templates_[chosenTemplate_].c_str())) {
            for (int i = 0; i < static_cast<int>(templates_.size()); ++i)
                if (ImGui::Selectable(templates_[i].c_str(), i == chosenTemplate_))
                    chosenTemplate_ = i;
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        if (ImGui::Button("Add")) stepKind_ = "add";
        ImGui::Checkbox("under the selected object", &underSelected_);
    }
    ImGui::Separator();

    ImGui::BeginChild("tree");
    for (engine::Transform* root : std::vector<engine::Transform*>(scene->roots()))
        Node(editor, *root);
    // The free space below the tree takes a dragged object as a root.
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x,
                        std::max(40.0f, ImGui::GetContentRegionAvail().y)));
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kPayload)) {
            stepDragged_.assign(static_cast<const char*>(payload->Data),
                                static_cast<std::size_t>(payload->DataSize));
            stepTarget_.clear();
            stepKind_ = "reparent";
        }
        ImGui::EndDragDropTarget();
    }
    ImGui::EndChild();
    AskName();

    // The step asked for, now that no row needs its object.
    engine::SceneObject* dragged = editor.Find(stepDragged_);
    engine::SceneObject* target = stepTarget_.empty() ? nullptr : editor.Find(stepTarget_);
    if (stepKind_ == "add")
        Report(editor.AddFromTemplate(templates_[chosenTemplate_],
                                      underSelected_ ? editor.selected() : nullptr));
    else if (stepKind_ == "reparent" && dragged && dragged != target)
        Report(editor.Reparent(*dragged, target));
    else if (stepKind_ == "activate" && dragged)
        Report(editor.SetActive(*dragged, !dragged->activeSelf()));
    else if (stepKind_ == "duplicate" && dragged)
        Report(editor.Duplicate(*dragged));
    else if (stepKind_ == "delete" && dragged)
        Report(editor.Delete(*dragged));
    else if (stepKind_ == "rename" && dragged)
        Report(editor.Rename(*dragged, newName_));
}

void HierarchyPanel::AskName() {
    if (!renaming_.empty()) {
        ImGui::OpenPopup("Rename");
        renamed_ = renaming_;
        renaming_.clear();
    }
    if (!ImGui::BeginPopup("Rename")) return;
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##name", &newName_);
    // Enter, or the button, renames; a click outside leaves the name as it was.
    if (ImGui::IsItemDeactivatedAfterEdit() || ImGui::Button("Rename")) {
        stepDragged_ = renamed_;
        stepKind_ = "rename";
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void HierarchyPanel::Node(LevelEditor& editor, engine::Transform& transform) {
    engine::SceneObject& object = transform.gameObject();
    const std::string path = editor.PathOf(object);
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (transform.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (editor.selected() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.activeSelf()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    const bool open = ImGui::TreeNodeEx(path.c_str(), flags, "%s", object.name.c_str());
    if (!object.activeSelf()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) editor.Select(&object);

    if (ImGui::BeginDragDropSource()) {
        ImGui::SetDragDropPayload(kPayload, path.data(), path.size());
        ImGui::Text("%s", object.name.c_str());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kPayload)) {
            stepDragged_.assign(static_cast<const char*>(payload->Data),
                                static_cast<std::size_t>(payload->DataSize));
            stepTarget_ = path;
            stepKind_ = "reparent";
        }
        ImGui::EndDragDropTarget();
    }
    if (ImGui::BeginPopupContextItem()) {
        if (ImGui::MenuItem("Rename")) {
            renaming_ = path;
            newName_ = object.name;
        }
        const char* kinds[][2] = {{object.activeSelf() ? "Deactivate" : "Activate", "activate"},
                                  {"Duplicate", "duplicate"},
                                  {"Delete", "delete"}};
        for (const auto& [label, kind] : kinds)
            if (ImGui::MenuItem(label)) {
                stepDragged_ = path;
                stepKind_ = kind;
            }
        ImGui::EndPopup();
    }
    if (open) {
        for (engine::Transform* child : std::vector<engine::Transform*>(transform.children()))
            Node(editor, *child);
        ImGui::TreePop();
    }
}
