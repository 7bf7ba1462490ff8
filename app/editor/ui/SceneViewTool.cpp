#include "app/editor/ui/SceneViewTool.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "app/editor/LevelEditor.h"
#include "app/editor/ui/EditorCamera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

void SceneViewTool::Press(glm::vec2 screen, const EditorCamera& camera) {
    engine::Scene* scene = editor_.scene();
    if (!scene) return;
    pressed_ = true;
    dragging_ = false;
    pressAt_ = screen;
    hits_ = ScenePicker::HitsAlong(*scene, camera.ScreenPointToRay(screen));
    hitPaths_.clear();
    for (const ScenePicker::Hit& hit : hits_)
        hitPaths_.push_back(editor_.PathOf(*hit.object));
    // The selected object is grabbed where it or its handle is pressed; else what is nearest.
    engine::SceneObject* chosen = editor_.selected();
    const bool onSelected =
        chosen && (std::any_of(hits_.begin(), hits_.end(),
                               [&](const ScenePicker::Hit& hit) { return hit.object == chosen; }) ||
                   glm::distance(camera.WorldToScreenPoint(chosen->transform().position()),
                                 screen) <= handlePixels);
    if (!onSelected) chosen = hits_.empty() ? nullptr : hits_.front().object;
    grabbed_.clear();
    if (!chosen) return;
    grabbedFrom_ = chosen->transform().position();
    if (camera.FloorPoint(screen, grabbedFrom_.y, floorFrom_)) grabbed_ = editor_.PathOf(*chosen);
}

void SceneViewTool::Move(glm::vec2 screen, const EditorCamera& camera) {
    if (!pressed_) return;
    engine::SceneObject* object = grabbed_.empty() ? nullptr : editor_.Find(grabbed_);
    if (!object) return;
    if (!dragging_) {
        if (glm::distance(screen, pressAt_) < dragPixels) return;
        dragging_ = true;
        editor_.Select(object);
    }
    glm::vec3 floor;
    if (!camera.FloorPoint(screen, grabbedFrom_.y, floor)) return;
    const glm::vec3 world = grabbedFrom_ + (floor - floorFrom_);
    const engine::Transform* parent = object->transform().parent();
    editor_.Move(*object, parent ? parent->InverseTransformPoint(world) : world);
}

void SceneViewTool::Release(glm::vec2 screen, const EditorCamera& camera) {
    if (!pressed_) return;
    Move(screen, camera);
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        engine::SceneObject* object = editor_.Find(grabbed_);
        // A character or object let go near a free point of its grid stands on it from the start.
        if (object && object->GetComponent<com::bramvik::tools::GridSystem::GridObject>())
            if (LevelEditor::GridPoint* point =
                    editor_.PointNear(object->transform().position(), object)) {
                const std::string fault = editor_.SnapToPoint(*object, *point);
                if (!fault.empty()) engine::Log::Error("Editor: {}", fault);
            }
        editor_.EndDrag();
        return;
    }
    // A click: the hits of the press, found again by path (nothing was remade since).
    std::vector<ScenePicker::Hit> hits;
    for (std::size_t i = 0; i < hitPaths_.size(); ++i)
        if (engine::SceneObject* object = editor_.Find(hitPaths_[i]))
            hits.push_back({object, hits_[i].distance});
    editor_.Select(picker_.Click(screen, hits, editor_.selected()));
}
