#pragma once
// Base fixture of scene tests: every test starts from a fresh run (empty world, reset
// statics and time, seeded random) with the log captured instead of printed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace testkit {

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A root object in the active scene (made on first use), or a child of parent.
    static engine::SceneObject& Create(const std::string& name,
                                       engine::SceneObject* parent = nullptr);
    // Runs frames at the headless step (or the given one).
    static void Step(int frames = 1, float delta = engine::Time::headlessStep);
    static std::size_t Errors() { return engine::Log::CapturedCount(engine::LogLevel::Error); }
    static std::size_t Warnings() { return engine::Log::CapturedCount(engine::LogLevel::Warning); }
};

// Resets every static of the engine and the game: the one call between tests.
void ResetEverything();

}  // namespace testkit
