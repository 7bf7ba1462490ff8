#pragma once
// A field the player types into. A press on it selects it (it has the focus); the front end
// (or a test) then types through SetText and ends the edit with SetTextAndEndEdit. The edit
// also ends when a press lands anywhere else. Ending an edit runs onEndEdit's listeners, then
// the code-added ones, which are told the text.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Hook.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Component {
  public:
    bool interactable = true;
    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // enabled while the text is empty
    Hook onEndEdit;

    InputField();

    const std::string& text() const { return text_; }
    // Shows the text; the edit goes on.
    void SetText(const std::string& value);
    // What typing and pressing done does: sets the text, drops the focus, ends the edit.
    void SetTextAndEndEdit(const std::string& value);

    // A code-added end-of-edit listener; with an owner, it is skipped once the owner is gone.
    void AddEndEditListener(std::function<void(const std::string&)> listener,
                            const Object* owner = nullptr);
    void RemoveAllEndEditListeners() { endEditListeners_.clear(); }
    std::size_t endEditListenerCount() const { return endEditListeners_.size(); }

    // Selected by the current event system.
    bool isFocused() const;
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    void OnEnable() override;
    // Losing the object drops the focus quietly: no end of edit runs from a teardown.
    void OnDisable() override;

  private:
    friend void RegisterUi();
    friend class EventSystem;
    void ShowText();
    void EndEdit();

    struct EndEditListener {
        std::function<void(const std::string&)> call;
        ObjectHandle owner;
        bool owned = false;
    };
    std::string text_;
    std::vector<EndEditListener> endEditListeners_;
};

}  // namespace engine
