#pragma once
// The desktop window a person plays in: SDL2 with an OpenGL 3.3 context, portrait (at most
// 90 % of the display's usable height), resizable, in step with the display (vsync). Wider
// than 3:4 (landscape) the game keeps a portrait frame in the middle (GameFrame). Every frame it
// feeds the mouse and fingers in, runs the world's frame with the real time since the last one
// (clamped to Time::maxDeltaTime), and draws the scene, the canvases and, on F1, the developer's
// panel.
//
// Minimised or hidden, it pauses the application as a phone does an app in the background
// (World::ApplicationPause), holds the sounds and runs no frames until it is back.
//
// Escape or closing the window quits as a player does: every scene, the persistent one too,
// is unloaded first, so that every OnDestroy runs and late saves reach the store.
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/RunnerOptions.h"

struct SDL_Window;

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

  private:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its GL context; false, with one line on `err`, when it cannot.
    // Without a size asked for, the default one is shrunk to fit the display.
    bool Open(int width, int height, bool fitDisplay, std::ostream& err, int& exitCode);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
};
