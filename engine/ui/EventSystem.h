#pragma once
// Routes the pointer to the user interface, in its Update, from the frame's input.
//
// A press goes to the top-most raycast target under the pointer: the last canvas in draw order
// first, and in a canvas the last graphic in hierarchy order (what is drawn on top). What takes
// it is the nearest enabled Button, Slider or InputField on that graphic's object or above it;
// a graphic with none of them still swallows the press, as a panel over a button does.
// - A release over the same Button that took the press clicks it, if it is interactable and
//   active then.
// - A press on a Slider sets its value from the pointer, and so does every frame the press is
//   held.
// - A press on an InputField selects it; a press anywhere else ends its edit.
//
// One event system acts: the first enabled one.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class Graphic;
class InputField;
class Slider;

class EventSystem : public Component {
  public:
    static EventSystem* current();

    // The top-most raycast target at a screen point (pixels from the bottom left), or none.
    static Graphic* GraphicAt(glm::vec2 screen);
    // The button that a press at the screen point would go to, or none.
    static Button* ButtonAt(glm::vec2 screen);
    // What takes a press on the graphic: the nearest enabled Button, Slider or InputField on its
    // object or above it, up to its root canvas; none if there is none.
    static Component* HandlerOf(const Graphic& graphic);
    // Whether the pointer is over a raycast target: world input should leave the press alone.
    static bool IsPointerOverUi();

    // What took the press that is still held, if anything still has it.
    Component* pressed() const { return pressed_.get(); }
    InputField* selectedField() const;
    // Selects a field (none: nothing); the edit of the one selected before ends, if asked.
    void SetSelected(InputField* field, bool endPreviousEdit = true);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Press(glm::vec2 screen);
    void Release(glm::vec2 screen);

    Ref<Component> pressed_;
    Ref<Slider> dragging_;
    Ref<InputField> selected_;
};

}  // namespace engine
