#pragma once
// The level editor's working core, without its panels: a scene opened in the engine's
// edit mode, edits made as undoable actions (a component's registered fields changed, an
// object moved), play from the edited state and stop back to it, and save through the
// scene saver, keeping the file's leading comment. The window's panels drive it.
#include <filesystem>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "app/editor/EditHistory.h"

namespace engine {
class Component;
class Scene;
class SceneObject;
}  // namespace engine

class LevelEditor {
  public:
    // Opens the scene of the build for editing (in place of every loaded scene). False,
    // with an error on the log, when it cannot be opened.
    bool Open(const std::string& sceneName);
    void Close();
    engine::Scene* scene() const;
    const std::string& sceneName() const { return sceneName_; }
    EditHistory& history() { return history_; }

    // Changes a component through `change` as one action: undo puts every registered
    // field back as it was before, redo as it was after. Refused (false) during play.
    bool Edit(engine::Component& component, const std::string& label,
              const std::function<void(engine::Component&)>& change);
    // Moves an object to a local position; moves of one object in a row merge (a drag)
    // until the history is sealed.
    bool Move(engine::SceneObject& object, glm::vec3 localPosition);

    // Plays the edited scene from its edited state, and stops back to it exactly.
    void Play();
    void Stop();
    bool playing() const;

    // Saves to the scene's own file, or to `file`; empty on success, else the fault (the
    // file is then as it was). Refused during play.
    std::string Save(const std::filesystem::path& file = {});

  private:
    std::filesystem::path SceneFile() const;

    std::string sceneName_;
    std::string leadingComment_;
    EditHistory history_;
};
