/*
 * Drives coroutines owned by components. Start takes a coroutine over, lists it and runs it at
 * once up to its first wait; the awaiters at the bottom write that wait into its promise, and
 * ResumeDue steps the entries whose wait is over. Stopping destroys the coroutine frame or, when
 * the routine is inside its own body, leaves that to Step. Stopped entries stay listed until
 * ResumeDue's closing sweep or Clear, so a loop over the list survives a stop made from inside a
 * routine.
 */
#include "engine/routines/RoutineRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Summed frame deltas sit on threshold edges; a wait of exactly the elapsed time is over.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

void Routine::promise_type::unhandled_exception() {
    // Rethrowing is how the exception's type is reached here; once a std::exception is reported,
    // the coroutine counts as done.
    try {
        throw;
    } catch (const std::exception& error) {
        ReportFailure(owner, "routine", error);
    }
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    // Release hands the frame over, so the inactive branch below has to destroy it itself.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '{}' is inactive",
                   owner.name());
        handle.destroy();
        return {};
    }
    handle.promise().owner = &owner;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner.handle();
    entry->handle = handle;
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    owner.routineEntries_++;
    live_++;
    const RoutineHandle result{started.id};
    // The body may start or stop routines here, before the caller has received the handle.
    Step(started);
    return result;
}

void RoutineRunner::Step(Entry& entry) {
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    if (entry.handle.done() || entry.stopped) Finish(entry);
}

void RoutineRunner::Finish(Entry& entry) {
    if (entry.handle) entry.handle.destroy();
    // An emptied handle keeps a second Finish, as from Clear on a stopped entry, from destroying
    // the frame twice.
    entry.handle = {};
    entry.stopped = true;
}

void RoutineRunner::Forget(const Entry& entry) {
    if (auto* owner = static_cast<Component*>(Object::Resolve(entry.owner)))
        owner->routineEntries_--;
}

void RoutineRunner::Stop(RoutineHandle routine) {
    for (auto& entry : entries_) {
        if (entry->id != routine.id || entry->stopped) continue;
        entry->stopped = true;
        if (!entry->running) Finish(*entry);  // a running routine ends at its next wait
    }
}

void RoutineRunner::StopAll(const Component& owner) {
    if (live_ == 0 || owner.routineEntries_ == 0) return;
    const ObjectHandle ownerHandle = owner.handle();
    for (auto& entry : entries_) {
        if (entry->owner != ownerHandle || entry->stopped) continue;
        entry->stopped = true;
        if (!entry->running) Finish(*entry);
    }
}

bool RoutineRunner::IsRunning(RoutineHandle routine) const {
    for (const auto& entry : entries_)
        if (entry->id == routine.id) return !entry->stopped;
    return false;
}

bool RoutineRunner::Due(Entry& entry) {
    const RoutineWait& wait = entry.handle.promise().wait;
    if (Time::frameCount() < wait.minFrame) return false;
    // With resumeAt 2.0 and a clock of 1.9999995 the sum is 2.0000005, so the wait ends in this
    // frame, not the next.
    if (Time::timeAsDouble() + kTimeTolerance < wait.resumeAt) return false;
    if (!wait.condition) return true;
    // A copy: the condition may stop its own routine, which frees the frame it lives in.
    const std::function<bool()> condition = wait.condition;
    bool ready = false;
    if (!SafeCall(Object::Resolve(entry.owner), "routine", [&] { ready = condition(); }))
        Finish(entry);
    return ready;
}

void RoutineRunner::ResumeDue() {
    // Routines started during the pass land beyond this count, having already had their first step
    // in Start. Indexing stays valid when such a start reallocates the vector.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.stopped) continue;
        if (!Object::Resolve(entry.owner)) {
            Finish(entry);
            continue;
        }
        // The condition may have stopped the entry and freed its frame, so stopped is read again
        // after Due.
        if (Due(entry) && !entry.stopped) Step(entry);
    }
    std::erase_if(entries_, [](const auto& entry) {
        if (!entry->stopped || entry->running) return false;
        Forget(*entry);
        return true;
    });
    live_ = entries_.size();
}

void RoutineRunner::Clear() {
    for (auto& entry : entries_) {
        Finish(*entry);
        Forget(*entry);
    }
    entries_.clear();
    live_ = 0;
}

std::size_t RoutineRunner::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

bool RoutineHandle::await_ready() const noexcept {
    return !World::Get().routines().IsRunning(*this);
}

void RoutineHandle::await_suspend(Routine::Handle waiting) const {
    const RoutineHandle awaited = *this;
    // Waits for the other routine's end, whether it finished or was stopped, and resumes in the
    // next frame at the earliest.
    waiting.promise().wait = {Time::frameCount() + 1, 0,
                              [awaited] { return !World::Get().routines().IsRunning(awaited); }};
}

void WaitForSeconds::await_suspend(Routine::Handle waiting) const {
    // Even zero seconds waits one frame: asked in frame 10, it resumes in frame 11 or later.
    waiting.promise().wait = {Time::frameCount() + 1, Time::timeAsDouble() + seconds, {}};
}

void NextFrame::await_suspend(Routine::Handle waiting) const {
    waiting.promise().wait = {Time::frameCount() + 1, 0, {}};
}

void WaitUntil::await_suspend(Routine::Handle waiting) const {
    waiting.promise().wait = {Time::frameCount() + 1, 0, condition};
}

}  // namespace engine
