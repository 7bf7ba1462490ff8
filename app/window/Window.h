#pragma once
// The desktop window a person plays in: SDL2 with an OpenGL 3.3 context, portrait (at most
// 90 % of the display's usable height), resizable, in step with the display (vsync). Wider
// than 3:4 (landscape) the game keeps a portrait frame in the middle (GameFrame). Every
// frame it feeds the mouse and fingers in, runs the world's frame with the real time since
// the last one (clamped to Time::maxDeltaTime), and draws the scene, the canvases and, on
// F1, the developer's panel.
//
// Minimised or hidden, it pauses the application as a phone does an app in the background
// (World::ApplicationPause), holds the sounds and runs no frames until it is back.
//
// Escape or closing the window quits as a player does: every scene, the persistent one too,
// is unloaded first, so that every OnDestroy runs and late saves reach the store.
#include <chrono>
#include <filesystem>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/runner/FrameProfile.h"
#include "app/runner/RunnerOptions.h"
#include "app/window/GameFrame.h"
#include "app/window/InputMapper.h"
#include "app/window/SaveNotice.h"
#include "app/window/WindowEditor.h"

struct SDL_Window;
class Autoplayer;
class DevOverlay;
class LevelHotReload;
class MixerBackend;
class RunSession;
class SceneRenderer;
class UiRenderer;

class Window {
  public:
    // Half the phone: fits a laptop screen standing up.
    static constexpr int defaultWidth = 540;
    static constexpr int defaultHeight = 960;
    // The exit code of a run that found no display to open the window on.
    static constexpr int noDisplayExitCode = 3;

    // What one window run is asked for.
    struct Request {
        RunnerOptions options;
        std::optional<std::filesystem::path> screenshot;  // save the last frame here
        bool framesGiven = false;  // stop after options.frames; else play until closed
        bool screenGiven = false;  // open at options' screen size; else the default size
    };

    // The whole of `moodgrid ARGS...`: a run that asks for no window (--headless, --help,
    // --list-scenes) goes to CommandLine; any other opens the window. Besides the runner's
    // options it takes --screenshot PATH. Returns the exit code: 0 done, 1 the run could
    // not be set up, 2 a bad command line or an unknown scene, 3 no display.
    static int Main(int argc, const char* const argv[], std::ostream& out, std::ostream& err);

    // Plays the request's scene (by default the game from its boot scene, else the first
    // level) in a window, with the player's own preferences store unless --prefs names one
    // (a replay: its recorded values in a temporary store).
    static int Play(const Request& request, std::ostream& out, std::ostream& err);

    // The scene a window plays when none is named.
    static const char* DefaultScene();

    // What `--edit SCENE` opens in the window; without one the window refuses --edit.
    static void UseEditor(WindowEditor::Maker maker);

  private:
    using Clock = std::chrono::steady_clock;
    struct ImGuiSession;
    struct Run;

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Set-up: opens the window and its GL context; false, with one line on `err`, when it
    // cannot; without a size asked for, the default one is shrunk to fit the display. Then
    // the mixer, if there is sound, and the drawing (ImGui, renderers, panel).
    bool Open(int width, int height, bool fitDisplay, std::ostream& err, int& exitCode);
    void OpenMixer();
    void StartDrawing();
    // Reads the window's size and its drawable's; the game's screen is the frame in it.
    void ReadSizes();
    // The pace of the display the window is on.
    void ReadRefreshRate();

    // The frames: StartFrames before the first; each Step runs one, and is false (running
    // none) once the window is closed, the limit is reached or the input has finished.
    void StartFrames(const Request& request, const RunSession& session);
    bool Step(const Request& request, RunSession& session, Autoplayer* autoplayer);
    // The end of a run: its last picture, the report and the exit code.
    static int Finish(Run& run, std::ostream& err);
#ifdef __EMSCRIPTEN__
    // The browser's per-frame call: one Step of the run; its end once Step says so.
    static void BrowserFrame(void* run);

  public:
    // The page's look at the screen (PageProbe), in the page's CSS pixels.
    std::string Probe() const;

  private:
#endif
    // Input: the window's events; false once the player quits.
    bool HandleEvents();
    // Minimised or hidden, the game pauses as a phone app in the background does.
    void SetMinimised(bool now);
    // Draws everything of the current state of the world into the back buffer.
    void Draw();
    // End: the mixer closes before SDL quits, the drawing before the GL context goes.
    void CloseMixer();
    void StopDrawing();
    // The window's figures for the summary line.
    void AddProfile(RunSession& session) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;

    MixerBackend* mixer_ = nullptr;  // owned by the engine's audio
    std::unique_ptr<ImGuiSession> imgui_;
    std::unique_ptr<DevOverlay> overlay_;
    SaveNotice saveNotice_;  // tells the player once that their progress is not kept
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    std::unique_ptr<UiRenderer> uiRenderer_;
    std::unique_ptr<WindowEditor> editor_;  // runs the frames instead of the game, with --edit
    // Restarts a played level whose file changed on disk (not in a replay, which stays exact).
    std::unique_ptr<LevelHotReload> hotReload_;
    InputMapper mapper_;

    glm::ivec2 windowSize_{0};
    glm::ivec2 drawable_{0};
    GameFrame view_;              // where the game is drawn in the drawable
    glm::ivec2 screen_{0};        // the game's screen: the frame's, or a replay's recorded one
    Clock::duration interval_{};  // one display interval
    Clock::time_point previous_;  // the start of the last frame run
    int frame_ = 0;               // the frames run so far
    int frameLimit_ = 0;          // where a limited run stops
    bool limited_ = false;
    bool minimised_ = false;
    bool screenshotSaved_ = false;
    bool screenshotFailed_ = false;
    FrameProfile logicProfile_, drawProfile_, frameProfile_;
};
