#pragma once
// The inspector: the selected object's name, active switch and pose, then each of its components
// with every registered field in the editor its kind calls for (FieldEditor), and under each
// component the designer operations it offers as buttons. Built from the field registry
// alone: nothing in it knows a component by name. Every change goes to the editor core as
// one step; a refused one is said on the log with its reason.
#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <string>

#include "app/editor/ui/FieldEditor.h"

class LevelEditor;

namespace engine {
class SceneObject;
}

class InspectorPanel {
  public:
    // Inside the current ImGui window.
    void Draw(LevelEditor& editor);

  private:
    // The object's local position, rotation (Euler degrees) and scale, the rows above its
    // components: a changed one answers the step that makes the change.
    using PoseStep = std::function<std::string(LevelEditor&, engine::SceneObject&)>;
    PoseStep Pose(engine::SceneObject& object);

    FieldEditor fields_;
    std::optional<glm::vec3> position_, rotation_, scale_;  // as being typed
    std::string shown_;  // the path of the object shown last frame
    std::string name_;   // its name as being typed
    bool naming_ = false;
};
