#pragma once
// A list of labelled hooks, fired by label or by index, and optionally by an object of
// chosen layers entering this object's trigger volume.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/events/Hook.h"

class EventHookInvoker : public engine::Component {
  public:
    struct Event {
        std::string Label;
        std::optional<engine::Hook> UEvent;  // may be absent
    };

    std::vector<Event> Events;
    bool useTriggerEvents = false;
    engine::LayerMask collisionMask;
    int eventToTrigger = 0;

    // Fires the first entry with exactly this label; later entries of the same label are
    // never reached, even when the first has no hook. An unknown label does nothing.
    void DoEventLabel(const std::string& Label);
    // Fires the entry at Index; an index outside the list is an error on the log.
    void DoEvents(int Index);

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    // The game's mask test, signed: an object on layer 31 never passes.
    bool IsInLayerMask(const engine::SceneObject& obj) const;
};
