/*
 * Turns changes to a scene in edit mode into actions of the history. Each change becomes a pair of
 * closures, one giving the new state and one the old; both hold their target through a Ref that is
 * tested before use. Edit, Move and Save refuse while a play runs. sceneName_ doubles as the sign
 * that a scene is open: the lookup of the scene and the path of its file both rest on it.
 */
#include "app/editor/LevelEditor.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneSaver.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scenes/EditMode.h"

namespace {

// A copy of a component's registered fields, kept aside in a component of its own type
// that no object holds. References are copied as they are.
std::shared_ptr<engine::Component> Snapshot(const engine::TypeInfo& info,
                                            const engine::Component& from) {
    std::shared_ptr<engine::Component> copy = info.createComponent();
    engine::TypeRegistry::CopyFields(info, info.fromComponent(const_cast<engine::Component&>(from)),
                                     info.fromComponent(*copy), {});
    return copy;
}

// Writes the snapshot's fields into the live component, or does nothing when the Ref no longer
// finds one, so an old action can stay in the history.
void Restore(const engine::TypeInfo& info, const engine::Component& snapshot,
             const engine::Ref<engine::Component>& target) {
    if (engine::Component* live = target.get())
        engine::TypeRegistry::CopyFields(
            info, info.fromComponent(const_cast<engine::Component&>(snapshot)),
            info.fromComponent(*live), {});
}

}  // namespace

bool LevelEditor::Open(const std::string& sceneName) {
    history_.Clear();
    // Set before the file is read, because SceneFile builds the path from it. A failed open clears
    // it again, and scene() then gives null.
    sceneName_ = sceneName;
    std::ifstream in(SceneFile());
    std::stringstream text;
    text << in.rdbuf();
    leadingComment_ = engine::SceneSaver::LeadingComment(text.str());
    if (!engine::EditMode::Open(sceneName)) {
        engine::Log::Error("Editor: the scene '{}' is not in the build list", sceneName);
        sceneName_.clear();
        return false;
    }
    return true;
}

void LevelEditor::Close() {
    engine::EditMode::Close();
    history_.Clear();
    sceneName_.clear();
}

// Searched by name on each call, so the editor keeps no pointer that could outlast the scene. Null
// when nothing is open or no loaded scene has the name.
engine::Scene* LevelEditor::scene() const {
    if (sceneName_.empty()) return nullptr;
    for (const auto& scene : engine::World::Get().scenes())
        if (scene->name() == sceneName_) return scene.get();
    return nullptr;
}

bool LevelEditor::Edit(engine::Component& component, const std::string& label,
                       const std::function<void(engine::Component&)>& change) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(component)));
    if (playing() || !info || info->kind != engine::TypeKind::Component) return false;
    const std::shared_ptr<engine::Component> before = Snapshot(*info, component);
    // The change runs on the live component between the two snapshots, so the apply that Do makes
    // at once only writes the same values again. Without a merge key, two edits in a row stay two
    // undo steps.
    change(component);
    const std::shared_ptr<engine::Component> after = Snapshot(*info, component);
    const engine::Ref<engine::Component> target = &component;
    history_.Do({label, [info, after, target] { Restore(*info, *after, target); },
                 [info, before, target] { Restore(*info, *before, target); }});
    return true;
}

bool LevelEditor::Move(engine::SceneObject& object, glm::vec3 localPosition) {
    if (playing()) return false;
    const engine::Ref<engine::SceneObject> target = &object;
    // Read before Do, which moves the object at once. In a drag of x from 0 to 1 to 2, the merged
    // action keeps the first revert and the last apply: undo gives 0, redo gives 2.
    const glm::vec3 from = object.transform().localPosition();
    history_.Do({"Move " + object.name,
                 [target, localPosition] {
                     if (target) target->transform().SetLocalPosition(localPosition);
                 },
                 [target, from] {
                     if (target) target->transform().SetLocalPosition(from);
                 },
                 "move " + std::to_string(object.handle().index)});
    return true;
}

void LevelEditor::Play() {
    // A move made after the play must not merge with one made before it.
    history_.Seal();
    engine::EditMode::Play();
}

void LevelEditor::Stop() {
    engine::EditMode::Stop();
}

bool LevelEditor::playing() const {
    return engine::EditMode::playing();
}

std::filesystem::path LevelEditor::SceneFile() const {
    return engine::Resources::AssetsRoot() / "Scenes" / (sceneName_ + ".json");
}

std::string LevelEditor::Save(const std::filesystem::path& file) {
    if (playing()) return "stop the play before saving";
    const engine::Scene* edited = scene();
    if (!edited) return "no scene is open";
    const std::string fault =
        engine::SceneSaver::Save(*edited, file.empty() ? SceneFile() : file, leadingComment_);
    // A failed save leaves the mark alone, so the edits still count as unsaved.
    if (fault.empty()) history_.MarkSaved();
    return fault;
}
