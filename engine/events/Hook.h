#pragma once
// An authored event hook: listeners that a level designer wires in the data (a target
// object or component, a method name from the method registry and an optional
// argument), plus listeners that code adds, kept apart. Invoking calls the authored
// listeners in order, then the code-added ones; a listener whose target is gone is
// skipped, one that fails is logged and the rest still run.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/MethodRegistry.h"

namespace engine {

struct HookListener {
    Ref<Object> target;
    std::string method;
    MethodArgument argument;
};

class Hook {
  public:
    std::vector<HookListener> listeners;  // authored

    // A code-added listener; with an owner, it is skipped once the owner is gone.
    void AddListener(std::function<void()> call, const Object* owner = nullptr);
    void RemoveAllListeners();  // the code-added ones only
    std::size_t runtimeCount() const { return runtime_.size(); }
    bool empty() const { return listeners.empty() && runtime_.empty(); }

    void Invoke() const;

  private:
    struct RuntimeListener {
        std::function<void()> call;
        ObjectHandle owner;
        bool owned = false;
    };
    std::vector<RuntimeListener> runtime_;
};

}  // namespace engine
