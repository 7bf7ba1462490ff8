#pragma once
// Keeps the started routines in start order and resumes the due ones once a frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace engine {

class RoutineRunner {
  public:
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle routine);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle routine) const;
    // Frame step: resumes every routine (started before this pass) whose wait is over.
    void ResumeDue();
    void Clear();
    std::size_t count() const;

  private:
    struct Entry {
        std::uint64_t id = 0;
        ObjectHandle owner;
        Routine::Handle handle;
        bool running = false;  // inside its own body right now
        bool stopped = false;
    };
    bool Due(Entry& entry);
    void Step(Entry& entry);
    static void Finish(Entry& entry);
    // The entry leaves the list: its owner, when still there, holds one fewer.
    static void Forget(const Entry& entry);

    std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses: routines start routines
    std::uint64_t nextId_ = 1;
    std::size_t live_ = 0;
};

}  // namespace engine
