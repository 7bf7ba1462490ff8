/*
 * Stores tweens and moves them along a frame at a time. Add appends a waiting entry; Advance hands
 * the live ones to Step, which sits out the delay, reads the start value, then sets an eased value
 * until the duration is up and Complete runs. Setters, getters and callbacks are outside code that
 * may add or kill tweens in the middle of this, so after each such call the entry's state is
 * checked again. While busy_ is above zero, ended entries are only marked Dead, and Compact
 * removes them once the outermost pass or kill is over.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/SafeCall.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Summed frame deltas sit on threshold edges; a delay or duration of exactly the elapsed
// time is over.
constexpr double kTimeTolerance = 1e-6;

constexpr std::string_view kStep = "tween callback";

}  // namespace

TweenRunner& TweenRunner::Get() {
    static TweenRunner runner;
    return runner;
}

std::uint64_t TweenRunner::Add(Binding binding, Property property, glm::vec3 end, float duration) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->binding = binding;
    entry->property = std::move(property);
    entry->end = end;
    entry->duration = std::max(0.0f, duration);  // NaN and negatives mean "at once"
    const std::uint64_t id = entry->id;
    entries_.push_back(std::move(entry));
    live_++;
    return id;
}

// Binary search, which holds because Add appends ever larger ids and Compact keeps the order of
// what remains.
TweenRunner::Entry* TweenRunner::Find(std::uint64_t id) const {
    auto found =
        std::lower_bound(entries_.begin(), entries_.end(), id,
                         [](const auto& entry, std::uint64_t key) { return entry->id < key; });
    if (found == entries_.end() || (*found)->id != id) return nullptr;
    return found->get();
}

// Id 0 is the empty handle. Completing and Dead entries count as not found, so a tween can't be
// changed or killed again from its own OnComplete.
TweenRunner::Entry* TweenRunner::FindActive(std::uint64_t id) const {
    Entry* entry = id ? Find(id) : nullptr;
    if (!entry || (entry->state != State::Waiting && entry->state != State::Running))
        return nullptr;
    return entry;
}

void TweenRunner::SetEase(std::uint64_t id, Ease ease) {
    if (Entry* entry = FindActive(id)) entry->ease = ease;
}

void TweenRunner::SetDelay(std::uint64_t id, float seconds) {
    // Once a tween has started its delay is behind it.
    Entry* entry = FindActive(id);
    // With 0 as the first argument, std::max turns NaN as well as negatives into 0; swapped, NaN
    // would be stored.
    if (entry && entry->state == State::Waiting) entry->delay = std::max(0.0f, seconds);
}

void TweenRunner::SetOnStart(std::uint64_t id, std::function<void()> callback) {
    if (Entry* entry = FindActive(id)) entry->onStart = std::move(callback);
}

void TweenRunner::SetOnUpdate(std::uint64_t id, std::function<void()> callback) {
    if (Entry* entry = FindActive(id)) entry->onUpdate = std::move(callback);
}

void TweenRunner::SetOnComplete(std::uint64_t id, std::function<void()> callback) {
    if (Entry* entry = FindActive(id)) entry->onComplete = std::move(callback);
}

bool TweenRunner::IsActive(std::uint64_t id) const {
    return FindActive(id) != nullptr;
}

// Without a target the tween is never gone, whatever the other handles say. With one, it is gone
// when the target no longer resolves, or when the scene object, if bound, no longer resolves or
// has its destruction pending.
bool TweenRunner::TargetGone(const Entry& entry) const {
    const Binding& binding = entry.binding;
    if (binding.target.index == 0) return false;
    if (!Object::Resolve(binding.target)) return true;
    if (binding.object.index == 0) return false;
    const auto* object = static_cast<const SceneObject*>(Object::Resolve(binding.object));
    return !object || object->destroyRequested();
}

// After any call into game code: is the tween still going? A target destroyed meanwhile
// ends it quietly.
bool TweenRunner::StillActive(Entry& entry) {
    if (entry.state != State::Waiting && entry.state != State::Running) return false;
    if (!TargetGone(entry)) return true;
    End(entry, State::Dead);
    return false;
}

// Returns whether the tween is still going, an empty callback included; on false the caller must
// leave the entry alone.
bool TweenRunner::Call(Entry& entry, const std::function<void()>& callback) {
    if (callback) {
        // A copy: the callback may replace itself on its own tween.
        const std::function<void()> call = callback;
        SafeCall(Object::Resolve(entry.binding.reporter), kStep, call);
    }
    return StillActive(entry);
}

bool TweenRunner::Apply(Entry& entry, glm::vec3 value) {
    // A setter that fails (a missing reference, typically) would fail every frame: the
    // tween ends there.
    if (!SafeCall(Object::Resolve(entry.binding.reporter), kStep,
                  [&] { entry.property.set(value); })) {
        End(entry, State::Dead);
        return false;
    }
    return StillActive(entry);
}

// Runs inside Advance's pass, so the entry stays in memory even when it ends halfway through; each
// return below leaves a tween that is still waiting or has ended.
void TweenRunner::Step(Entry& entry, double delta) {
    if (TargetGone(entry)) {
        End(entry, State::Dead);
        return;
    }
    if (entry.state == State::Waiting) {
        entry.elapsed += delta;
        // With a delay of 0.5 and frames of 0.2, elapsed reads 0.2, 0.4, then 0.6: the third frame
        // starts the tween and passes 0.1 on to its first step.
        if (entry.elapsed + kTimeTolerance < entry.delay) return;
        // The time left over after the delay counts for the first step.
        delta = std::max(0.0, entry.elapsed - entry.delay);
        entry.elapsed = 0;
        entry.state = State::Running;
        glm::vec3 start{0.0f};
        if (!SafeCall(Object::Resolve(entry.binding.reporter), kStep,
                      [&] { start = entry.property.get(); })) {
            End(entry, State::Dead);
            return;
        }
        // The getter is outside code too and may have killed the tween or destroyed its target.
        if (!StillActive(entry)) return;
        entry.start = start;
        if (!Call(entry, entry.onStart)) return;
    }
    entry.elapsed += delta;
    const bool finished = entry.elapsed + kTimeTolerance >= entry.duration;
    glm::vec3 value = entry.end;
    if (!finished) {
        // Unfinished means the duration exceeds the elapsed time by more than the tolerance, so a
        // zero duration never reaches this division. The last step skips the curve and sets the
        // end value exactly.
        const float eased =
            Evaluate(entry.ease, static_cast<float>(entry.elapsed / entry.duration));
        value = entry.start + (entry.end - entry.start) * eased;
    }
    if (!Apply(entry, value)) return;
    if (!Call(entry, entry.onUpdate)) return;
    if (finished) Complete(entry);
}

// Callers hold busy_ above zero, so the entry outlives both End calls. The first one takes it out
// of live_, the second only marks it for removal.
void TweenRunner::Complete(Entry& entry) {
    End(entry, State::Completing);  // from here its handle reads as ended
    if (entry.onComplete) {
        busy_++;
        const std::function<void()> call = entry.onComplete;
        SafeCall(Object::Resolve(entry.binding.reporter), kStep, call);
        busy_--;
    }
    End(entry, State::Dead);
}

// live_ drops only on leaving Waiting or Running, so going through Completing to Dead counts once.
// Outside a pass or callback, ending as Dead frees the entry at once, and the reference must not
// be used afterwards.
void TweenRunner::End(Entry& entry, State state) {
    if (entry.state == State::Waiting || entry.state == State::Running) live_--;
    entry.state = state;
    if (state == State::Dead && busy_ == 0) Compact();
}

// Completing early applies the end value without OnStart or OnUpdate, even while the delay is
// still running. If the setter fails, or the tween ends during it, OnComplete doesn't run.
void TweenRunner::Kill(std::uint64_t id, bool complete) {
    Entry* entry = FindActive(id);
    if (!entry) return;
    if (!complete || TargetGone(*entry)) {
        End(*entry, State::Dead);
        return;
    }
    busy_++;
    if (Apply(*entry, entry->end)) Complete(*entry);
    busy_--;
    if (busy_ == 0) Compact();
}

void TweenRunner::Advance() {
    const double delta = Time::deltaTime();
    if (!(delta > 0)) return;  // time scale 0 holds every tween where it is
    // Keeps Compact from shifting entries while the loop goes by index; an addition may move the
    // vector's storage, but not the entries it points to.
    busy_++;
    // Tweens made during the pass wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.state == State::Waiting || entry.state == State::Running) Step(entry, delta);
    }
    busy_--;
    if (busy_ == 0) Compact();
}

// Runs no callbacks and sets no end values. An entry in its OnComplete is left for Complete to
// finish.
void TweenRunner::KillAll() {
    for (auto& entry : entries_)
        if (entry->state == State::Waiting || entry->state == State::Running)
            entry->state = State::Dead;
    live_ = 0;
    if (busy_ == 0) Compact();
}

// Frees entries, so it runs only when busy_ is zero; otherwise a caller further up could be left
// with a dangling reference.
void TweenRunner::Compact() {
    std::erase_if(entries_, [](const auto& entry) { return entry->state == State::Dead; });
}

}  // namespace engine
