#pragma once
// A played session kept in one JSON file, to be played again frame for frame: the seed, the
// scene, the stored integers at the start and, for every frame, its delta, its screen size
// and the input written before it.
//
//   {"format": "moodgrid-recording", "version": 1, "seed": 7, "scene": "FixtureLevel",
//    "prefs": {"Coins": 3},
//    "frames": [{"delta": 0.016666668, "screen": [1080, 1920],
//                "input": {"pointer": [540, 960], "held": true, "down": true, "up": false,
//                          "touches": [[0, 540, 960, 0]]}}, ...]}
//
// A touch is [fingerId, x, y, phase], the phase a number: 0 began, 1 moved, 2 stationary,
// 3 ended, 4 canceled.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

class Recording {
  public:
    static constexpr const char* format = "moodgrid-recording";
    static constexpr int version = 1;

    struct Frame {
        float delta = 0.0f;
        int screenWidth = 0;
        int screenHeight = 0;
        engine::InputFrame input;
    };

    std::uint64_t seed = 0;
    std::string scene;
    std::map<std::string, int> prefs;
    std::vector<Frame> frames;

    struct LoadResult;
    // A new recording of a run about to start: its seed, its scene and the stored values now.
    static Recording Begin(std::uint64_t seed, std::string scene);
    // The recording in `file`, or one line saying what is wrong with it.
    static LoadResult Load(const std::filesystem::path& file);
    // The recording for --replay, or none after writing what is wrong to `err`.
    static std::optional<Recording> LoadForReplay(const std::filesystem::path& file,
                                                  std::ostream& err);
    // The same from the text of a file; `name` is what the error lines call it.
    static LoadResult Parse(const std::string& text, const std::string& name);

    // Notes the frame about to be stepped: its delta, the screen size and input now written.
    void AddCurrentFrame(float delta);

    std::string ToJsonText() const;
    // Writes the file atomically (a temporary file beside it, then renamed over it); an empty
    // string when done, else one line saying what failed.
    std::string Save(const std::filesystem::path& file) const;
};

struct Recording::LoadResult {
    std::optional<Recording> recording;
    std::string error;  // set when recording is not
};
