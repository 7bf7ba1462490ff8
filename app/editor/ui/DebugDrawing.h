#pragma once
// The editor's own drawing over the scene, never shown in play: each grid's centre and
// points as markers in the grid's colours and sizes, the wire box or sphere each area filler
// fills, each level generator's generation area, a line from every grid object to its start
// point, and the selected object's move handle. Read from the components' fields each frame.
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine
class OverlayLines;

class DebugDrawing {
  public:
    static constexpr float handleSize = 0.6f;
    static void Fill(OverlayLines& lines, const engine::Scene& scene,
                     const engine::SceneObject* selected);
};
