#pragma once
// The inspector's editor of one registered field, chosen by what the field holds (its
// FieldType), never by the component: numbers, texts, vectors, colours, rotations, layer
// masks, enums and references and assets and sounds as pickers, hooks as their listener
// text, lists with add and remove, optionals with a switch, records field by field. It
// edits the field's value as the scene file writes it (JSON), so that the editor core can
// take it as one undoable step and refuse what the loader would refuse.
//
// A text or number being typed is held until the person leaves the box (Enter, Tab or a
// click away): then the whole field is committed at once, one step for one edit.
#include <imgui.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/data/JsonDocument.h"

namespace engine {
struct FieldType;
}

class FieldEditor {
  public:
    enum class Result { None, Changed, Commit };
    // The values a picker offers for a type (the editor core's Candidates).
    using Candidates = std::function<std::vector<engine::Json>(const engine::FieldType&)>;

    // Draws the field's editor; on Commit `value` holds the field's new value to set.
    // Values being typed are kept here by the widget's id between frames.
    Result Field(const std::string& label, const engine::FieldType& type, engine::Json& value,
                 const Candidates& candidates);
    // Forgets what was being typed (the selection changed, the scene was made anew).
    void Forget() { pending_.clear(); }

    // A value of the type to start from: what a new list element or a switched-on optional
    // holds.
    static engine::Json DefaultFor(const engine::FieldType& type,
                                   const Candidates& candidates = {});
    // A colour as the file may write it ("#rrggbb", "#rrggbbaa" or [r, g, b, a]); white when
    // it is neither.
    static ImVec4 ColourOf(const engine::Json& value);
    // How a picker shows a value: the text itself, or "(none)" for null.
    static std::string Shown(const engine::Json& value);

  private:
    Result Value(const std::string& label, const engine::FieldType& type, engine::Json& value,
                 const Candidates& candidates);
    Result Floats(const std::string& label, int count, engine::Json& value);
    Result Picker(const std::string& label, const engine::FieldType& type, engine::Json& value,
                  const Candidates& candidates);
    Result List(const std::string& label, const engine::FieldType& type, engine::Json& value,
                const Candidates& candidates);
    Result Record(const std::string& label, const engine::FieldType& type, engine::Json& value,
                  const Candidates& candidates);
    Result Text(const std::string& label, engine::Json& value);

    std::map<ImGuiID, engine::Json> pending_;  // whole field values being typed
    std::map<ImGuiID, std::string> texts_;     // JSON text of hooks being typed
};
