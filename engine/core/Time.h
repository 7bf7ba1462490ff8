#pragma once
// Game time. The frame function advances it; components read it.
#include <cstdint>

namespace engine {

class Time {
  public:
    static constexpr float fixedDeltaTime = 0.02f;    // 50 physics steps a second of scaled time
    static constexpr float headlessStep = 1.0f / 60;  // the fixed frame step of headless runs
    static constexpr float maxDeltaTime = 0.1f;       // longer frames are clamped to this

    // Scaled seconds of this frame (of the fixed step while physics steps run).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since the start, at the beginning of this frame.
    static float time();
    static double timeAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    // Frames begun since the start; the first frame is 1.
    static std::int64_t frameCount();

    // Engine side: called by the frame function.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

}  // namespace engine
