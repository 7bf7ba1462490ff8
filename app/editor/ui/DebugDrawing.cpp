#include "app/editor/ui/DebugDrawing.h"

#include <glm/glm.hpp>

#include <functional>

#include "app/window/OverlayLines.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/GameLogic/LevelGenerativeTools/InstantiateInsideArea.h"
#include "game/GameLogic/LevelGenerativeTools/LevelGenerator.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

namespace {

using com::bramvik::tools::GridSystem::Grid;
using com::bramvik::tools::GridSystem::GridObject;
using com::bramvik::tools::GridSystem::GridPoint;

constexpr glm::vec4 kAreaColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec4 kGenerationColor{0.2f, 0.9f, 0.9f, 1.0f};
constexpr glm::vec4 kStartLineColor{1.0f, 0.4f, 0.8f, 1.0f};
constexpr glm::vec4 kHandleColor{1.0f, 0.55f, 0.1f, 1.0f};

void Walk(engine::Transform& transform, const std::function<void(engine::SceneObject&)>& visit) {
    engine::SceneObject& object = transform.gameObject();
    if (!object.activeSelf()) return;
    visit(object);
    for (engine::Transform* child : transform.children())
        Walk(*child, visit);
}

void DrawGrid(OverlayLines& lines, Grid& grid) {
    for (const Grid::DebugMarker& marker : grid.DebugDrawing())
        lines.AddMarker(marker.position, marker.size, marker.color);
}

void DrawFiller(OverlayLines& lines, const InstantiateInsideArea& filler) {
    const glm::vec3 center = filler.transform().position() + filler.offset;
    if (filler.shape == InstantiateInsideArea::Shape::Sphere)
        lines.AddWireSphere(center, filler.radius, kAreaColor);
    else
        lines.AddWireBox(center, filler.limit, kAreaColor);
}

}  // namespace

void DebugDrawing::Fill(OverlayLines& lines, const engine::Scene& scene,
                        const engine::SceneObject* selected) {
    lines.Clear();
    for (engine::Transform* root : scene.roots())
        Walk(*root, [&](engine::SceneObject& object) {
            if (auto* grid = object.GetComponent<Grid>()) DrawGrid(lines, *grid);
            for (auto* filler : object.GetComponents<InstantiateInsideArea>())
                DrawFiller(lines, *filler);
            for (auto* generator : object.GetComponents<LevelGenerator>())
                lines.AddWireBox(generator->generationCenter, generator->generationBoundry,
                                 kGenerationColor);
            if (auto* gridObject = object.GetComponent<GridObject>())
                if (GridPoint* start = gridObject->centerOnStart.get())
                    lines.AddLine(object.transform().position(), start->point(), kStartLineColor);
        });
    if (selected) {
        const glm::vec3 at = selected->transform().position();
        lines.AddWireBox(at, glm::vec3(handleSize, 0.02f, handleSize), kHandleColor);
        lines.AddLine(at - glm::vec3(handleSize, 0, 0), at + glm::vec3(handleSize, 0, 0),
                      kHandleColor);
        lines.AddLine(at - glm::vec3(0, 0, handleSize), at + glm::vec3(0, 0, handleSize),
                      kHandleColor);
    }
}
