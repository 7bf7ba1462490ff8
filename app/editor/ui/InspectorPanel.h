#pragma once
// The inspector: the selected object's name and active switch, then each of its components
// with every registered field in the editor its kind calls for (FieldEditor), and under each
// component the designer operations it offers as buttons. Built from the field registry
// alone: nothing in it knows a component by name. Every change goes to the editor core as
// one step; a refused one is said on the log with its reason.
#include <functional>
#include <string>

#include "app/editor/ui/FieldEditor.h"

class LevelEditor;

class InspectorPanel {
  public:
    // Inside the current ImGui window.
    void Draw(LevelEditor& editor);

  private:
    FieldEditor fields_;
    std::string shown_;  // the path of the object shown last frame
    std::string name_;   // its name as being typed
    bool naming_ = false;
};
