/*
 * Works out how canvases scale to the screen, which of them draw and in what order. Enabled
 * canvases register themselves in a shared list; Canvases filters it down to active roots and
 * sorts them, and Graphics then walks one root's subtree for what it draws. Scaling goes through
 * the root canvas, so nested canvases share its factor. The results are computed afresh on each
 * call and hold raw pointers, so they are good only while the objects live.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Canvases between their OnEnable and OnDisable, so that listing them walks no world.
std::vector<Canvas*>& EnabledCanvases() {
    // Holds canvases in the order they were enabled, which is not the drawing order; Canvases
    // sorts its own copy.
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Where an object stands in hierarchy order: its scene (load order, the persistent scene
// after them), then its sibling index at every level from the root down.
std::vector<std::size_t> HierarchyPath(const SceneObject& object) {
    // Collected from the object upwards, then reversed. The third child of the first root in the
    // second scene gathers 2, 0, 1 and returns 1, 0, 2. Compared element by element, a parent's
    // path is a prefix of its children's and sorts before them.
    std::vector<std::size_t> path;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        path.push_back(static_cast<std::size_t>(t->GetSiblingIndex()));
    const World& world = World::Get();
    // An object whose scene isn't in the list keeps this index, one past the last, and so sorts
    // after the listed scenes.
    std::size_t sceneIndex = world.scenes().size();
    for (std::size_t i = 0; i < world.scenes().size(); ++i)
        if (world.scenes()[i].get() == &object.scene()) sceneIndex = i;
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

// For a 1080 by 1920 reference on a 2160 by 1920 screen the logs are 1 and 0; a match of 0.5 gives
// 2^0.5, about 1.41, where 0 would give 2 and 1 would give 1.
float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    // A degenerate reference would divide by zero: treat it as one unit.
    const float referenceWidth = std::max(root.referenceResolution.x, 1.0f);
    const float referenceHeight = std::max(root.referenceResolution.y, 1.0f);
    const float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceWidth);
    const float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceHeight);
    const float match = std::clamp(root.matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::referenceSize() const {
    return glm::vec2(Screen::width(), Screen::height()) / scaleFactor();
}

// A canvas above counts even when it is disabled, so disabling a parent canvas doesn't turn the
// nested one into a root.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* above = t->gameObject().GetComponent<Canvas>()) root = above;
    return *root;
}

// Visits an object before its children, so children draw over their parent. An inactive object or
// a disabled canvas cuts off its whole subtree, while a missing RectTransform skips only that
// object's own graphics. Nested canvases are walked in place, and their sortingOrder has no effect
// here.
std::vector<Graphic*> Canvas::Graphics() const {
    std::vector<Graphic*> graphics;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& object) {
        if (!object.activeInHierarchy()) return;
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->enabled())
            return;
        if (object.GetComponent<RectTransform>()) {
            for (Graphic* graphic : object.GetComponents<Graphic>())
                if (graphic->enabled()) graphics.push_back(graphic);
        }
        for (const Transform* child : object.transform().children())
            walk(child->gameObject());
    };
    if (isActiveAndEnabled()) walk(gameObject());
    return graphics;
}

// Paths are built once per canvas, before sorting, so that comparisons don't climb the hierarchy
// again. The stable sort leaves root canvases on the same object in the order they were enabled.
std::vector<Canvas*> Canvas::Canvases() {
    std::vector<std::pair<std::vector<std::size_t>, Canvas*>> ordered;
    for (Canvas* canvas : EnabledCanvases())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            ordered.emplace_back(HierarchyPath(canvas->gameObject()), canvas);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder)
            return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> canvases;
    canvases.reserve(ordered.size());
    for (const auto& entry : ordered)
        canvases.push_back(entry.second);
    return canvases;
}

// The search begins at the object itself, so an object carrying a canvas finds its own.
Canvas* Canvas::NearestOf(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

// Climbs all the way up and keeps the last canvas found, enabled or not.
Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
    return root;
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    // Must undo OnEnable's entry, or the list would keep a pointer to a canvas that may since have
    // been destroyed.
    std::erase(EnabledCanvases(), this);
}

}  // namespace engine
