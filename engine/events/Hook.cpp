/*
 * Runs a hook by turning each authored entry into a live target and a registered method at the
 * moment of the call, then running the closures added by code. Nothing is resolved ahead, so an
 * object destroyed by an earlier listener is passed over when its turn comes.
 */
#include "engine/events/Hook.h"

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Hook::AddListener(std::function<void()> call, const Object* owner) {
    // The last value records whether an owner was given: an empty handle alone could not tell "no
    // owner" from an owner that is gone.
    runtime_.push_back(
        {std::move(call), owner ? owner->handle() : ObjectHandle{}, owner != nullptr});
}

void Hook::RemoveAllListeners() {
    runtime_.clear();
}

void Hook::Invoke() const {
    // Copies, so that a listener may change the hook it is called from.
    const std::vector<HookListener> authored = listeners;
    const std::vector<RuntimeListener> runtime = runtime_;
    for (const HookListener& listener : authored) {
        Object* target = listener.target.get();
        if (!target) continue;
        const MethodRegistry::Method* method =
            MethodRegistry::Find(*target, listener.method, KindOf(listener.argument));
        // A listener may name an object: the method is then looked for on its components.
        if (auto* object = dynamic_cast<SceneObject*>(target); object && !method) {
            // The first component with a method of this name and argument kind wins. target moves
            // to it, since the method must be called on the object it was found for.
            for (const auto& component : object->components()) {
                method =
                    MethodRegistry::Find(*component, listener.method, KindOf(listener.argument));
                if (method) {
                    target = component.get();
                    break;
                }
            }
        }
        if (!method) {
            Log::Error("Hook: {} has no method '{}' taking {}", target->TypeName(), listener.method,
                       KindName(KindOf(listener.argument)));
            continue;
        }
        SafeCall(target, listener.method, [&] { method->call(*target, listener.argument); });
    }
    for (const RuntimeListener& listener : runtime) {
        const Object* owner = listener.owned ? Object::Resolve(listener.owner) : nullptr;
        if (listener.owned && !owner) continue;
        SafeCall(owner, "hook listener", [&] { listener.call(); });
    }
}

}  // namespace engine
