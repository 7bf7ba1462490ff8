/*
 * Runs the game without a window: Run sets up a session, plays the frames, then writes the dump,
 * the recording and the report. The set-up goes in a strict order, with the scene checked before
 * the store is opened and the input source chosen before the first scene loads. PlayFrames steps
 * the world and times each step; RunEditing takes over for edit mode and plays no frames. Exit
 * code 2 means the set-up was refused, 1 that the store did not open or an output was not saved.
 */
#include "app/runner/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "app/replay/FrameInputSource.h"
#include "app/runner/FrameProfile.h"
#include "app/runner/GenerationExport.h"
#include "app/runner/RunSession.h"
#include "autoplay/Autoplayer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scenes/EditMode.h"

namespace {

// Checked before anything is touched, so that a mistyped name changes no store.
bool CheckScene(const std::string& scene, std::ostream& err) {
    if (scene.empty()) {
        err << "moodgrid: no scene given; moodgrid --list-scenes lists the scenes\n";
        return false;
    }
    if (!engine::BuildList::Contains(scene)) {
        err << "moodgrid: scene '" << scene
            << "' is not in the build list; moodgrid --list-scenes lists the scenes\n";
        return false;
    }
    return true;
}

}  // namespace

// Help is answered before the engine starts, and the list of scenes before a replay or a store is
// touched.
int HeadlessRunner::Run(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
    if (options.action == RunnerOptions::Action::Help) {
        out << RunnerOptions::Usage();
        return 0;
    }
    RunSession session;
    session.StartEngine();
    if (!session.UseAssets(options, err)) return 2;
    if (options.action == RunnerOptions::Action::ListScenes) {
        for (const std::string& name : engine::BuildList::Names())
            out << name << '\n';
        return 0;
    }

    // Set-up: a replay brings its own scene, seed, stored values and frames.
    if (!session.LoadReplay(options, err)) return 2;
    // From here on this name counts, not options.scene, since a replay brings its own.
    const std::string scene = session.SceneOr(options.scene);
    if (!CheckScene(scene, err)) return 2;
    if (options.edit) return RunEditing(options, session, out, err);
    session.Seed(options);
    if (!session.OpenStore(options.prefs, err)) return 1;
    session.Prepare(options, scene);
    session.StartServices(options.analytics, options.deepLink);
    // Handed on to PlayFrames by reference, so the report below gives the size as the replayed
    // frames left it.
    glm::ivec2 screen = session.FirstScreen({options.screenWidth, options.screenHeight});
    engine::Screen::SetSize(screen.x, screen.y);

    // The autoplayer plays unless a test brings its own input.
    std::optional<Autoplayer> autoplayer;
    // The source set on the runner comes first, then the autoplayer; a replay needs neither. The
    // autoplayer is built inside the optional above, so it outlives this block and the pointer
    // stays valid through PlayFrames.
    FrameInputSource* input = input_;
    if (options.autoplay && !session.replay() && !input)
        input = &autoplayer.emplace(options.levels);

    RunSession::LoadFirstScene(scene);
    const FrameProfile profile = PlayFrames(options, session, input, screen);
    bool generated = true;
    if (options.generate) {
        std::string why;
        generated = GenerationExport::GenerateAndSave(*options.generate, scene, why);
        // A failed generation does not end the run: the dump, the recording and the report still
        // follow, and the exit code becomes 1.
        if (!generated) err << "moodgrid: --generate: " << why << '\n';
    }
    if (beforeQuit_) beforeQuit_();

    // The end-of-run report.
    session.End();
    const bool dumped = session.SaveDump(err);
    // SaveRecording stands first in the condition and the dump was saved on its own line, so a
    // failure of one does not skip the other.
    const int code = session.SaveRecording(options, err) && dumped && generated ? 0 : 1;
    if (options.profile) {
        session.summary().Set("frameMicros", RunSession::StatsJson(profile));
        session.summary().Set("peakRssKb", FrameProfile::PeakRssKb());
    }
    // Gives the count of frames stepped, which is below the number asked for when the input source
    // finishes early.
    session.Report(options, scene, profile.count(), screen, out);
    return code;
}

FrameProfile HeadlessRunner::PlayFrames(const RunnerOptions& options, RunSession& session,
                                        FrameInputSource* input, glm::ivec2& screen) {
    engine::World& world = engine::World::Get();
    // --frames cuts a replay short; it never makes one longer than its recording.
    const int recorded = session.replay() ? static_cast<int>(session.replay()->frames.size()) : 0;
    // With 300 recorded frames, --frames 100 plays 100, --frames 500 plays 300, and without the
    // option all 300 are played.
    const int frames = !session.replay()     ? options.frames
                       : options.framesGiven ? std::min(options.frames, recorded)
                                             : recorded;
    FrameProfile profile;
    for (int frame = 0; frame < frames; ++frame) {
        float delta = engine::Time::headlessStep;
        if (session.replay()) {
            delta = session.PlayRecorded(frame, screen);
        } else {
            // Written before the input, as FrameInputSource promises its sources.
            engine::Screen::SetSize(options.screenWidth, options.screenHeight);
            if (input) {
                input->WriteFrame(frame);
                // Asked only after the write, and the loop ends before Record, so this last frame
                // is not recorded, timed or stepped.
                if (input->Finished()) break;
            } else {
                engine::Input::ClearEdges();
            }
        }
        // Before the step, because the recording must hold the input that the frame is about to
        // see.
        session.Record(delta);
        // Only the step lies between the two readings, so the cost of making input or recording it
        // stays out of the profile. The steady clock does not jump when the system time is set.
        const auto start = std::chrono::steady_clock::now();
        world.Frame(delta);
        const auto end = std::chrono::steady_clock::now();
        profile.Add(std::chrono::duration<double, std::micro>(end - start).count());
        session.Stepped();
    }
    return profile;
}

int HeadlessRunner::RunEditing(const RunnerOptions& options, RunSession& session, std::ostream& out,
                               std::ostream& err) {
    // Nothing of the game is stored or written (the store stays an empty one in memory);
    // only a scene dump, when one is asked for, shows what the edit-time steps did.
    engine::Preferences::Close();
    const glm::ivec2 screen(options.screenWidth, options.screenHeight);
    engine::Screen::SetSize(screen.x, screen.y);
    session.DumpSceneTo(options.dumpScene);
    engine::EditMode::Open(options.scene);
    // Each turn is one edit-time update, with no input, no recording and no timing; nothing cuts
    // the loop short, so the report can give options.frames as the count.
    for (int frame = 0; frame < options.frames; ++frame)
        engine::EditMode::Update();
    if (beforeQuit_) beforeQuit_();
    session.summary().Set("mode", "edit");
    // The session ends while the scene is still open in edit mode; the dump is saved after the
    // close.
    session.End();
    engine::EditMode::Close();
    const bool dumped = session.SaveDump(err);
    session.Report(options, options.scene, options.frames, screen, out);
    return dumped ? 0 : 1;
}
