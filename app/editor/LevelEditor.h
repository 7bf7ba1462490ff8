#pragma once
// The level editor's working core, without its panels: a scene of the build opened in the
// engine's edit mode, every change made as one undoable step, play from the edited state
// and stop back to it, save through the scene saver, and reload when the file changes on
// disk. The window's panels drive it; tests drive it headless.
//
// Every step keeps the scene's saved text from before and after it, and undo or redo loads
// that text back; the step itself ends by loading its text too, so a step and its redo
// leave the very same scene. A step the file format cannot say (a template's own child renamed or
// deleted) is refused at once, with the reason, and the scene is left as it was. Because
// every step, undo and redo make the scene's objects anew, nothing outside should keep
// pointers to them across one: the selection is kept by object path ("Grid/Point 3"), and the
// window finds its objects again through selected() and Find().
//
// The steps return an empty string on success, or the reason they were refused.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/editor/EditHistory.h"
#include "engine/data/JsonDocument.h"

namespace engine {
class Component;
class Object;
class FileWatcher;
class Scene;
class SceneObject;
struct FieldInfo;
struct FieldType;
}  // namespace engine

namespace com::bramvik::tools::GridSystem {
class GridPoint;
}

class LevelEditor {
  public:
    using GridPoint = com::bramvik::tools::GridSystem::GridPoint;

    LevelEditor();
    ~LevelEditor();
    LevelEditor(const LevelEditor&) = delete;
    LevelEditor& operator=(const LevelEditor&) = delete;

    // --- The scene -------------------------------------------------------------------
    // Opens the scene of the build for editing (in place of every loaded scene). False,
    // with an error on the log, when it cannot be opened.
    bool Open(const std::string& sceneName);
    void Close();
    engine::Scene* scene() const;
    const std::string& sceneName() const { return sceneName_; }
    // assets/Scenes/NAME.json of the open scene (empty for a name that would leave the
    // folder).
    std::filesystem::path SceneFile() const;
    // One editor update of the edited scene (the types that act while editing); nothing
    // during play, when the world's own frames run the played copy.
    void Update();

    // --- History ---------------------------------------------------------------------
    const EditHistory& history() const { return history_; }
    bool Undo();
    bool Redo();
    // Edits since the last save or open (undoing back to it counts as none).
    bool unsaved() const { return history_.unsaved(); }

    // --- Selection, kept by path across steps ----------------------------------------
    void Select(const engine::SceneObject* object);  // none clears it
    engine::SceneObject* selected() const;
    // "Grid/Point 3"; a second sibling of the same name is "Book[1]".
    std::string PathOf(const engine::SceneObject& object) const;
    engine::SceneObject* Find(std::string_view path) const;
    // Every object of the edited scene, in hierarchy order.
    std::vector<engine::SceneObject*> Objects() const;

    // --- Component edits -------------------------------------------------------------
    // Changes a component through `change` as one step; false when refused (during play,
    // an unregistered type, or a change the file format cannot say: see lastFault()).
    bool Edit(engine::Component& component, const std::string& label,
              const std::function<void(engine::Component&)>& change);
    // The registered fields of the component's type, the bases' first.
    static std::vector<const engine::FieldInfo*> FieldsOf(const engine::Component& component);
    // One field as the scene file writes it; references as "#path" of an object (see
    // PathOf) or "#path:Type" of a component ("#Chef:SoundOnHook[1]" the second of its
    // type there), null when unset or unknown.
    engine::Json GetField(const engine::Component& component, std::string_view field) const;
    // Sets one field from a value as GetField gives it ("#path" of an object also names
    // the first fitting component on it), as one undoable step. A value the
    // field cannot take is refused with what the loader says of it; nothing changes then.
    std::string SetField(engine::Component& component, std::string_view field,
                         const engine::Json& value);
    // The values a picker offers for a field of this type: "#path" of the scene's objects
    // holding the referred type, the settings assets of the type, the sounds, the names of
    // an enum. Empty for other kinds.
    std::vector<engine::Json> Candidates(const engine::FieldType& type) const;
    // The reason of the last refused step or failed operation, or empty.
    const std::string& lastFault() const { return lastFault_; }

    // --- Moving ----------------------------------------------------------------------
    // Moves an object to a local position; moves of one object in a row merge into one
    // step (a drag) until EndDrag, another step, undo, redo, play or save. False (see
    // lastFault) during play or when the file could not say the move. EndDrag makes the
    // scene anew, as every step's end does.
    bool Move(engine::SceneObject& object, glm::vec3 localPosition);
    void EndDrag();
    // A grid point whose grid takes the object (the same grid id, when an object is given)
    // and that lies within that grid's range of `worldPosition`, the nearest; or none.
    GridPoint* PointNear(glm::vec3 worldPosition,
                         const engine::SceneObject* object = nullptr) const;
    // Puts a character or object on the point and makes it its start point (the object's
    // GridObject centerOnStart), as one step; it merges with the drag that brought it.
    std::string SnapToPoint(engine::SceneObject& object, GridPoint& point);

    // --- Hierarchy steps -------------------------------------------------------------
    std::string Rename(engine::SceneObject& object, const std::string& name);
    // Under `newParent` (none: a root of the scene), keeping its place in the world, as
    // the last child or at `index` among the new siblings.
    std::string Reparent(engine::SceneObject& object, engine::SceneObject* newParent,
                         int index = -1);
    std::string SetActive(engine::SceneObject& object, bool active);
    // A copy right after the original, selected.
    std::string Duplicate(engine::SceneObject& object);
    std::string Delete(engine::SceneObject& object);
    // A placement of the template ("Objects/Pizza") under `parent` (none: a root),
    // selected.
    std::string AddFromTemplate(const std::string& templatePath, engine::SceneObject* parent);
    // The templates of assets/Templates by path without ".json", sorted.
    static std::vector<std::string> Templates();

    // --- Designer operations ---------------------------------------------------------
    // What a component offers: Grid "AddNewPoint", "AddNewPointFromTemplate"; GridPoint
    // "RemovePoint" (from its grid); LevelGenerator "GenerateStart"; ChildrenPrefixer
    // "AddPrefix", "RemovePrefix".
    static std::vector<std::string> Operations(const engine::Component& component);
    // Runs one as one undoable step.
    std::string RunOperation(engine::Component& component, const std::string& operation);

    // --- Play ------------------------------------------------------------------------
    // Plays the edited scene from its edited state, and stops back to it exactly.
    void Play();
    void Stop();
    bool playing() const;

    // --- Files -----------------------------------------------------------------------
    // Saves to the scene's own file, or to `file`; empty on success, else the fault (the
    // file is then as it was). Refused during play.
    std::string Save(const std::filesystem::path& file = {});
    // True once when the scene's file changed on disk (not by our own save) and has stood
    // still; call every frame with the unscaled frame time. The window then asks first
    // when unsaved() and calls ReloadFromDisk.
    bool FileChangedOnDisk(double elapsedSeconds);
    // Replaces the edited scene by the file as it is on disk, as one undoable step after
    // which nothing is unsaved. A file
    // that does not load leaves the scene as it was and says why (file, line, field).
    std::string ReloadFromDisk();

  private:
    struct Pending;
    // Runs `change` (which answers a fault before it changes anything, or empty) as one
    // step: the scene's text before and after it kept for undo and redo.
    std::string Step(const std::string& label, const std::function<std::string()>& change);
    // Keeps the step made since `before`, or refuses it when the scene can no longer be
    // written (the scene then goes back to `before`). Undo gives back the selection of
    // before the step, redo the one after it.
    std::string Commit(const std::string& label, const std::string& before,
                       const std::string& selectedBefore, bool reload = true);
    // Keeps a drag under way as a step. Without `reload` the scene's objects stay as they
    // are (a step about to begin holds the caller's references); that step's own end
    // makes the scene anew.
    void FinishDrag(bool reload);
    std::string Refuse(std::string reason);
    // The edited scene's saved text, or a fault.
    std::string Text(std::string& fault) const;
    // Makes the edited scene anew from a saved text.
    void Load(const std::string& text);
    std::string ReferencePath(const engine::Object* object) const;
    std::vector<engine::Json> AssetCandidates(const engine::FieldType& type) const;
    static std::vector<engine::Json> SoundCandidates();
    // The poses the file gives its characters and objects (those with a GridObject).
    void RememberFilePoses();
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };

    std::string sceneName_;
    std::string fileText_;  // the file as last opened, reloaded or saved
    std::string selectedPath_;
    std::string lastFault_;
    EditHistory history_;
    std::unique_ptr<engine::FileWatcher> watcher_;
    std::unique_ptr<Pending> drag_;
    std::map<std::string, Pose> filePoses_;        // by path, as last opened or reloaded
    std::shared_ptr<const std::string> lastText_;  // the last step's text after it
};
