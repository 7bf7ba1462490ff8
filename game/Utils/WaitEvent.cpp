/*
 * Runs the delay as a coroutine; stopping this component's coroutines both replaces and cancels a
 * pending one.
 */
#include "game/Utils/WaitEvent.h"

void WaitEvent::PerformEvent(float WaitTime) {
    StopAllCoroutines();
    StartCoroutine(FireAfter(WaitTime));
}

void WaitEvent::CancelWait() {
    StopAllCoroutines();
}

engine::Routine WaitEvent::FireAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (Event) Event->Invoke();
}
