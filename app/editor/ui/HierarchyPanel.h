#pragma once
// The hierarchy: the edited scene's objects as a tree. A click selects; dragging one onto
// another puts it under that one (onto the free space below the tree: a root); its menu
// (right click) renames it, switches it on or off, duplicates or deletes it; the row above the tree
// adds a placement of any template of assets/Templates, under the selected object or as a root.
// Inactive objects are greyed. Every change is one step of the editor core.
#include <string>
#include <vector>

class LevelEditor;

namespace engine {
class Transform;
}

class HierarchyPanel {
  public:
    // Inside the current ImGui window.
    void Draw(LevelEditor& editor);

  private:
    void Node(LevelEditor& editor, engine::Transform& transform);
    // The name box of a rename asked for from a row's menu.
    void AskName();

    std::vector<std::string> templates_;  // read once
    int chosenTemplate_ = 0;
    bool underSelected_ = false;
    // The step a row asked for, run once the tree is drawn (it makes the objects anew).
    std::string stepDragged_, stepTarget_, stepKind_;
    std::string renaming_;  // the path of the object whose rename was just asked for
    std::string renamed_;   // the path of the object the name box renames
    std::string newName_;
};
