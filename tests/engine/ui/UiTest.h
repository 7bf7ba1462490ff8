#pragma once
// Fixture of the user-interface tests: the ui types registered, canvases and rects made in a
// line, and the player's finger driven through the frame's input as the front end writes it.
#include <glm/vec2.hpp>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "tests/testkit/SceneTest.h"

namespace uitest {

// Where a rect sits in its parent; the defaults are a 100 x 100 rect in the parent's middle.
struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

class UiTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::RegisterUi();
    }

    static engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::SceneObject& object = Create(name);
        object.AddComponent<engine::RectTransform>();
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }
    static engine::EventSystem& MakeEventSystem() {
        return Create("EventSystem").AddComponent<engine::EventSystem>();
    }
    // A child object with a rect placed in its parent's.
    static engine::RectTransform& MakeRect(const std::string& name, engine::SceneObject& parent,
                                           const Placement& placement = {}) {
        auto& rect = Create(name, &parent).AddComponent<engine::RectTransform>();
        rect.anchorMin = placement.anchorMin;
        rect.anchorMax = placement.anchorMax;
        rect.pivot = placement.pivot;
        rect.anchoredPosition = placement.anchoredPosition;
        rect.sizeDelta = placement.sizeDelta;
        return rect;
    }

    // The finger goes down at a screen point for one frame; it stays held, without edges.
    static void Press(glm::vec2 screen) {
        engine::Input::SetFrame({.pointer = screen, .primaryHeld = true, .primaryWentDown = true});
        Step();
        engine::Input::ClearEdges();
    }
    // Held, at another point, for one frame.
    static void MoveTo(glm::vec2 screen) {
        engine::Input::SetFrame({.pointer = screen, .primaryHeld = true});
        Step();
    }
    // The finger comes up at a screen point for one frame.
    static void Release(glm::vec2 screen) {
        engine::Input::SetFrame({.pointer = screen, .primaryWentUp = true});
        Step();
        engine::Input::ClearEdges();
    }
    static void Tap(glm::vec2 screen) {
        Press(screen);
        Release(screen);
    }
};

}  // namespace uitest
