#pragma once
// Keeps every live tween in creation order and advances them once a frame. Game code goes
// through Tweens and Tween; this is the store behind their ids.
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenRunner {
  public:
    // What a tween drives. A float property uses x alone.
    struct Property {
        std::function<glm::vec3()> get;
        std::function<void(glm::vec3)> set;
    };
    // Whose destruction ends a tween quietly, and who is named when its code fails.
    struct Binding {
        ObjectHandle target;  // none: the tween lives until it ends or is killed
        ObjectHandle object;  // the scene object whose pending destruction also counts
        ObjectHandle reporter;
    };

    static TweenRunner& Get();

    std::uint64_t Add(Binding binding, Property property, glm::vec3 end, float duration);

    void SetEase(std::uint64_t id, Ease ease);
    void SetDelay(std::uint64_t id, float seconds);
    void SetOnStart(std::uint64_t id, std::function<void()> callback);
    void SetOnUpdate(std::uint64_t id, std::function<void()> callback);
    void SetOnComplete(std::uint64_t id, std::function<void()> callback);
    void Kill(std::uint64_t id, bool complete);
    bool IsActive(std::uint64_t id) const;

    // Frame step: advances every tween made before this pass by the scaled delta.
    void Advance();
    void KillAll();
    std::size_t activeCount() const { return live_; }

  private:
    enum class State { Waiting, Running, Completing, Dead };

    struct Entry {
        std::uint64_t id = 0;
        Binding binding;
        Property property;
        glm::vec3 start{0.0f};
        glm::vec3 end{0.0f};
        double duration = 0;
        double delay = 0;
        double elapsed = 0;  // of the delay while waiting, of the tween once running
        Ease ease = Ease::Unset;
        State state = State::Waiting;
        std::function<void()> onStart;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    Entry* Find(std::uint64_t id) const;
    Entry* FindActive(std::uint64_t id) const;
    bool TargetGone(const Entry& entry) const;
    bool StillActive(Entry& entry);
    bool Call(Entry& entry, const std::function<void()>& callback);
    bool Apply(Entry& entry, glm::vec3 value);
    void Step(Entry& entry, double delta);
    void Complete(Entry& entry);
    void End(Entry& entry, State state);
    void Compact();

    // Stable addresses: callbacks add and kill tweens while one is being advanced.
    std::vector<std::unique_ptr<Entry>> entries_;  // ascending ids
    std::uint64_t nextId_ = 1;
    std::size_t live_ = 0;
    int busy_ = 0;  // inside a pass or a callback: ended entries stay until it is over
};

}  // namespace engine
