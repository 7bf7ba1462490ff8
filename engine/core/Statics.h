#pragma once
// Game-wide static state (the input gate, state events, singletons' instance fields)
// lives for the whole run, as on a phone. Each such static registers a reset function
// here, so that tests can start from a fresh run with one call.
#include <functional>

namespace engine {

class Statics {
  public:
    static void OnReset(std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
};

// A static value that returns to its initial value on Statics::ResetAll.
template <typename T>
class Static {
  public:
    Static() : Static(T{}) {}
    explicit Static(T initial) : value_(initial), initial_(initial) {
        Statics::OnReset([this] { value_ = initial_; });
    }
    Static(const Static&) = delete;
    Static& operator=(const Static&) = delete;

    Static& operator=(const T& value) {
        value_ = value;
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    T& get() { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

  private:
    T value_;
    T initial_;
};

}  // namespace engine
