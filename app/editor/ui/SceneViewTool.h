#pragma once
// The pointer in the editor's scene view: a click picks what stands under it (again on the
// same spot, what stands under that), and a press on the selected object or its handle
// that moves drags it over the floor plane at its own height. Let go within a grid's range
// of one of its points, a character or object snaps there and takes it as its start point.
// Points are view pixels from the bottom left.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "app/editor/ui/ScenePicker.h"

class EditorCamera;
class LevelEditor;

class SceneViewTool {
  public:
    // A press this near the selected object's handle on screen grabs it.
    static constexpr float handlePixels = 14;
    // A press that moves this far is a drag, not a click.
    static constexpr float dragPixels = 4;

    explicit SceneViewTool(LevelEditor& editor) : editor_(editor) {}

    void Press(glm::vec2 screen, const EditorCamera& camera);
    void Move(glm::vec2 screen, const EditorCamera& camera);
    void Release(glm::vec2 screen, const EditorCamera& camera);
    bool pressed() const { return pressed_; }
    bool dragging() const { return dragging_; }

  private:
    LevelEditor& editor_;
    ScenePicker picker_;
    std::vector<ScenePicker::Hit> hits_;  // under the press, by path
    std::vector<std::string> hitPaths_;
    bool pressed_ = false;
    bool dragging_ = false;
    glm::vec2 pressAt_{0.0f};
    std::string grabbed_;          // the path of what a drag from this press moves
    glm::vec3 grabbedFrom_{0.0f};  // its world position at the press
    glm::vec3 floorFrom_{0.0f};    // the floor point under the press
};
