#pragma once
// A static multicast event. Subscribing appends a listener (a component and one of its
// methods); the same listener may stand more than once and is then called once per
// entry. Unsubscribing removes the last equal entry (same object, same method). A
// listener whose object has been destroyed is dropped with one warning when the event
// next fires. The list outlives every scene; Statics::ResetAll clears it.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Statics.h"

namespace engine {

template <typename... Args>
class StaticEvent {
  public:
    explicit StaticEvent(const char* name = "event") : name_(name) {
        Statics::OnReset([this] { listeners_.clear(); });
    }
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;

    template <typename T>
    void Subscribe(T& target, void (T::*method)(Args...)) {
        listeners_.push_back(
            {target.handle(), &typeid(T), KeyOf(method), [method](Object& object, Args... args) {
                 (static_cast<T&>(object).*method)(args...);
             }});
    }

    template <typename T>
    void Unsubscribe(T& target, void (T::*method)(Args...)) {
        const Key key = KeyOf(method);
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (it->target == target.handle() && it->type == &typeid(T) && it->key == key) {
                listeners_.erase(std::next(it).base());
                return;
            }
        }
    }

    // Calls each listener in subscription order; one that fails is logged and the rest
    // still run. Listeners added during the call run from the next one.
    void Invoke(Args... args) {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot) {
            Object* target = Object::Resolve(listener.target);
            if (!target) {
                Drop(listener);
                continue;
            }
            SafeCall(target, name_, [&] { listener.call(*target, args...); });
        }
    }

    std::size_t count() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

  private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        ObjectHandle target;
        const std::type_info* type;
        Key key;
        std::function<void(Object&, Args...)> call;
    };

    template <typename Method>
    static Key KeyOf(Method method) {
        static_assert(sizeof(Method) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(Method));
        return key;
    }

    void Drop(const Listener& gone) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->target == gone.target && it->key == gone.key && it->type == gone.type) {
                listeners_.erase(it);
                Log::Warning("{}: dropped a listener whose object was destroyed", name_);
                return;
            }
        }
    }

    const char* name_;
    std::vector<Listener> listeners_;
};

}  // namespace engine
