#pragma once
// Plays an authored list of steps one after another: each step fires a hook when it
// starts, lasts its time, and fires a second hook when it ends, and the next step starts
// at that moment. Scenes start it from a hook (BeginSequence).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Hook.h"

class EventSequencer : public engine::Component {
  public:
    // One step, shown under the heading "Sequence".
    struct EventSequence {
        std::string id;
        std::optional<engine::Hook> sequenceEvent;
        float timeDuringSequence = 0;
        engine::Hook onExit;

        // Starts this step on eS. Its timer tween is neither kept nor stopped: a second
        // BeginSequence while it runs lets two chains of steps interleave. When eS goes
        // away before the tween ends, the tween ends with it and fires nothing more.
        void Enter(EventSequencer& eS) const;
    };

    bool logTimer = false;
    std::string currentStatus;
    float currentTime = 0;  // the running step's timer, rounded to 2 decimals, ties to even
    bool playing = false;
    std::vector<EventSequence> eventSequences;

    // The step playing, or last played; none before the first run.
    const EventSequence* currentSequence() const;

    void BeginSequence();
    void Update() override;

    // The step timer's value as shown: 2 decimals, a tie going to the even hundredth.
    static float RoundTime(float seconds);
    // The log line's number: the general number format of the current locale.
    static std::string FormatTime(float seconds);

  private:
    void MoveToNextSequence(const engine::Hook& onExit);

    std::optional<std::size_t> currentSequence_;  // its place in eventSequences
};
