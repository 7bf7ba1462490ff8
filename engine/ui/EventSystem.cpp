/*
 * Turns mouse input into presses and releases on controls: it hit-tests the graphics, then walks
 * up from the graphic hit to the component that handles it. Update runs only on the system at the
 * front of the enabled list, and hands button down to Press, a held slider to DragTo and button up
 * to Release. The pressed, dragged and selected controls are kept as Refs between frames and
 * looked up again at each use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// Event systems between their OnEnable and OnDisable, in the order they were enabled.
std::vector<EventSystem*>& EnabledSystems() {
    // Built on first use, so it is ready for whichever system is enabled first.
    static std::vector<EventSystem*> systems;
    return systems;
}

Component* PressHandlerOn(const SceneObject& object) {
    for (const auto& owned : object.components()) {
        Component* component = owned.get();
        const bool handles = dynamic_cast<Button*>(component) || dynamic_cast<Slider*>(component) ||
                             dynamic_cast<InputField*>(component);
        // Only being enabled counts here. A control that is enabled but not interactable still
        // takes the press and does nothing with it, rather than passing it to a control further
        // up.
        if (handles && component->isActiveAndEnabled()) return component;
    }
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    const auto& systems = EnabledSystems();
    return systems.empty() ? nullptr : systems.front();
}

Graphic* EventSystem::GraphicAt(glm::vec2 screen) {
    const std::vector<Canvas*> canvases = Canvas::Canvases();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<Graphic*> graphics = (*canvas)->Graphics();
        for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic)
            if ((*graphic)->raycastTarget &&
                (*graphic)->rectTransform()->ContainsScreenPoint(screen))
                return *graphic;
    }
    return nullptr;
}

Button* EventSystem::ButtonAt(glm::vec2 screen) {
    const Graphic* graphic = GraphicAt(screen);
    return graphic ? dynamic_cast<Button*>(HandlerOf(*graphic)) : nullptr;
}

Component* EventSystem::HandlerOf(const Graphic& graphic) {
    const Canvas* root = graphic.canvas();
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        if (Component* handler = PressHandlerOn(t->gameObject())) return handler;
        // The root canvas's own object is searched before the walk stops. A graphic with no root
        // canvas is followed to the top of its hierarchy.
        if (root && &t->gameObject() == &root->gameObject()) break;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUi() {
    return GraphicAt(Input::mousePosition()) != nullptr;
}

InputField* EventSystem::selectedField() const {
    return selected_.get();
}

void EventSystem::SetSelected(InputField* field, bool endPreviousEdit) {
    InputField* previous = selected_.get();
    // A second press in the field being edited stops here, so its edit goes on.
    if (previous == field) return;
    // Replaced before EndEdit runs the listeners, so they already see the new selection, and one
    // that selects another field is not overwritten.
    selected_ = field;
    if (previous && endPreviousEdit) previous->EndEdit();
}

void EventSystem::Update() {
    if (current() != this) return;
    const glm::vec2 pointer = Input::mousePosition();
    // Press already moves the slider to the pointer, so dragging starts a frame later. Release is
    // tested separately, so a button that goes down and up in one frame still clicks.
    if (Input::GetMouseButtonDown(0))
        Press(pointer);
    else if (Slider* slider = dragging_.get(); slider && slider->IsInteractable())
        slider->DragTo(pointer);
    if (Input::GetMouseButtonUp(0)) Release(pointer);
}

void EventSystem::Press(glm::vec2 screen) {
    const Graphic* graphic = GraphicAt(screen);
    Component* handler = graphic ? HandlerOf(*graphic) : nullptr;
    pressed_ = handler;
    dragging_ = nullptr;
    auto* field = dynamic_cast<InputField*>(handler);
    auto* slider = dynamic_cast<Slider*>(handler);
    const Ref<Slider> pressedSlider = slider && slider->IsInteractable() ? slider : nullptr;
    // Ending the old edit runs game code, which may change anything: the slider is looked up
    // again after it.
    SetSelected(field && field->IsInteractable() ? field : nullptr);
    if (Slider* still = pressedSlider.get(); still && still->IsInteractable()) {
        dragging_ = still;
        still->DragTo(screen);
    }
}

void EventSystem::Release(glm::vec2 screen) {
    Component* pressed = pressed_.get();
    // Cleared before onClick runs, so its listeners find nothing pressed.
    pressed_ = nullptr;
    dragging_ = nullptr;
    auto* button = dynamic_cast<Button*>(pressed);
    if (!button || !button->IsInteractable()) return;
    const Graphic* graphic = GraphicAt(screen);
    // Handlers are compared, not graphics, so any graphic whose handler is this button will do.
    // Pressing one button and releasing over another clicks neither.
    if (!graphic || HandlerOf(*graphic) != button) return;
    button->onClick.Invoke();
}

void EventSystem::OnEnable() {
    EnabledSystems().push_back(this);
}

void EventSystem::OnDisable() {
    // The next system in the list, if there is one, becomes the current one.
    std::erase(EnabledSystems(), this);
    pressed_ = nullptr;
    dragging_ = nullptr;
    selected_ = nullptr;
}

}  // namespace engine
