#pragma once
// What both front ends do around the frames of one run: the set-up (engine, replay, seed,
// store, recording), each frame's replayed input and recording, and the end-of-run report
// (the world read, every scene unloaded, the store read and closed, the recording saved,
// the summary line). The front end keeps the frame loop, its input and its drawing.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/replay/Recording.h"
#include "app/runner/FrameProfile.h"
#include "app/runner/RunSummary.h"
#include "app/runner/RunnerOptions.h"
#include "autoplay/WinCounter.h"

class RunSession {
  public:
    // The summary counts the log lines from here on, whatever was logged before.
    RunSession() = default;

    // Starts the engine and registers the game's types.
    void StartEngine();
    // Puts back what the run changed of the engine's statics (assets folder, settings file,
    // log prefix), for the next run in the same process.
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // The assets folder (--assets, else the engine's current one: the binary starts with
    // DefaultAssets()), the settings of --settings and the
    // frame prefix of --log-frames. False, with one line on `err`, when the folder has no
    // build list or the settings file is no settings asset of the game.
    bool UseAssets(const RunnerOptions& options, std::ostream& err);
    // The assets folder beside the installed binary (BIN/assets or BIN/../share/moodgrid/
    // assets), else the source tree's.
    static std::filesystem::path DefaultAssets();
    // Loads the scene the run starts in: a level (of the loader's list, the random level, or
    // a scene that holds a grid and none of the game scene's systems) inside the game
    // scene, as the loader does; any other scene alone. A level that no loader lists, or
    // that has no game scene to go in, is said once on the log.
    static void LoadFirstScene(const std::string& scene);
    // Whether LoadFirstScene plays `scene` inside the game scene.
    static bool IsLevel(const std::string& scene);
    // Loads the recording --replay names; false after writing what is wrong to `err`.
    bool LoadReplay(const RunnerOptions& options, std::ostream& err);
    const std::optional<Recording>& replay() const { return replay_; }
    // The recorded scene of a replay, else `scene`.
    std::string SceneOr(const std::string& scene) const { return replay_ ? replay_->scene : scene; }

    // Seeds the random numbers (the recorded seed, --seed, or the clock) and logs the seed.
    void Seed(const RunnerOptions& options);
    // A replay: its recorded values in a temporary store. Else the store `path` names, none:
    // a temporary one, empty: no home folder (warned, temporary). False, with one line on
    // `err`, when the named store cannot be opened.
    bool OpenStore(const std::optional<std::filesystem::path>& path, std::ostream& err);
    // Starts the recording --record asks for and readies the game for `scene`: a designer
    // opens a level alone, and only the boot scene goes through the loader. With --level N
    // the store holds level N's index before the recording takes its stored values.
    void Prepare(const RunnerOptions& options, const std::string& scene);
    // Before the first scene loads: where the analytics events are written (none unless a
    // file is named) and the app link the run was opened with (empty: none).
    void StartServices(std::optional<std::filesystem::path> analyticsFile, std::string appLink);
    // The screen of a replay's first frame, else `screen`.
    glm::ivec2 FirstScreen(glm::ivec2 screen) const;

    // Frame `index` of the replay: writes its screen size and input; returns its delta.
    float PlayRecorded(int index, glm::ivec2& screen) const;
    // After the frame's input is written, before it is stepped.
    void Record(float delta);
    // After the frame is stepped.
    void Stepped() { wins_.Look(); }

    // After the last frame: reads the world, unloads every scene as a player's quit does,
    // reads and closes the store, closes the analytics file.
    void End();
    // Writes the scene dump --dump-scene asks for (read by End, before the unload); false,
    // with one line on `err`, if that failed.
    bool SaveDump(std::ostream& err) const;
    // Where End's scene dump goes (Prepare sets it from the options; an editing run, which
    // skips Prepare, sets it here).
    void DumpSceneTo(std::optional<std::filesystem::path> file) { dumpTo_ = std::move(file); }
    // Saves the recording, if one was kept; false, with one line on `err`, if that failed.
    bool SaveRecording(const RunnerOptions& options, std::ostream& err) const;
    RunSummary& summary() { return summary_; }
    // Writes the summary line to `out` when the options ask for it.
    void Report(const RunnerOptions& options, const std::string& scene, int frames,
                glm::ivec2 screen, std::ostream& out) const;

    // The JSON of a profile's median, p95 and max.
    static nlohmann::json StatsJson(const FrameProfile& profile);

  private:
    RunSummary summary_;
    std::optional<Recording> replay_;
    std::optional<Recording> record_;
    std::uint64_t seed_ = 0;
    WinCounter wins_;
    int adsBefore_ = 0;
    std::optional<std::filesystem::path> dumpTo_;
    nlohmann::json dump_;
    std::optional<std::filesystem::path> assetsBefore_;  // set once UseAssets changed them
    bool settingsReplaced_ = false;
    int analyticsBefore_ = 0;
};
