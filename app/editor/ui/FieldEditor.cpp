#include "app/editor/ui/FieldEditor.h"

#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/data/FieldType.h"
#include "engine/data/TypeRegistry.h"

namespace {

using engine::FieldKind;
using engine::Json;
using Result = FieldEditor::Result;

// The stronger of two results: a commit anywhere in a field commits the field.
Result Join(Result a, Result b) {
    return static_cast<Result>(std::max(static_cast<int>(a), static_cast<int>(b)));
}

// A typed widget: Changed while typing, Commit once it is left after an edit.
Result Typed(bool edited) {
    if (ImGui::IsItemDeactivatedAfterEdit()) return Result::Commit;
    return edited ? Result::Changed : Result::None;
}

float FloatOf(const Json& value, float otherwise = 0) {
    return value.is_number() ? value.get<float>() : otherwise;
}

}  // namespace

std::string FieldEditor::Shown(const Json& value) {
    if (value.is_null()) return "(none)";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

ImVec4 FieldEditor::ColourOf(const Json& value) {
    if (value.is_array() && value.size() >= 3) {
        return {FloatOf(value[0]), FloatOf(value[1]), FloatOf(value[2]),
                value.size() > 3 ? FloatOf(value[3], 1) : 1.0f};
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        unsigned r = 255, g = 255, b = 255, a = 255;
        if (text.size() == 9 && std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4)
            return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        if (text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3)
            return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    }
    return {1, 1, 1, 1};
}

Json FieldEditor::DefaultFor(const engine::FieldType& type, const Candidates& candidates) {
    switch (type.kind) {
        case FieldKind::Bool:
            return false;
        case FieldKind::Int:
            return 0;
        case FieldKind::LayerMask:
            return Json(std::uint64_t{0});  // the reader takes the bits as an unsigned number
        case FieldKind::Float:
            return 0.0;
        case FieldKind::String:
            return "";
        case FieldKind::Vec2:
            return Json::array({0.0, 0.0});
        case FieldKind::Vec3:
        case FieldKind::Rotation:
            return Json::array({0.0, 0.0, 0.0});
        case FieldKind::Colour:
            return Json::array({1.0, 1.0, 1.0, 1.0});
        case FieldKind::Enum: {
            const std::vector<Json> names = candidates ? candidates(type) : std::vector<Json>{};
            return names.empty() ? Json() : names.front();
        }
        case FieldKind::Hook:
        case FieldKind::List:
            return Json::array();
        case FieldKind::Record:
            return Json::object();
        case FieldKind::Reference:
        case FieldKind::Asset:
        case FieldKind::Sound:
        case FieldKind::Optional:
            return Json();
    }
    return Json();
}

FieldEditor::Result FieldEditor::Field(const std::string& label, const engine::FieldType& type,
                                       Json& value, const Candidates& candidates) {
    const ImGuiID id = ImGui::GetID(label.c_str());
    if (auto typed = pending_.find(id); typed != pending_.end()) value = typed->second;
    ImGui::PushID(label.c_str());
    const Result result = Value(label, type, value, candidates);
    ImGui::PopID();
    if (result == Result::Changed) pending_[id] = value;
    if (result == Result::Commit) pending_.erase(id);
    return result;
}

FieldEditor::Result FieldEditor::Value(const std::string& label, const engine::FieldType& type,
                                       Json& value, const Candidates& candidates) {
    const char* name = label.c_str();
    switch (type.kind) {
        case FieldKind::Bool: {
            bool on = value.is_boolean() && value.get<bool>();
            if (!ImGui::Checkbox(name, &on)) return Result::None;
            value = on;
            return Result::Commit;
        }
        case FieldKind::Int: {
            int number = value.is_number() ? value.get<int>() : 0;
            const bool edited = ImGui::InputInt(name, &number, 0, 0);
            if (edited) value = number;
            return Typed(edited);
        }
        case FieldKind::LayerMask: {
            // A mask as a number; a list of layers as its text.
            if (!value.is_number() && !value.is_null()) return Text(label, value);
            std::uint32_t mask = value.is_number_unsigned() ? value.get<std::uint32_t>() : 0;
            const bool edited = ImGui::InputScalar(name, ImGuiDataType_U32, &mask, nullptr, nullptr,
                                                   "%08X", ImGuiInputTextFlags_CharsHexadecimal);
            if (edited) value = Json(std::uint64_t{mask});
            return Typed(edited);
        }
        case FieldKind::Float: {
            float number = FloatOf(value);
            const bool edited = ImGui::InputFloat(name, &number, 0, 0, "%.3f");
            if (edited) value = number;
            return Typed(edited);
        }
        case FieldKind::String: {
            std::string text = value.is_string() ? value.get<std::string>() : "";
            const bool edited = ImGui::InputText(name, &text);
            if (edited) value = text;
            return Typed(edited);
        }
        case FieldKind::Vec2:
            return Floats(label, 2, value);
        case FieldKind::Vec3:
        case FieldKind::Rotation:
            return Floats(label, 3, value);
        case FieldKind::Colour: {
            const ImVec4 shown = ColourOf(value);
            float rgba[4] = {shown.x, shown.y, shown.z, shown.w};
            const bool edited = ImGui::ColorEdit4(name, rgba, ImGuiColorEditFlags_DisplayHex);
            if (edited) value = Json::array({rgba[0], rgba[1], rgba[2], rgba[3]});
            return Typed(edited);
        }
        case FieldKind::Enum:
        case FieldKind::Reference:
        case FieldKind::Asset:
        case FieldKind::Sound:
            return Picker(label, type, value, candidates);
        case FieldKind::Hook:
            return Text(label, value);
        case FieldKind::List:
            return List(label, type, value, candidates);
        case FieldKind::Optional: {
            bool present = !value.is_null();
            if (ImGui::Checkbox(("##set " + label).c_str(), &present)) {
                value = present && type.element ? DefaultFor(*type.element, candidates) : Json();
                return Result::Commit;
            }
            ImGui::SameLine();
            if (!present || !type.element) {
                ImGui::TextDisabled("%s (not set)", name);
                return Result::None;
            }
            return Value(label, *type.element, value, candidates);
        }
        case FieldKind::Record:
            return Record(label, type, value, candidates);
    }
    return Result::None;
}

FieldEditor::Result FieldEditor::Floats(const std::string& label, int count, Json& value) {
    float numbers[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i)
        numbers[i] = value.is_array() && static_cast<int>(value.size()) > i ? FloatOf(value[i]) : 0;
    const bool edited = count == 2 ? ImGui::InputFloat2(label.c_str(), numbers, "%.3f")
                                   : ImGui::InputFloat3(label.c_str(), numbers, "%.3f");
    if (edited) {
        value = Json::array();
        for (int i = 0; i < count; ++i)
            value.push_back(numbers[i]);
    }
    return Typed(edited);
}

FieldEditor::Result FieldEditor::Picker(const std::string& label, const engine::FieldType& type,
                                        Json& value, const Candidates& candidates) {
    Result result = Result::None;
    if (!ImGui::BeginCombo(label.c_str(), Shown(value).c_str())) return result;
    std::vector<Json> offered = candidates ? candidates(type) : std::vector<Json>{};
    // Every kind but an enum may be left unset.
    if (type.kind != FieldKind::Enum) offered.insert(offered.begin(), Json());
    for (const Json& candidate : offered) {
        const bool chosen = candidate == value;
        if (ImGui::Selectable(Shown(candidate).c_str(), chosen) && !chosen) {
            value = candidate;
            result = Result::Commit;
        }
        if (chosen) ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
    return result;
}

FieldEditor::Result FieldEditor::List(const std::string& label, const engine::FieldType& type,
                                      Json& value, const Candidates& candidates) {
    if (!value.is_array()) value = Json::array();
    const std::string title = label + " (" + std::to_string(value.size()) + ")";
    if (!ImGui::TreeNode(label.c_str(), "%s", title.c_str())) return Result::None;
    Result result = Result::None;
    int removed = -1;
    for (std::size_t i = 0; i < value.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::SmallButton("x")) removed = static_cast<int>(i);
        ImGui::SameLine();
        if (type.element)
            result = Join(
                result, Value("[" + std::to_string(i) + "]", *type.element, value[i], candidates));
        ImGui::PopID();
    }
    if (removed >= 0) {
        value.erase(static_cast<std::size_t>(removed));
        result = Result::Commit;
    }
    if (ImGui::SmallButton("+ add") && type.element) {
        value.push_back(DefaultFor(*type.element, candidates));
        result = Result::Commit;
    }
    ImGui::TreePop();
    return result;
}

FieldEditor::Result FieldEditor::Record(const std::string& label, const engine::FieldType& type,
                                        Json& value, const Candidates& candidates) {
    const engine::TypeInfo* record = type.record();
    if (!record) return Text(label, value);
    if (!value.is_object()) value = Json::object();
    if (!ImGui::TreeNode(label.c_str())) return Result::None;
    Result result = Result::None;
    for (const engine::FieldInfo& field : record->fields) {
        Json part = value.contains(field.name) ? value[field.name] : Json();
        const Result changed = Value(field.name, field.type, part, candidates);
        if (changed == Result::None) continue;
        // What was never written stays unwritten: the field's default.
        if (part.is_null())
            value.erase(field.name);
        else
            value[field.name] = part;
        result = Join(result, changed);
    }
    ImGui::TreePop();
    return result;
}

FieldEditor::Result FieldEditor::Text(const std::string& label, Json& value) {
    const ImGuiID id = ImGui::GetID(label.c_str());
    auto typed = texts_.find(id);
    std::string text = typed != texts_.end() ? typed->second : value.dump();
    const bool edited = ImGui::InputTextMultiline(label.c_str(), &text, ImVec2(0, 60));
    if (edited) texts_[id] = text;
    if (!ImGui::IsItemDeactivatedAfterEdit()) return edited ? Result::Changed : Result::None;
    texts_.erase(id);
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        // Not JSON: nothing changes, and the box shows the value again.
        return Result::None;
    }
    value = std::move(parsed);
    return Result::Commit;
}
