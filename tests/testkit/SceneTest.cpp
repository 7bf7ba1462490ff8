/*
 * Brings the engine back to one known state before and after each test, and gives tests short ways
 * to create objects and run frames.
 */
#include "tests/testkit/SceneTest.h"

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/prefs/Preferences.h"

namespace testkit {

void ResetEverything() {
    engine::Engine::Start();
    engine::World::Get().Reset();
    engine::Random::Seed(1);
    engine::Preferences::Close();  // an empty store in memory: tests never touch a player's
    // A test may have pointed the root at its own folder, so it is set back here.
    engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
}

void SceneTest::SetUp() {
    engine::Log::Silence();
    engine::Log::StartCapture();
    ResetEverything();
    // Comes last, so that messages logged by the reset itself do not count in Errors or Warnings.
    engine::Log::ResetCounts();
}

void SceneTest::TearDown() {
    ResetEverything();
    engine::Log::StopCapture();
}

engine::SceneObject& SceneTest::Create(const std::string& name, engine::SceneObject* parent) {
    return engine::World::Get().CreateObject(name, parent ? &parent->transform() : nullptr);
}

void SceneTest::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i)
        engine::World::Get().Frame(delta);
}

}  // namespace testkit
