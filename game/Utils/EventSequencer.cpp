/*
 * Chains timed steps through tweens. Enter records the step, fires its start hook and starts a
 * tween as long as the step; when the tween completes, MoveToNextSequence fires the exit hook and
 * enters the next step or marks the run finished. The running step is remembered as an index,
 * which currentSequence checks against the list's size because the list may change meanwhile.
 */
#include "game/Utils/EventSequencer.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

void EventSequencer::EventSequence::Enter(EventSequencer& eS) const {
    eS.currentSequence_.reset();
    // The step finds its index by address, so Enter has to be called on an element of eS's own
    // list; a copy would match nothing.
    for (std::size_t i = 0; i < eS.eventSequences.size(); ++i)
        if (&eS.eventSequences[i] == this) eS.currentSequence_ = i;
    eS.currentStatus = "Playing: " + id;
    eS.playing = true;
    if (sequenceEvent) sequenceEvent->Invoke();
    // What the tween needs is copied: the step list may change while it runs.
    engine::Ref<EventSequencer> sequencer(&eS);
    // End value and duration are the same number, so a 3-second step takes currentTime from 0 to
    // 3.
    engine::Tweens::To([] { return 0.0f; },
                       [sequencer](float value) {
                           if (EventSequencer* owner = sequencer.get())
                               owner->currentTime = RoundTime(value);
                       },
                       timeDuringSequence, timeDuringSequence, &eS)
        .OnComplete([sequencer, onExit = onExit] {
            if (EventSequencer* owner = sequencer.get()) owner->MoveToNextSequence(onExit);
        });
}

const EventSequencer::EventSequence* EventSequencer::currentSequence() const {
    if (!currentSequence_ || *currentSequence_ >= eventSequences.size()) return nullptr;
    return &eventSequences[*currentSequence_];
}

void EventSequencer::BeginSequence() {
    if (!eventSequences.empty()) eventSequences.front().Enter(*this);
}

void EventSequencer::MoveToNextSequence(const engine::Hook& onExit) {
    // The exit hook goes first, so the index and list size read below include whatever it changed.
    onExit.Invoke();
    // Stays 0 when there is no valid current step, which makes the first step the next one.
    std::size_t next = 0;
    if (currentSequence()) {
        const std::size_t at = *currentSequence_;
        // With three steps, index 1 leads on to 2, and index 2 ends the run.
        if (at + 1 == eventSequences.size()) {
            currentStatus = "Finished sequence";
            playing = false;
            return;
        }
        next = at + 1;
    }
    if (next < eventSequences.size()) {
        eventSequences[next].Enter(*this);
    } else {
        currentStatus = "Finished sequence";
        playing = false;
    }
}

void EventSequencer::Update() {
    if (logTimer && currentSequence() && playing)
        engine::Log::Info("Playing Event: {}. Currently at {} seconds.", currentStatus,
                          FormatTime(currentTime));
}

float EventSequencer::RoundTime(float seconds) {
    // rint rounds in the current mode, which is to nearest with ties to even.
    return static_cast<float>(std::rint(static_cast<double>(seconds) * 100.0) / 100.0);
}

std::string EventSequencer::FormatTime(float seconds) {
    std::ostringstream text;
    text.imbue(std::locale());
    text << seconds;
    return text.str();
}
