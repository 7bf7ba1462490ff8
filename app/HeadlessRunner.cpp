/*
 * Plays one scene without a window, from start-up to exit code. The scene, seed, stored values and
 * frames come from a recording when one is replayed, otherwise from the options. Seed, store and
 * screen size are settled before the scene loads, since its code may read them as it starts. Each
 * frame then sets the screen size and input, is added to the recording if one is kept, and is
 * stepped. At the end the world is read, unloaded, and only then is the store read and closed.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "app/Autoplayer.h"
#include "app/FrameInputSource.h"
#include "app/FrameProfile.h"
#include "app/Recording.h"
#include "app/RunSummary.h"
#include "app/WinCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/services/LocalAdService.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"

int HeadlessRunner::Run(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
    if (options.action == RunnerOptions::Action::Help) {
        out << RunnerOptions::Usage();
        return 0;
    }

    // The summary counts the lines of this run only, whatever was logged before it.
    RunSummary summary;

    engine::Engine::Start();
    RegisterGame();

    if (options.action == RunnerOptions::Action::ListScenes) {
        for (const std::string& name : engine::BuildList::Names())
            out << name << '\n';
        return 0;
    }

    // A replay brings its own scene, seed, stored values and frames.
    std::optional<Recording> replay;
    if (options.replay) {
        // The loader is handed `err`, so a failed load returns 2 without another message here.
        replay = Recording::LoadForReplay(*options.replay, err);
        if (!replay) return 2;
    }
    const std::string scene = replay ? replay->scene : options.scene;

    // Checked before anything is touched, so a mistyped name changes no store.
    if (scene.empty()) {
        err << "moodgrid: no scene given; moodgrid --list-scenes lists the scenes\n";
        return 2;
    }
    if (!engine::BuildList::Contains(scene)) {
        err << "moodgrid: scene '" << scene
            << "' is not in the build list; moodgrid --list-scenes lists the scenes\n";
        return 2;
    }

    // A seed from the clock is logged here and repeated in the summary, so such a run can be
    // played again with the same number.
    const std::uint64_t seed =
        replay ? replay->seed : options.seed.value_or(engine::Random::ClockSeed());
    engine::Random::Seed(seed);
    engine::Log::Info("moodgrid: seed {}", seed);

    if (replay) {
        // Never the player's store: the recorded values in a store that goes with the run.
        engine::Preferences::OpenTemporary();
        for (const auto& [key, value] : replay->prefs)
            engine::Preferences::SetInt(key, value);
    } else if (options.prefs) {
        if (!engine::Preferences::Open(*options.prefs)) {
            err << "moodgrid: cannot open the preferences store " << options.prefs->string()
                << '\n';
            return 1;
        }
    } else {
        engine::Preferences::OpenTemporary();
    }

    std::optional<Recording> record;
    // Begun with the store open but the scene not yet loaded, so no scene code has changed a
    // stored value at this point.
    if (options.record) record = Recording::Begin(seed, scene);

    int screenWidth = options.screenWidth;
    int screenHeight = options.screenHeight;
    // The scene must load at the size its first frame was recorded at: with options of 1080x1920
    // and a first frame of 540x960, it loads at 540x960. A recording without frames keeps the
    // options' size.
    if (replay && !replay->frames.empty()) {
        screenWidth = replay->frames.front().screenWidth;
        screenHeight = replay->frames.front().screenHeight;
    }
    engine::Screen::SetSize(screenWidth, screenHeight);

    // A designer opens a level alone; only the boot scene goes through the loader.
    if (scene != RunnerOptions::bootScene)
        if (GameVariables* settings = GameVariables::Default()) settings->fromLoader = false;

    // The autoplayer plays unless a test brings its own input.
    std::optional<Autoplayer> autoplayer;
    FrameInputSource* input = input_;
    // `emplace` returns the object held by `autoplayer`, which lives until Run returns, so the
    // pointer stays good for the whole loop.
    if (options.autoplay && !replay && !input) input = &autoplayer.emplace(options.levels);
    // Read before the scene loads, so an ad shown while loading counts too. The service's count
    // may include earlier runs: 3 before and 5 after gives 2.
    const int adsBefore = engine::LocalAdService::Get().shownCount();

    engine::World& world = engine::World::Get();
    engine::SceneManager::LoadNow(scene, engine::LoadSceneMode::Single);

    // A replay's length overrides the frame option. With no frames the loop is skipped, yet the
    // scene is still loaded, unloaded and reported.
    const int frames = replay ? static_cast<int>(replay->frames.size()) : options.frames;
    FrameProfile profile;
    WinCounter wins;
    for (int frame = 0; frame < frames; ++frame) {
        float delta = engine::Time::headlessStep;
        if (replay) {
            const Recording::Frame& recorded = replay->frames[frame];
            screenWidth = recorded.screenWidth;
            screenHeight = recorded.screenHeight;
            engine::Screen::SetSize(screenWidth, screenHeight);
            engine::Input::SetFrame(recorded.input);
            delta = recorded.delta;
        } else {
            engine::Screen::SetSize(options.screenWidth, options.screenHeight);
            if (input) {
                input->WriteFrame(frame);
                if (input->Finished()) break;
            } else {
                engine::Input::ClearEdges();
            }
        }
        // Taken after the size and input are written and before the step, so the recording holds
        // what the step is about to read.
        if (record) record->AddCurrentFrame(delta);
        const auto start = std::chrono::steady_clock::now();
        world.Frame(delta);
        const auto end = std::chrono::steady_clock::now();
        // Only the world's step is timed; writing input, recording and counting wins stay outside
        // the measurement.
        profile.Add(std::chrono::duration<double, std::micro>(end - start).count());
        wins.Look();
    }
    if (beforeQuit_) beforeQuit_();
    summary.Set("levelsWon", wins.levelsWon());
    summary.Set("adsShown", engine::LocalAdService::Get().shownCount() - adsBefore);

    // The order matters: the world is read while its scenes still exist, unloading lets late saves
    // reach the store, and the store is read before it closes.
    summary.ReadWorld();
    world.UnloadEverything();
    summary.ReadStore();
    engine::Preferences::Close();

    int code = 0;
    // Values the run earned that are not on disk: the run failed, whatever else it did.
    if (!summary.saveFault().empty()) {
        err << "moodgrid: the values were not saved: " << summary.saveFault() << '\n';
        code = 1;
    }
    // A failed save sets the code to 1 but does not return, so the summary below is still printed.
    if (record) {
        const std::string fault = record->Save(*options.record);
        if (!fault.empty()) {
            err << "moodgrid: " << fault << '\n';
            code = 1;
        }
    }

    if (options.summary || options.profile) {
        if (options.profile) {
            const FrameProfile::Stats stats = profile.Compute();
            summary.Set("frameMicros",
                        {{"median", stats.median}, {"p95", stats.p95}, {"max", stats.max}});
            summary.Set("peakRssKb", FrameProfile::PeakRssKb());
        }
        // The frame count is the number of steps timed, and the screen size is the last one set,
        // which in a replay is that of the last recorded frame.
        out << summary
                   .Json(scene, static_cast<int>(profile.count()), seed, screenWidth, screenHeight)
                   .dump()
            << '\n'
            << std::flush;
    }
    return code;
}
