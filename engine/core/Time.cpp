/*
 * Keeps one process-wide clock that BeginFrame() advances and the getters read; between
 * BeginFixedStep() and EndFixedStep(), deltaTime() answers with the fixed step instead of the
 * frame's.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct TimeState {
    float unscaledDelta = 0;
    float delta = 0;
    double time = 0;
    float timeScale = 1;
    std::int64_t frame = 0;
    bool inFixedStep = false;
};

TimeState state;

}  // namespace

float Time::deltaTime() {
    return state.inFixedStep ? fixedDeltaTime : state.delta;
}
float Time::unscaledDeltaTime() {
    return state.unscaledDelta;
}
float Time::time() {
    return static_cast<float>(state.time);
}
double Time::timeAsDouble() {
    return state.time;
}
float Time::timeScale() {
    return state.timeScale;
}
void Time::SetTimeScale(float scale) {
    state.timeScale = std::max(0.0f, scale);
}
std::int64_t Time::frameCount() {
    return state.frame;
}

void Time::BeginFrame(float unscaledDelta) {
    // The clamp comes before the scaling, so the scaled delta can exceed maxDeltaTime: a 0.25 s
    // frame at scale 2 gives 0.1 unscaled and 0.2 scaled.
    state.unscaledDelta = std::clamp(unscaledDelta, 0.0f, maxDeltaTime);
    state.delta = state.unscaledDelta * state.timeScale;
    state.time += state.delta;
    state.frame++;
}

void Time::BeginFixedStep() {
    state.inFixedStep = true;
}
void Time::EndFixedStep() {
    state.inFixedStep = false;
}
void Time::Reset() {
    state = {};
}

}  // namespace engine
