/*
 * Holds a field's text, mirrors it into the Text and placeholder it refers to, and runs the
 * listeners when an edit ends. Focus is not stored here but asked of the current EventSystem,
 * which calls EndEdit itself when the selection moves away.
 */
#include "engine/ui/InputField.h"

#include "engine/core/SafeCall.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

InputField::InputField() {
    textComponent.SetFieldName("textComponent");
    placeholder.SetFieldName("placeholder");
}

void InputField::SetText(const std::string& value) {
    text_ = value;
    ShowText();
}

void InputField::SetTextAndEndEdit(const std::string& value) {
    SetText(value);
    // Deselects without ending the edit, because EndEdit follows below; otherwise the listeners
    // would run twice.
    if (EventSystem* events = EventSystem::current(); events && events->selectedField() == this)
        events->SetSelected(nullptr, false);
    EndEdit();
}

void InputField::AddEndEditListener(std::function<void(const std::string&)> listener,
                                    const Object* owner) {
    // The flag tells a listener whose owner is gone from one added without an owner, since neither
    // resolves to an object.
    endEditListeners_.push_back(
        {std::move(listener), owner ? owner->handle() : ObjectHandle{}, owner != nullptr});
}

bool InputField::isFocused() const {
    const EventSystem* events = EventSystem::current();
    return events && events->selectedField() == this;
}

void InputField::OnEnable() {
    ShowText();
}

void InputField::OnDisable() {
    if (EventSystem* events = EventSystem::current(); events && events->selectedField() == this)
        events->SetSelected(nullptr, false);
}

void InputField::ShowText() {
    if (Text* shown = textComponent.get()) shown->text = text_;
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

void InputField::EndEdit() {
    // Copies, so that a listener may change the listeners or the text it is told.
    const std::string ended = text_;
    const std::vector<EndEditListener> listeners = endEditListeners_;
    onEndEdit.Invoke();
    for (const EndEditListener& listener : listeners) {
        const Object* owner = listener.owned ? Object::Resolve(listener.owner) : nullptr;
        // Skips only listeners that had an owner; those added without one run with this field
        // passed to SafeCall.
        if (listener.owned && !owner) continue;
        SafeCall(owner ? owner : this, "end of edit listener", [&] { listener.call(ended); });
    }
}

}  // namespace engine
