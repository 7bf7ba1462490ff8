// The window: the built binary under a virtual display (its picture, its summary, and what it
// says where there is no display at all), and in-process the mouse and finger mapping and the
// layout of text.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/GameFrame.h"
#include "app/window/InputMapper.h"
#include "app/window/MixerBackend.h"
#include "app/window/UiRenderer.h"
#include "app/window/Window.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scenes/SceneManager.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"
#include "tests/app/Shell.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneTest.h"

namespace {

using Outcome = apptest::ShellOutcome;
using apptest::LastLine;
using apptest::RunShell;

// The shell's exit status is 0 only when it finds the command, and both its streams are discarded.
// Tests that need a virtual display skip themselves on false instead of failing.
bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Owns the decoded pixels: three bytes a pixel, rows from the top down with no padding between
// them. Check loaded() before reading a colour, because the readers go through the pointer
// unchecked.
class Picture {
  public:
    explicit Picture(const std::string& file) {
        // The last argument makes stb convert to three channels whatever the file holds, so the
        // stride is 3 even when channels_ reports 4. A file that cannot be read gives null.
        pixels_ = stbi_load(file.c_str(), &width_, &height_, &channels_, 3);
    }
    ~Picture() { stbi_image_free(pixels_); }
    // A copy would share the buffer, and the two destructors would free it twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The mean of the 5 x 5 pixels around a screen point (pixels from the bottom left).
    Rgb Around(glm::vec2 screen) const {
        const int cx = static_cast<int>(screen.x);
        // Image rows count from the top and screen points from the bottom, so y is turned over: in
        // a picture 960 high, y = 480 reads row 479 and y = 0 reads row 959.
        const int cy = height_ - 1 - static_cast<int>(screen.y);
        Rgb sum;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                // Nothing clamps the position here, so the caller must keep the point at least two
                // pixels inside each edge.
                const unsigned char* p = pixels_ + 3 * ((cy + dy) * width_ + (cx + dx));
                sum.r += p[0];
                sum.g += p[1];
                sum.b += p[2];
            }
        // Whole-number division drops the remainder, so a mean can be up to one step too dark.
        return {sum.r / 25, sum.g / 25, sum.b / 25};
    }
    // Packs the three bytes of a pixel into one int, red highest, so that two pixels count as one
    // colour only when all three channels match.
    std::size_t DistinctColours() const {
        std::set<int> colours;
        for (int i = 0; i < width_ * height_; ++i)
            colours.insert(pixels_[3 * i] << 16 | pixels_[3 * i + 1] << 8 | pixels_[3 * i + 2]);
        return colours.size();
    }

  private:
    unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

// Built on the scene fixture so that a test can load the level in this process too and ask its
// camera where to look in the picture the binary made.
class WindowTest : public testkit::SceneTest {
  protected:
    // Where the torso of the fixture's character `name` lands on a screen of `size`, by the
    // main camera's own maths over the level as loaded here: a point of its lower half.
    static glm::vec2 TorsoOnScreen(const std::string& name, glm::ivec2 size) {
        // Set before the camera is asked, so that the answer is in pixels of the picture being
        // examined and not of a size set earlier.
        engine::Screen::SetSize(size.x, size.y);
        for (CharacterBehaviour* character :
             engine::Component::FindObjectsOfType<CharacterBehaviour>()) {
            if (character->gameObject().name != name) continue;
            auto* torso = character->GetComponentInChildren<engine::SkinnedMeshRenderer>();
            engine::Camera* camera = engine::Camera::main();
            // A missing torso or camera leaves the loop for the same failure as a missing
            // character.
            if (!torso || !camera) break;
            // Below its middle: the head, hanging or held up, covers the top of it.
            const glm::vec3 belly = torso->transform().TransformPoint({0.0f, -0.4f, 0.0f});
            // The conversion drops the depth and keeps the two screen coordinates.
            return glm::vec2(camera->WorldToScreenPoint(belly));
        }
        // This function returns a value, so it cannot use a fatal assertion. It records the
        // failure and returns a point off the picture, which the caller's bounds check then stops
        // on.
        ADD_FAILURE() << "the fixture level has no character '" << name << "' with a torso";
        return {-1, -1};
    }
};

// Two processes take part: the binary draws the level into a PNG, then the same level is loaded
// here to work out which pixels to sample. The two must agree on the level and the picture's size,
// or the colours are read from the wrong place.
TEST_F(WindowTest, FixtureLevelShotShowsTheSatisfiedTorsoWhiteAndTheHungryOneTinted) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    apptest::TempFolder folder;
    const std::string shot = (folder.path() / "shot.png").string();
    // A store in the temporary folder keeps the preferences of whoever runs the tests out of the
    // result.
    const std::string prefs = (folder.path() / "prefs.json").string();
    // The -a option lets xvfb-run pick a free display number, so runs side by side do not collide.
    // Standard error is merged into the output because the search for missing pictures below reads
    // it.
    const Outcome run =
        RunShell("xvfb-run -a -s '-screen 0 1080x1920x24' '" + std::string(MOODGRID_BIN) +
                 "' --scene FixtureLevel --frames 60 --seed 7 --profile --screenshot '" + shot +
                 "' --prefs '" + prefs + "' 2>&1");
    ASSERT_EQ(run.code, 0) << run.output;
    // Every picture the level shows is there.
    EXPECT_EQ(run.output.find("no picture at"), std::string::npos) << run.output;

    // With the last argument false, text that is not JSON gives a discarded value instead of an
    // exception, so the next check fails and prints the whole output.
    const nlohmann::json summary = nlohmann::json::parse(LastLine(run.output), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.output;
    EXPECT_EQ(summary["frames"], 60);
    EXPECT_EQ(summary["window"], true);
    EXPECT_EQ(summary["state"], "inGame");
    // The timings differ from run to run, so they are only held to be above zero and in order: a
    // 95th percentile cannot lie below the median of the same samples.
    EXPECT_GT(summary["logicMicros"]["median"].get<double>(), 0.0);
    EXPECT_GT(summary["drawMicros"]["median"].get<double>(), 0.0);
    EXPECT_GE(summary["drawMicros"]["p95"].get<double>(),
              summary["drawMicros"]["median"].get<double>());

    const Picture picture(shot);
    // Fatal, because the size and colour checks that follow mean nothing without pixels.
    ASSERT_TRUE(picture.loaded()) << "no PNG at " << shot;
    EXPECT_EQ(picture.width(), 540);
    EXPECT_EQ(picture.height(), 960);
    // Lit shapes, emoji and text make thousands of colours; a blank frame has one.
    EXPECT_GT(picture.DistinctColours(), 1000u);

    // The same level, loaded here, says where the two torsos are.
    RegisterGame();
    if (GameVariables* settings = GameVariables::Default()) settings->fromLoader = false;
    engine::SceneManager::LoadNow("FixtureLevel", engine::LoadSceneMode::Single);
    Step(2);
    // The size comes from the picture itself, so the projected points and the sampled pixels share
    // one scale.
    const glm::ivec2 size{picture.width(), picture.height()};
    const glm::vec2 frost = TorsoOnScreen("Frost", size);
    const glm::vec2 chef = TorsoOnScreen("Chef", size);
    for (const auto& [name, point] : {std::pair{"Frost", frost}, std::pair{"Chef", chef}}) {
        // Around reads two pixels to each side, and the margin of three keeps that square inside:
        // at a width of 540 the last column allowed is 536, which reads up to 538. The check also
        // catches the (-1, -1) of a torso that was not found.
        ASSERT_TRUE(point.x >= 3 && point.y >= 3 && point.x < size.x - 3 && point.y < size.y - 3)
            << name << "'s torso is off the picture, at " << point.x << ", " << point.y
            << ": the level's camera does not frame it on a portrait screen";
    }

    // Frost stands by the heater, satisfied: no tint, a white torso, only shaded.
    const Rgb white = picture.Around(frost);
    // White under shading is a grey: the darkest channel must be bright and the three close
    // together. (200, 210, 205) passes, with a minimum of 200 and a spread of 10; (250, 220, 195)
    // is bright enough but fails on its spread of 55.
    EXPECT_GT(std::min({white.r, white.g, white.b}), 190) << Describe(white);
    EXPECT_LT(std::max({white.r, white.g, white.b}) - std::min({white.r, white.g, white.b}), 24)
        << Describe(white);
    // Chef is still hungry: his torso keeps the warm tint of his need.
    const Rgb warm = picture.Around(chef);
    // Only the gap between red and blue is tested, so shading may darken the torso as long as the
    // warm cast stays: (200, 150, 110) passes with 90.
    EXPECT_GT(warm.r - warm.b, 70) << Describe(warm);
}

// Only the store's path is given on the command line, yet the events must turn up as
// analytics.jsonl in the same folder. One level played to its end gives exactly two of them, a
// start and a completion.
TEST(WindowBinaryTest, APlayersAnalyticsEventsAreKeptBesideTheirStore) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    apptest::TempFolder folder;
    const std::string prefs = (folder.path() / "prefs.json").string();
    // Standard error is thrown away here, as only the summary and the events file are examined.
    const Outcome run =
        RunShell("xvfb-run -a -s '-screen 0 1080x1920x24' '" + std::string(MOODGRID_BIN) +
                 "' --autoplay --levels 1 --seed 5 --summary --prefs '" + prefs + "' 2>/dev/null");
    ASSERT_EQ(run.code, 0) << run.output;
    const nlohmann::json summary = nlohmann::json::parse(LastLine(run.output), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.output;
    EXPECT_EQ(summary["analyticsEvents"], 2);
    const std::string lines = folder.Read("analytics.jsonl");
    // The search is for raw text, so it also fixes the order of the two keys and the lack of
    // spaces between them.
    EXPECT_NE(lines.find("\"status\":\"Start\",\"progression\":\"Level_0\""), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("\"status\":\"Complete\",\"progression\":\"Level_0\""), std::string::npos)
        << lines;
}

// A session from the launch scene on a 1080 x 1920 screen: idle, with taps at the given
// frames (down on one frame, up on the next) at screen points of that screen.
std::string TapSession(const std::vector<std::pair<int, glm::vec2>>& taps, int frames) {
    // One entry is recorded for each frame, whether or not anything is tapped, so the length of
    // the array is the length of the session.
    nlohmann::json recorded = nlohmann::json::array();
    // Declared outside the loop, so that between taps the pointer rests where the last one was
    // instead of jumping back.
    glm::vec2 pointer{540, 700};
    for (int frame = 0; frame < frames; ++frame) {
        bool down = false, up = false;
        for (const auto& [at, where] : taps) {
            // The pointer is on the target for the press and the release alike. A tap at 140
            // presses on frame 140 and lets go on 141, both at the same point.
            if (frame == at || frame == at + 1) pointer = where;
            // The flags are gathered over the whole list, so a tap that is not due on this frame
            // does not clear one that is.
            down = down || frame == at;
            up = up || frame == at + 1;
        }
        // The fixed step of a sixtieth of a second makes a frame number stand for a set time.
        // "held" equals "down" because a tap is pressed for a single frame.
        recorded.push_back({{"delta", 1.0 / 60},
                            {"screen", {1080, 1920}},
                            {"input",
                             {{"pointer", {pointer.x, pointer.y}},
                              {"held", down},
                              {"down", down},
                              {"up", up},
                              {"touches", nlohmann::json::array()}}}});
    }
    // The seed and the empty store are part of the recording, so a replay does not depend on what
    // an earlier run saved.
    return nlohmann::json{
        {"format", "moodgrid-recording"},    {"version", 1},      {"seed", 3}, {"scene", "Boot"},
        {"prefs", nlohmann::json::object()}, {"frames", recorded}}
        .dump();
}

// Each test writes a recorded session, replays it in the binary and reads the state the game was
// left in from the summary, so the last taps of a session decide what can be checked.
class PauseWindowTest : public ::testing::Test {
  protected:
    // Where the in-game screen's buttons are on a 1080 x 1920 screen.
    static constexpr glm::vec2 play{540, 700}, pause{86, 1805}, resume{540, 1100},
        restart{540, 900}, sound{540, 700};
    // Idle frames before the first tap, about 2.3 seconds at a sixtieth each. The later taps are
    // counted from here, so a longer start-up needs only this number changed.
    static constexpr int bootFrames = 140;

    // The checks do not stop the test, because a fatal assertion cannot be used in a function that
    // returns a value. The summary is asked for on each run, and the output is attached to a
    // failure.
    nlohmann::json Run(const std::string& arguments) {
        const Outcome run =
            RunShell("xvfb-run -a -s '-screen 0 1080x1920x24' '" + std::string(MOODGRID_BIN) +
                     "' " + arguments + " --summary 2>&1");
        EXPECT_EQ(run.code, 0) << run.output;
        nlohmann::json summary = nlohmann::json::parse(LastLine(run.output), nullptr, false);
        EXPECT_TRUE(summary.is_object()) << run.output;
        return summary;
    }
    // Writes the text under the given name in this test's folder and returns the path. It serves
    // for recordings and for stores alike.
    std::string Session(const std::string& name, const std::string& text) {
        const std::string file = (folder_.path() / name).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the binary opens it.
        std::ofstream(file) << text;
        return file;
    }
    // GoogleTest makes a new fixture for each test, so files of the same name in two tests do not
    // meet.
    apptest::TempFolder folder_;
};

// The taps fall on frames 140, 160 and 180 and the session stops at 200 with the panel still open,
// so the summary shows the held state. Play and the sound switch share one point; what the tap
// hits depends on whether the panel is open.
TEST_F(PauseWindowTest, ThePanelHoldsTheGameAndItsSoundsAndTheSwitchMutesThemAll) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string shot = (folder_.path() / "paused.png").string();
    const std::string session =
        Session("paused.json",
                TapSession({{bootFrames, play}, {bootFrames + 20, pause}, {bootFrames + 40, sound}},
                           bootFrames + 60));
    const nlohmann::json summary = Run("--replay '" + session + "' --screenshot '" + shot + "'");
    EXPECT_EQ(summary["state"], "inGame");
    EXPECT_EQ(summary["held"]["timeScale"], 0.0);
    EXPECT_EQ(summary["held"]["audioPaused"], true);
    // Muting has to show twice: in the volume heard now and, on the next line, in the stored
    // setting that a later run reads.
    EXPECT_EQ(summary["held"]["volume"], 0.0);
    EXPECT_EQ(summary["prefs"]["SoundOn"], 0);
    EXPECT_EQ(summary["errors"], 0);
    // The panel's card covers the middle of the picture (the window is half the screen).
    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded()) << "no PNG at " << shot;
    // The picture is half the screen's size, so this point is (160, 960) on the screen: half way
    // up and towards the left.
    const Rgb card = picture.Around({80, 480});
    EXPECT_GT(std::min({card.r, card.g, card.b}), 225) << Describe(card);
}

// The session pauses twice, once to resume and once to restart, at frames 140 to 220 in steps of
// 20, and then runs on to 300 so that the level has time to load again.
TEST_F(PauseWindowTest, ResumeGivesTheGameBackRestartReplaysTheLevelAndMuteIsKeptAcrossRuns) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string session = Session("restart.json", TapSession({{bootFrames, play},
                                                                    {bootFrames + 20, pause},
                                                                    {bootFrames + 40, resume},
                                                                    {bootFrames + 60, pause},
                                                                    {bootFrames + 80, restart}},
                                                                   bootFrames + 160));
    const nlohmann::json restarted = Run("--replay '" + session + "'");
    // Both holds must be gone after the restart, or the new level would start frozen or silent.
    EXPECT_EQ(restarted["held"]["timeScale"], 1.0);
    EXPECT_EQ(restarted["held"]["audioPaused"], false);
    EXPECT_NE(restarted["state"], "inGame");              // the level anew, under its home screen
    EXPECT_EQ(restarted["prefs"]["PREFS_ADCOUNTER"], 1);  // the loader's restart counted it
    EXPECT_EQ(restarted["errors"], 0);

    // A player's store with the sound switched off: the next run starts silent.
    const std::string prefs = Session("prefs.json", R"({"SoundOn": 0})");
    // This is a new process that gets nothing but the store, so the silence can only come from the
    // saved setting.
    const nlohmann::json muted = Run("--prefs '" + prefs + "' --frames 10");
    EXPECT_EQ(muted["held"]["volume"], 0.0);
    EXPECT_EQ(muted["prefs"]["SoundOn"], 0);
    const std::string loud = Session("loud.json", R"({"SoundOn": 1})");
    // The counterpart with the sound on shows that the silence above follows the stored value and
    // is not simply how a short run ends.
    EXPECT_EQ(Run("--prefs '" + loud + "' --frames 10")["held"]["volume"], 1.0);
}

TEST(GameFrameTest, WideWindowsKeepAPortraitFrameInTheMiddleAndWindowsFitTheDisplay) {
    struct FrameCase {
        glm::ivec2 drawable, offset, size;
    };
    // The frame is at most three quarters as wide as it is high, and centred. 1920 x 1080 gives
    // 1080 * 3 / 4 = 810 wide with (1920 - 810) / 2 = 555 on the left; 720 x 960 is exactly at the
    // limit and stays whole.
    for (const FrameCase c :
         {FrameCase{{540, 960}, {0, 0}, {540, 960}}, FrameCase{{720, 960}, {0, 0}, {720, 960}},
          FrameCase{{1920, 1080}, {555, 0}, {810, 1080}},
          FrameCase{{1000, 1000}, {125, 0}, {750, 1000}}}) {
        const GameFrame frame = GameFrame::In(c.drawable);
        EXPECT_EQ(frame.offset, c.offset) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(frame.size, c.size) << c.drawable.x << "x" << c.drawable.y;
    }
    struct FitCase {
        glm::ivec2 usable, fitted;
    };
    // The window may take nine tenths of the usable area and keeps its shape. 1040 high allows
    // 936, and 936 * 540 / 960 = 526.5 is cut to 526; 400 wide allows 360, hence 640 high. It does
    // not grow past the wanted size, and a usable area of zero leaves that size alone.
    for (const FitCase c : {FitCase{{1920, 1040}, {526, 936}}, FitCase{{1920, 1200}, {540, 960}},
                            FitCase{{0, 0}, {540, 960}}, FitCase{{400, 2000}, {360, 640}}}) {
        EXPECT_EQ(GameFrame::FitWindow({540, 960}, c.usable), c.fitted)
            << c.usable.x << "x" << c.usable.y;
    }
    // The pointer is read from the frame's corner.
    InputMapper mapper;
    mapper.SetSizes({1920, 1080}, {1920, 1080});
    // The mapper does not work out the frame itself; it has to be told the offset, and the two
    // must come from the same drawable size.
    mapper.SetFrameOffset(GameFrame::In({1920, 1080}).offset);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 555;
    motion.motion.y = 1079;
    mapper.Handle(motion);
    // Column 555 is the frame's first and row 1079 the window's last, so the pointer is at the
    // centre of the bottom left pixel: half a pixel in from both edges.
    EXPECT_EQ(mapper.TakeFrame().pointer, glm::vec2(0.5f, 0.5f));
}

TEST(WindowBinaryTest, WithoutADisplayItNamesAHeadlessCommandThatPlaysTheGame) {
    // The display variables are removed from the environment, so the run finds no display even
    // when the tests are started from a desktop. The order of the redirections matters: standard
    // error is joined to the captured output first, and only then is standard output dropped.
    const Outcome run =
        RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                 std::string(MOODGRID_BIN) + "' --scene FixtureLevel --frames 5 2>&1 >/dev/null");
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    const std::string told = "to play without one: moodgrid ";
    const std::size_t at = run.output.find(told);
    // Fatal, because the arguments are cut out of the text from this position.
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::string arguments = LastLine(run.output.substr(at + told.size()));
    EXPECT_NE(arguments.find("--headless"), std::string::npos) << arguments;

    // The command it names plays the game from its start and ends in a summary.
    const Outcome headless = RunShell("env -u DISPLAY '" + std::string(MOODGRID_BIN) + "' " +
                                      arguments + " --frames 30 2>/dev/null");
    EXPECT_EQ(headless.code, 0) << arguments << "\n" << headless.output;
    const nlohmann::json summary = nlohmann::json::parse(LastLine(headless.output), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << headless.output;
    EXPECT_EQ(summary["scene"], Window::DefaultScene());
    EXPECT_EQ(summary["errors"], 0) << headless.output;
}

TEST(WindowBinaryTest, TheWindowOpensTheGameAtItsBootScene) {
    RegisterGame();
    // Compares the characters and not the pointers. TapSession writes the same name into its
    // recordings.
    EXPECT_STREQ(Window::DefaultScene(), "Boot");
}

class MixerBackendTest : public testkit::SceneTest {};

// Three voices cover the cases: one left running, one paused throughout, and one paused before the
// hold but resumed during it. Only the second may stay silent once the output is let go.
TEST_F(MixerBackendTest, HeldOutputFreezesEverySoundAndKeepsTheGamesOwnPauses) {
    // Set before the device is opened, as SDL reads it then. The last argument replaces a driver
    // already named in the environment.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // never heard, wherever the tests run
    std::unique_ptr<MixerBackend> mixer = MixerBackend::Open();
    ASSERT_TRUE(mixer);
    // SDL_mixer marks a paused channel with SDL's clock, which reads 0 in its first
    // millisecond: a pause then would not hold.
    SDL_Delay(5);
    const MixerBackend::Voice music = mixer->Start(engine::AudioClip("happy"), 1, true);
    const MixerBackend::Voice paused = mixer->Start(engine::AudioClip("coin"), 1, true);
    const MixerBackend::Voice resumed = mixer->Start(engine::AudioClip("sad"), 1, true);
    // Start answers with a voice that counts as false when nothing was started, and the later
    // checks would mean nothing without all three.
    ASSERT_TRUE(music && paused && resumed);
    mixer->Pause(paused);
    mixer->Pause(resumed);
    SDL_Delay(20);

    mixer->HoldOutput(true);
    EXPECT_TRUE(mixer->outputHeld());
    // Held is not paused: the game still hears its music, and its own pauses stay.
    EXPECT_TRUE(mixer->IsSounding(music));
    EXPECT_FALSE(mixer->IsSounding(paused));
    const float musicAt = mixer->Position(music);
    // Started during the hold, so it must wait at its beginning instead of sounding at once.
    const MixerBackend::Voice startedHeld = mixer->Start(engine::AudioClip("win"), 1, false);
    mixer->Resume(resumed);  // sounds again, once the output is let go
    SDL_Delay(200);
    // Exact equality is meant: the position must stand still for the whole 200 milliseconds, not
    // merely move slowly.
    EXPECT_EQ(mixer->Position(music), musicAt);
    EXPECT_EQ(mixer->Position(startedHeld), 0.0f);

    mixer->HoldOutput(false);
    EXPECT_FALSE(mixer->outputHeld());
    EXPECT_TRUE(mixer->IsSounding(music));
    EXPECT_FALSE(mixer->IsSounding(paused));
    EXPECT_TRUE(mixer->IsSounding(resumed));
    EXPECT_TRUE(mixer->IsSounding(startedHeld));
    // The held fifth of a second does not count: the music goes on from where it was held.
    EXPECT_LT(mixer->Position(music), musicAt + 0.1f);
}

// The headless backend counts a clip's length from its Ogg pages; SDL_mixer decodes it.
// Both must agree on every sound the game ships, or headless runs and the window would time
// the game's sounds differently.
TEST_F(MixerBackendTest, DecodedAndCountedLengthsOfEveryShippedSoundAgree) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<MixerBackend> mixer = MixerBackend::Open();
    ASSERT_TRUE(mixer);
    engine::SilentBackend counted;
    int sounds = 0;
    const std::filesystem::path folder = std::filesystem::path(MOODGRID_ASSETS_DIR) / "Sounds";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".ogg") continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder);
        const engine::AudioClip clip((relative.parent_path() / relative.stem()).generic_string());
        const std::optional<float> decoded = mixer->Duration(clip);
        const std::optional<float> count = counted.Duration(clip);
        ASSERT_TRUE(decoded && count) << clip.path();
        EXPECT_GT(*count, 0.1f) << clip.path();
        EXPECT_NEAR(*decoded, *count, 0.001f) << clip.path();
        ++sounds;
    }
    EXPECT_GE(sounds, 7);
    EXPECT_EQ(Warnings(), 0u);
}

// The output is held for two separate reasons, the listener's pause and the window's hold, and
// runs only when neither applies. Ending one must not undo the other.
TEST_F(MixerBackendTest, TheListenersPauseAndTheWindowsHoldAddUpAndTheVolumeReachesTheMixer) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<MixerBackend> mixer = MixerBackend::Open();
    ASSERT_TRUE(mixer);
    SDL_Delay(5);
    const MixerBackend::Voice music = mixer->Start(engine::AudioClip("happy"), 1, true);
    ASSERT_TRUE(music);
    mixer->SetListenerPaused(true);
    mixer->HoldOutput(true);
    mixer->HoldOutput(false);  // the window is back, but the pause menu still holds
    EXPECT_TRUE(mixer->outputHeld());
    EXPECT_TRUE(mixer->IsSounding(music));
    const float heldAt = mixer->Position(music);
    SDL_Delay(100);
    EXPECT_EQ(mixer->Position(music), heldAt);
    mixer->SetListenerPaused(false);
    EXPECT_FALSE(mixer->outputHeld());

    for (const float volume : {0.0f, 0.5f, 1.0f}) {
        mixer->SetMasterVolume(volume);
        // An argument of -1 asks SDL_mixer for its volume without changing it. The top of its
        // scale is 128, so a half must read back as 64.
        EXPECT_EQ(Mix_MasterVolume(-1), static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
}

// The event starts zeroed, so fields not set here hold no stray values. The position is in window
// points counted from the top left, as SDL reports it.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// SDL gives a finger's place as fractions of the window, 0 to 1, with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

TEST(InputMapperTest, MouseCountsFromTheBottomInDrawablePixelsAndAClickSpansTwoFrames) {
    InputMapper mapper;
    mapper.SetSizes({100, 200}, {200, 400});  // a dense display: two pixels a point
    // Press and release both arrive before a frame is taken. The mapper has to keep the release
    // for the next frame, or the game would never see the button held.
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 0));
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 0));

    const engine::InputFrame down = mapper.TakeFrame();
    // Window point 10 covers pixels 20 and 21, and its centre is 10 * 2 + 1 = 21.
    EXPECT_FLOAT_EQ(down.pointer.x, 21.0f);
    EXPECT_FLOAT_EQ(down.pointer.y, 399.0f);  // the top row is the highest
    EXPECT_TRUE(down.primaryWentDown);
    EXPECT_TRUE(down.primaryHeld);
    EXPECT_FALSE(down.primaryWentUp);

    const engine::InputFrame up = mapper.TakeFrame();
    EXPECT_FALSE(up.primaryWentDown);
    EXPECT_FALSE(up.primaryHeld);
    EXPECT_TRUE(up.primaryWentUp);

    // Went-down and went-up each last a single frame, so with no new events the third frame
    // reports nothing.
    const engine::InputFrame idle = mapper.TakeFrame();
    EXPECT_FALSE(idle.primaryWentDown || idle.primaryWentUp || idle.primaryHeld);
}

// SDL's finger ids can be any numbers; the game is given the lowest one free instead. The steps
// below share one mapper, so each depends on the fingers the earlier ones left down.
TEST(InputMapperTest, FingersGoThroughTheirPhasesWithSmallIds) {
    InputMapper mapper;
    mapper.SetSizes({100, 100}, {100, 100});
    mapper.Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    mapper.Handle(Finger(SDL_FINGERDOWN, 93, 0.5f, 0.5f));
    engine::InputFrame frame = mapper.TakeFrame();
    ASSERT_EQ(frame.touches.size(), 2u);
    EXPECT_EQ(frame.touches[0].fingerId, 0);
    EXPECT_EQ(frame.touches[1].fingerId, 1);
    EXPECT_EQ(frame.touches[0].phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(frame.touches[0].position.x, 25.0f);
    // The height is turned over: 0.25 from the top of 100 pixels is 75 from the bottom.
    EXPECT_FLOAT_EQ(frame.touches[0].position.y, 75.0f);

    mapper.Handle(Finger(SDL_FINGERMOTION, 77, 0.3f, 0.25f));
    frame = mapper.TakeFrame();
    ASSERT_EQ(frame.touches.size(), 2u);
    EXPECT_EQ(frame.touches[0].phase, engine::TouchPhase::Moved);
    // Finger 93 sent no event this frame, yet it is still reported, because a finger that rests
    // must not vanish.
    EXPECT_EQ(frame.touches[1].phase, engine::TouchPhase::Stationary);

    // Lifted, then a new finger in the same frame: the new one takes the free id 0 only
    // once the old one has ended.
    mapper.Handle(Finger(SDL_FINGERUP, 77, 0.3f, 0.25f));
    mapper.Handle(Finger(SDL_FINGERDOWN, 12, 0.9f, 0.9f));
    frame = mapper.TakeFrame();
    ASSERT_EQ(frame.touches.size(), 3u);
    EXPECT_EQ(frame.touches[0].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(frame.touches[2].phase, engine::TouchPhase::Began);
    // Id 0 still belongs to the finger that is ending in this frame and id 1 to finger 93, so the
    // new one gets 2.
    EXPECT_EQ(frame.touches[2].fingerId, 2);

    // A tap inside one frame still begins before it ends; losing the focus cancels.
    mapper.Handle(Finger(SDL_FINGERDOWN, 40, 0.1f, 0.1f));
    mapper.Handle(Finger(SDL_FINGERUP, 40, 0.1f, 0.1f));
    frame = mapper.TakeFrame();
    ASSERT_EQ(frame.touches.size(), 3u);
    // Id 0 is free by now and is used again. The touch still comes last, so the list follows the
    // order in which fingers landed, not their ids.
    EXPECT_EQ(frame.touches[2].fingerId, 0);
    EXPECT_EQ(frame.touches[2].phase, engine::TouchPhase::Began);
    mapper.ReleaseAll();
    frame = mapper.TakeFrame();
    ASSERT_EQ(frame.touches.size(), 3u);
    EXPECT_EQ(frame.touches[0].phase, engine::TouchPhase::Canceled);
    // The third finger had already been lifted, with its end kept back for this frame. Losing the
    // focus must not turn a finished tap into a cancelled one.
    EXPECT_EQ(frame.touches[2].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(mapper.TakeFrame().touches.empty());
}

TEST(UiRendererTest, TextWrapsAtWordsBreaksAtNewlinesAndMeasuresSprites) {
    // Ten pixels a character.
    auto measure = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
    // The arguments after the text are the widest a line may be, 120, and the width of a sprite,
    // 30.
    const UiRenderer::Layout layout =
        UiRenderer::Arrange("all happy <sprite=1> now\nyes", 120.0f, 30.0f, measure);
    ASSERT_EQ(layout.lines.size(), 3u);
    // "all happy " fits (90 of 120 once the space is dropped); the sprite would make 130.
    EXPECT_FLOAT_EQ(layout.lineWidths[0], 90.0f);
    // The pieces are the sprite, the space and the word: 30 + 10 + 30 = 70.
    ASSERT_EQ(layout.lines[1].size(), 3u);
    EXPECT_EQ(layout.lines[1][0].sprite, 1);
    EXPECT_EQ(layout.lines[1][2].text, "now");
    EXPECT_FLOAT_EQ(layout.lineWidths[1], 70.0f);
    // "yes" would still fit on the line before, at 70 + 10 + 30 = 110 of 120, so it is the newline
    // that breaks here and not the width.
    EXPECT_EQ(layout.lines[2][0].text, "yes");

    EXPECT_EQ(UiRenderer::InlineSprite(0), "Emoji/coin");
    // A number beyond the known sprites gives an empty name instead of reading outside the table.
    EXPECT_EQ(UiRenderer::InlineSprite(99), "");
}

}  // namespace
