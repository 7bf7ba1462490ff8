#pragma once
// The command line of moodgrid, shared by every front end: what to run and how.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Screen.h"

struct RunnerOptions {
    enum class Action { Run, ListScenes, Help };

    Action action = Action::Run;
    bool headless = false;
    std::string scene;                           // empty: none given
    int frames = 600;                            // with --autoplay and no --frames: autoplayFrames
    std::optional<std::uint64_t> seed;           // none: a seed from the clock
    std::optional<std::filesystem::path> prefs;  // none: a fresh temporary store
    int screenWidth = engine::Screen::defaultWidth;
    int screenHeight = engine::Screen::defaultHeight;
    bool summary = false;
    bool profile = false;
    std::optional<std::filesystem::path> record;  // write the session to this file
    std::optional<std::filesystem::path> replay;  // play the session of this file again
    bool autoplay = false;     // the autoplayer plays; without a scene, from the boot scene
    int levels = 0;            // with autoplay: stop at this won level's win screen; 0: never
    bool framesGiven = false;  // --frames was on the line (it also cuts a replay)
    // The assets folder to run from; none: the one beside the installed binary, else the
    // source tree's.
    std::optional<std::filesystem::path> assets;
    int level = 0;  // --level N: level N (1-based) booted as a player reaches it; 0: none
    std::optional<std::filesystem::path> settings;   // replaces the shipped default settings
    bool logFrames = false;                          // every log line starts with its frame
    std::optional<std::filesystem::path> dumpScene;  // the loaded scenes as JSON at the end
    std::optional<std::filesystem::path> analytics;  // append the analytics events to this file
    std::string deepLink;                            // the app link the game was opened with
    bool edit = false;  // open the scene for editing: frames are editor updates
    // After the frames, start the scene's level generators and save what they and the area
    // fillers made to this file as a scene.
    std::optional<std::filesystem::path> generate;

    static constexpr int autoplayFrames = 100000;
    static constexpr const char* bootScene = "Boot";

    struct ParseResult;
    // The options of argv[1..argc), or a one-line error naming what is wrong.
    static ParseResult Parse(int argc, const char* const argv[]);
    // The text `moodgrid --help` prints.
    static std::string Usage();

    bool operator==(const RunnerOptions&) const = default;
};

struct RunnerOptions::ParseResult {
    std::optional<RunnerOptions> options;
    std::string error;  // set when options is not
};
