/*
 * Generates a crowded level from three counts, loads it, and supplies the pointer input for a
 * circular drag through it. The constructor settles which point each character and object starts
 * on; the other methods are const and work from that, so the scene text, the press and the drag
 * path agree. SceneText turns the layout into JSON, LoadAndBegin parses that and starts the level,
 * and WriteDragFrame then projects world positions through the loaded scene's camera.
 */
#include "autoplay/CrowdLevel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

#include "engine/core/SceneObject.h"
#include "engine/data/JsonDocument.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"
#include "game/GameLogic/LevelStarter.h"

namespace autoplay {

// Needs at least one point, because the column count is used as a divisor, and characters +
// objects no greater than points, because the placement is looked up without a bounds check. Ten
// points give ceil(3.16) = 4 columns.
CrowdLevel::CrowdLevel(int characters, int objects, int points)
    : characters_(characters),
      objects_(objects),
      points_(points),
      columns_(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(points))))) {
    // Fisher-Yates over the points with the classic linear congruential generator.
    std::vector<int> shuffled(static_cast<std::size_t>(points));
    std::iota(shuffled.begin(), shuffled.end(), 0);
    // The fixed seed gives equal counts the same level on every run.
    std::uint64_t x = 12345;
    for (int i = points - 1; i >= 1; --i) {
        // With x below 2^31 the product stays under 2^62, so the 64-bit sum cannot overflow before
        // the modulus.
        x = (1103515245 * x + 12345) % (std::uint64_t{1} << 31);
        std::swap(shuffled[static_cast<std::size_t>(i)],
                  shuffled[static_cast<std::size_t>(x % static_cast<std::uint64_t>(i + 1))]);
    }
    // A shuffled point occurs once, so no two items start on the same one.
    shuffled.resize(static_cast<std::size_t>(std::min(points, characters + objects)));
    placement_ = std::move(shuffled);
}

// Points fill a row along x before stepping in z: with 4 columns, point 6 is column 2 of row 1, at
// (3, 0, 1.5).
glm::vec3 CrowdLevel::PointAt(int point) const {
    return {static_cast<float>(point % columns_) * spacing, 0,
            static_cast<float>(point / columns_) * spacing};
}

// The strict comparison keeps the earliest of equals. Statuses 0 to 4 have priorities 0, 2, 4, 1,
// 3, so with three or more objects the answer is object 2. With none it still returns 0, which is
// why WriteDragFrame tests objects_ first.
int CrowdLevel::draggedObject() const {
    int best = 0;
    for (int j = 1; j < objects_; ++j)
        if (Priority(j % statuses) > Priority(best % statuses)) best = j;
    return best;
}

glm::vec3 CrowdLevel::DragTarget(int frame) const {
    // Rounds up so that a part-filled last row counts: 10 points in 4 columns make (10 + 3) / 4 =
    // 3 rows.
    const int rows = (points_ + columns_ - 1) / columns_;
    const float width = static_cast<float>(columns_ - 1) * spacing;
    const float depth = static_cast<float>(rows - 1) * spacing;
    const glm::vec3 centre{width / 2, 0, depth / 2};
    // The minimum keeps the drag moving when a single row makes the depth zero. For 100 points
    // both sides are 13.5, the radius is 4.05, and frame 0 lies at (10.8, 0, 6.75).
    const float radius = std::max(1.5f, 0.3f * std::min(width, depth));
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(frame) / 300;
    return centre + radius * glm::vec3(std::cos(angle), 0, std::sin(angle));
}

void CrowdLevel::LoadAndBegin() const {
    engine::SceneManager::LoadDocumentNow(
        "Crowd", engine::JsonDocument::Parse(SceneText(false), "Scenes/Crowd.json"),
        engine::LoadSceneMode::Single);
    // The search must follow the load, since the starter is part of the new scene.
    if (auto* starter = engine::Component::FindObjectOfType<LevelStarter>()) starter->BeginLevel();
}

void CrowdLevel::WriteDragFrame(int index) const {
    // Edges are cleared before the early return, so a frame that writes nothing does not repeat an
    // earlier press.
    engine::Input::ClearEdges();
    const engine::Camera* camera = engine::Camera::main();
    if (index < 1 || !camera || objects_ == 0) return;
    const bool press = index == 1;
    // The press aims at the centre of the object's box collider, half a unit above its point.
    const glm::vec3 over = press ? PointAt(objectPoint(draggedObject())) + glm::vec3(0, 0.5f, 0)
                                 : DragTarget(index - 2);
    const glm::vec3 at = camera->WorldToScreenPoint(over);
    engine::Input::SetFrame(
        {.pointer = {at.x, at.y}, .primaryHeld = true, .primaryWentDown = press});
}

std::string CrowdLevel::SceneText(bool systemsLast) const {
    const int rows = (points_ + columns_ - 1) / columns_;
    const float width = static_cast<float>(columns_ - 1) * spacing;
    const float depth = static_cast<float>(rows - 1) * spacing;
    // What the characters, coins and drags look for: a camera over the middle looking
    // down, the floor the drag follows, the win handler with its slider, the level starter
    // with the coin counter, the effect caller and the state machine.
    const std::string systems = fmt::format(
        R"( {{"name": "Main Camera", "tag": "MainCamera", "position": [{0}, 100, {1}], "rotation": [90, 0, 0],
  "components": [{{"type": "Camera", "orthographic": true, "orthographicSize": {2}, "farClipPlane": 1000}}]}},
 {{"name": "Floor", "layer": 10, "position": [{0}, -0.5, {1}],
  "components": [{{"type": "BoxCollider", "size": [{3}, 1, {4}]}}]}},
 {{"name": "WinHandler", "components": [{{"type": "LevelWinHandler", "id": "handler", "statusField": "#label", "slider": "#slider", "sliderFillColor": "#fill", "levelStarter": "#starter"}}],
  "children": [{{"name": "Label", "components": [{{"type": "Text", "id": "label"}}]}},
   {{"name": "Slider", "components": [{{"type": "Slider", "id": "slider"}}]}},
   {{"name": "Fill", "components": [{{"type": "Image", "id": "fill"}}]}}]}},
 {{"name": "Effects", "components": [{{"type": "EventHookInvoker", "id": "effects"}}, {{"type": "UIFXCaller", "fxCaller": "#effects"}}]}},
 {{"name": "States", "components": [{{"type": "GameStatesManager"}}]}},
 {{"name": "Level", "components": [{{"type": "LevelStarter", "id": "starter", "winHandler": "#handler"}},
   {{"type": "CoinCounter", "coinField": "#coins", "levelStarter": "#starter"}}],
  "children": [{{"name": "Coins", "components": [{{"type": "Text", "id": "coins"}}]}}]}},
)",
        width / 2, depth / 2, std::max(width, depth) / 2 + 2, width + 8, depth + 8);

    // This literal does not pass through fmt::format, so its braces are single. Its floor mask
    // names the layer given to the Floor object.
    std::string grid =
        R"( {"name": "Grid", "components": [{"type": "Grid", "gridId": "level", "floorMask": [10]}], "children": [
)";
    for (int k = 0; k < points_; ++k) {
        const glm::vec3 at = PointAt(k);
        grid +=
            fmt::format(R"(  {{"template": "Grid/Point", "id": "p{}", "position": [{}, 0, {}]}}{})",
                        k, at.x, at.z, k + 1 < points_ ? ",\n" : "\n");
    }
    grid += " ]},\n";

    std::string crowd;
    for (int i = 0; i < characters_; ++i)
        crowd += fmt::format(
            R"( {{"template": "Characters/Character", "name": "C{}", "set": {{"CharacterBehaviour": {{"characterStatus": "Crowd/Need{}"}}, "SphereCollider": {{"radius": 2}}, "GridObject": {{"centerOnStart": "#p{}"}}}}}},)"
            "\n",
            i, i % needs, characterPoint(i));
    for (int j = 0; j < objects_; ++j)
        crowd += fmt::format(
            R"( {{"template": "Objects/Object", "name": "O{}", "set": {{"ObjectBehaviour": {{"negatingStatus": "Crowd/Status{}"}}, "BoxCollider": {{"center": [0, 0.5, 0], "size": [0.8, 1, 0.8]}}, "GridObject": {{"centerOnStart": "#p{}"}}}}}},)"
            "\n",
            j, j % statuses, objectPoint(j));

    // Each section ends in a comma, so they join in either order and only the final comma has to
    // go.
    std::string body = systemsLast ? crowd + grid + systems : systems + grid + crowd;
    body.erase(body.find_last_of(','), 1);  // the last entry takes no comma
    return "// A generated crowd level.\n{\n \"objects\": [\n" + body + " ]\n}\n";
}

}  // namespace autoplay
