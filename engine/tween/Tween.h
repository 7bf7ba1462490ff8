#pragma once
// A handle to one running tween: a small copyable id into the tween runner. Setting up,
// killing and asking through a handle whose tween has ended does nothing.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Tween {
  public:
    Tween() = default;  // none

    // Unset uses the project default, kDefaultEase.
    Tween& SetEase(Ease ease);
    // Seconds of scaled time before the tween starts; only before it has started.
    Tween& SetDelay(float seconds);
    // At the first advance after the delay, once the start value has been read.
    Tween& OnStart(std::function<void()> callback);
    // After each applied step, the last one included.
    Tween& OnUpdate(std::function<void()> callback);
    // After the end value has been applied.
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween where it stands; with complete, it first jumps to its end value and
    // fires OnComplete.
    void Kill(bool complete = false);
    // Running or still waiting on its delay.
    bool IsActive() const;

    // Holds an id, which is not the same as active.
    explicit operator bool() const { return id_ != 0; }
    std::uint64_t id() const { return id_; }
    friend bool operator==(const Tween&, const Tween&) = default;

  private:
    friend class Tweens;
    explicit Tween(std::uint64_t id) : id_(id) {}

    std::uint64_t id_ = 0;
};

}  // namespace engine
