#include "app/runner/RunnerOptions.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A whole number in [min, max], all of text, digits only (no sign, no spaces).
template <typename T>
std::optional<T> ParseNumber(std::string_view text, T min, T max) {
    // from_chars would accept a leading minus for a signed type, so the first character is tested
    // by hand. The empty test has to come first, because front() needs at least one character.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, fault] = std::from_chars(text.data(), end, value);
    // Each condition catches a different mistake: for an int, "99999999999" overflows and sets
    // fault, "10x" stops before the end, and 0 with a minimum of 1 is out of range.
    if (fault != std::errc() || stop != end || value < min || value > max) return std::nullopt;
    return value;
}

// "WxH" with both sides positive.
std::optional<std::pair<int, int>> ParseScreen(std::string_view text) {
    // Splits at the first x: "1080x1920" gives 1080 and 1920. A second x stays in the height, so
    // "10x20x30" fails on "20x30", and "x20" fails on its empty width.
    const std::size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return std::nullopt;
    const int most = std::numeric_limits<int>::max();
    auto w = ParseNumber<int>(text.substr(0, cross), 1, most);
    auto h = ParseNumber<int>(text.substr(cross + 1), 1, most);
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

// "C,O,P": three whole numbers, the points at least 1.
std::optional<std::array<int, 3>> ParseCrowd(std::string_view text) {
    std::array<int, 3> counts{};
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = i < 2 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return std::nullopt;
        auto count = ParseNumber<int>(text.substr(0, comma), i == 2 ? 1 : 0, 100000);
        if (!count) return std::nullopt;
        counts[static_cast<std::size_t>(i)] = *count;
        text = text.substr(std::min(text.size(), comma + 1));
    }
    return counts;
}

// Every error leaves Parse in this form, without options, so a caller cannot go on with a
// half-read line.
RunnerOptions::ParseResult Fail(const std::string& what) {
    return {std::nullopt, "moodgrid: " + what + "; see moodgrid --help"};
}

}  // namespace

RunnerOptions::ParseResult RunnerOptions::Parse(int argc, const char* const argv[]) {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + std::max(argc, 0));
    // Help wins over everything else on the line, even over mistakes.
    for (std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            RunnerOptions help;
            help.action = Action::Help;
            return {help, {}};
        }

    RunnerOptions options;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg.substr(0, 2) != "--") return Fail("unexpected argument '" + std::string(arg) + "'");

        // Both "--frames 10" and "--frames=10".
        std::string name(arg);
        std::optional<std::string> inlineValue;
        if (std::size_t equals = name.find('='); equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        if (!seen.insert(name).second) return Fail(name + " is given twice");

        const bool isFlag = name == "--headless" || name == "--summary" || name == "--profile" ||
                            name == "--list-scenes" || name == "--autoplay" ||
                            name == "--log-frames";
        const bool takesValue =
            name == "--scene" || name == "--frames" || name == "--seed" || name == "--prefs" ||
            name == "--screen" || name == "--record" || name == "--replay" || name == "--levels" ||
            name == "--assets" || name == "--level" || name == "--settings" ||
            name == "--dump-scene" || name == "--analytics" || name == "--deep-link" ||
            name == "--edit" || name == "--generate" || name == "--crowd";
        if (!isFlag && !takesValue) return Fail("unknown option '" + name + "'");
        if (isFlag && inlineValue) return Fail(name + " takes no value");

        if (isFlag) {
            if (name == "--headless") options.headless = true;
            if (name == "--summary") options.summary = true;
            if (name == "--profile") options.profile = true;
            if (name == "--list-scenes") options.action = Action::ListScenes;
            if (name == "--autoplay") options.autoplay = true;
            if (name == "--log-frames") options.logFrames = true;
            continue;
        }

        // A following option is not taken for a value: "--scene --summary" misses the scene.
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && args[i + 1].substr(0, 2) != "--") {
            value = std::string(args[++i]);
        } else {
            return Fail(name + " needs a value");
        }
        if (value.empty()) return Fail(name + " needs a value");

        if (name == "--scene" || name == "--edit") {
            options.scene = value;
            options.edit = options.edit || name == "--edit";
        } else if (name == "--prefs") {
            options.prefs = value;
        } else if (name == "--record") {
            options.record = value;
        } else if (name == "--replay") {
            options.replay = value;
        } else if (name == "--assets") {
            options.assets = value;
        } else if (name == "--settings") {
            options.settings = value;
        } else if (name == "--dump-scene") {
            options.dumpScene = value;
        } else if (name == "--level") {
            auto level = ParseNumber<int>(value, 1, std::numeric_limits<int>::max());
            if (!level)
                return Fail("--level expects a level number of 1 or more, not '" + value + "'");
            options.level = *level;
        } else if (name == "--analytics") {
            options.analytics = value;
        } else if (name == "--deep-link") {
            options.deepLink = value;
        } else if (name == "--generate") {
            options.generate = value;
        } else if (name == "--frames") {
            auto frames = ParseNumber<int>(value, 0, std::numeric_limits<int>::max());
            if (!frames)
                return Fail("--frames expects a whole number of 0 or more, not '" + value + "'");
            options.frames = *frames;
            options.framesGiven = true;
        } else if (name == "--levels") {
            auto levels = ParseNumber<int>(value, 1, std::numeric_limits<int>::max());
            if (!levels)
                return Fail("--levels expects a whole number of 1 or more, not '" + value + "'");
            options.levels = *levels;
        } else if (name == "--seed") {
            auto seed =
                ParseNumber<std::uint64_t>(value, 0, std::numeric_limits<std::uint64_t>::max());
            if (!seed)
                return Fail("--seed expects a whole number of 0 or more, not '" + value + "'");
            options.seed = *seed;
        } else if (name == "--crowd") {
            options.crowd = ParseCrowd(value);
            if (!options.crowd)
                return Fail(
                    "--crowd expects CHARACTERS,OBJECTS,POINTS, whole numbers up to "
                    "100000 with at least one point, not '" +
                    value + "'");
        } else if (name == "--screen") {
            auto screen = ParseScreen(value);
            if (!screen)
                return Fail("--screen expects WIDTHxHEIGHT in pixels, both positive, not '" +
                            value + "'");
            options.screenWidth = screen->first;
            options.screenHeight = screen->second;
        }
    }
    if (options.record && options.replay)
        return Fail("--record and --replay cannot be used together");
    if (options.autoplay && options.replay)
        return Fail("--autoplay and --replay cannot be used together");
    if (options.levels > 0 && !options.autoplay) return Fail("--levels needs --autoplay");
    if (options.crowd) {
        if (!options.headless) return Fail("--crowd needs --headless");
        for (const char* other :
             {"--scene", "--autoplay", "--record", "--replay", "--edit", "--generate", "--level"})
            if (seen.count(other))
                return Fail(std::string("--crowd and ") + other + " cannot be used together");
        return {options, {}};
    }
    // A level is opened as a player reaches it: from the boot scene, in a store of its own.
    if (options.level > 0) {
        if (options.edit) return Fail("--level and --edit cannot be used together");
        if (!options.scene.empty()) return Fail("--level and --scene cannot be used together");
        if (options.replay) return Fail("--level and --replay cannot be used together");
        if (options.prefs)
            return Fail("--level plays from a temporary store; it cannot be used with --prefs");
        options.scene = bootScene;
    }
    if (options.edit) {
        if (seen.count("--scene")) return Fail("--edit names the scene; --scene is not needed");
        for (const char* other : {"--autoplay", "--record", "--replay"})
            if (seen.count(other))
                return Fail(std::string("--edit and ") + other + " cannot be used together");
    }
    if (options.generate && (!options.headless || options.replay || options.autoplay))
        return Fail("--generate runs headless, without --replay or --autoplay");
    if (options.autoplay) {
        // The autoplayer plays the whole game unless told where to start, and long enough
        // to get through many levels.
        if (options.scene.empty()) options.scene = bootScene;
        if (!seen.count("--frames")) options.frames = autoplayFrames;
    }
    // A replay plays the scene it was recorded in.
    if (options.action == Action::Run && options.headless && options.scene.empty() &&
        !options.replay)
        return Fail("--headless needs --scene NAME (moodgrid --list-scenes lists them)");
    return {options, {}};
}

std::string RunnerOptions::Usage() {
    return R"(Usage: moodgrid --headless --scene NAME [options]
       moodgrid --headless --level N [options]
       moodgrid --headless --autoplay [--levels N] [options]
       moodgrid --headless --crowd C,O,P [options]
       moodgrid --headless --edit NAME [--frames N] [--summary]
       moodgrid --list-scenes
       moodgrid --help

Runs a scene of the build list without a window, at a fixed step of 1/60 s a frame.

  --headless         run without a window (without this option moodgrid opens the
                     window; see below)
  --scene NAME       the scene to play; a level of the loader's list (or Level_X) is
                     played inside the game scene, Boot boots the game, and any other
                     scene (fixtures, tools) is played on its own
  --frames N         frames to run, 0 or more (default 600)
  --seed N           seed of the random generator (default: from the clock; the seed
                     used is logged and reported)
  --prefs PATH       the preferences store to use (default: a fresh temporary store;
                     the player's own store is never used)
  --screen WxH       screen size in pixels (default 1080x1920)
  --record FILE      write the session (seed, scene, stored values at the start, and each
                     frame's delta, input and screen size) to FILE at the end of the run
  --replay FILE      play a recorded session again, frame for frame: its scene, seed and
                     frames, from its stored values in a temporary store; --scene, --seed,
                     --prefs and --screen are then ignored, and --frames N stops it
                     after N frames
  --autoplay         let the autoplayer play: it closes adverts, presses the screens'
                     buttons and drags characters and objects until each level is won;
                     plays from Boot unless --scene is given, for at most 100000 frames
                     unless --frames is given
  --levels N         with --autoplay: stop at the win screen of the Nth level won, 1 or
                     more (default: play until the last frame)
  --level N          play level N (1-based, as the screens count) from the boot scene, as
                     a player reaches it, in a temporary store; past the loader's list of
                     levels it plays the random level "Level_X", as the game does
  --assets DIR       the assets folder to run from (default: the one beside the installed
                     binary, else the source tree's); every file is read inside it
  --settings FILE    a settings asset (a GameVariables) that replaces the shipped
                     Settings/DefaultSettings for this run
  --log-frames       every log line starts with the frame it was written in (0 before
                     the first frame, 1 during it): "12 [warning] text"
  --dump-scene FILE  at the end of the run, before the scenes are unloaded, write the loaded
                     scenes as JSON to FILE (see the README for the format)
  --edit NAME        open the scene for editing instead of playing it: each frame is
                     an editor update, in which only the components that act while a
                     level is edited (the grid's point gathering, layout and transform
                     helpers) run; no preferences store is opened and no file is written.
                     Without --headless it opens the level editor in the window
  --analytics FILE   append the analytics events (level starts, completions and failures)
                     to FILE, one JSON line each (default: none are written)
  --deep-link URL    open the game as if from the app link URL (it is only read, never
                     opened)
  --generate FILE    after the frames, start every level generator of the scene and save
                     what the generators and area fillers made to FILE as a scene of
                     template placements (a designer's tool; e.g. --frames 1)
  --crowd C,O,P      play a generated crowd level of C characters, O objects and P grid
                     points 1.5 apart (shuffled with a fixed seed, the level begun), one
                     object dragged round its middle through the pointer (the benchmark's
                     workload); not with --scene, --autoplay, --record, --replay,
                     --edit or --generate
  --summary          print a JSON summary of the run as the last line of stdout (with
                     levelsWon, adsShown, analyticsEvents, and the stored coins and
                     currentLevel)
  --profile          add frame times and peak memory to the summary (implies --summary)
  --list-scenes      print the scenes of the build list, one a line
  --help             print this text

Exit codes: 0 the run completed, 1 it could not be set up (or the recording or the scene
dump not written), 2 a bad command line, an unknown scene, an assets folder without a build
list, a settings file that is no GameVariables, or a damaged recording or one of another
version.
)";
}
