/*
 * Looks up a hook in Events by label or by index and fires it if the entry has one. The trigger
 * path goes through DoEvents as well, so a bad eventToTrigger is caught by the same range check.
 */
#include "game/Utils/EventHookInvoker.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void EventHookInvoker::DoEventLabel(const std::string& Label) {
    for (const Event& entry : Events) {
        if (entry.Label != Label) continue;
        if (entry.UEvent) entry.UEvent->Invoke();
        return;
    }
}

void EventHookInvoker::DoEvents(int Index) {
    if (Index < 0 || Index >= static_cast<int>(Events.size())) {
        engine::Log::Error("EventHookInvoker on '{}': there is no event at index {} (it has {})",
                           name(), Index, Events.size());
        return;
    }
    if (Events[Index].UEvent) Events[Index].UEvent->Invoke();
}

void EventHookInvoker::OnTriggerEnter(engine::Collider& other) {
    if (!useTriggerEvents) return;
    if (IsInLayerMask(other.gameObject())) DoEvents(eventToTrigger);
}

bool EventHookInvoker::IsInLayerMask(const engine::SceneObject& obj) const {
    // Layer 3 tests the bit worth 8; layer 31 lands on the sign bit, so the cast makes it
    // negative.
    const auto masked =
        static_cast<std::int32_t>(collisionMask.value & (std::uint32_t{1} << obj.layer()));
    return masked > 0;
}
