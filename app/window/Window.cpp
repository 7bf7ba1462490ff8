#include "app/window/Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#endif
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/editor/LevelHotReload.h"
#include "app/runner/CommandLine.h"
#include "app/runner/FrameProfile.h"
#include "app/runner/RunSession.h"
#include "app/window/DevOverlay.h"
#include "app/window/GameFrame.h"
#include "app/window/GlApi.h"
#include "app/window/InputMapper.h"
#include "app/window/MixerBackend.h"
#include "app/window/PageProbe.h"
#include "app/window/SceneRenderer.h"
#include "app/window/Screenshot.h"
#include "app/window/UiRenderer.h"
#include "autoplay/Autoplayer.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFirstLevel = "FixtureLevel";
constexpr const char* kHeadlessCommand = "moodgrid --headless --scene Boot --summary";
#ifdef __EMSCRIPTEN__
Window* browserWindow = nullptr;  // the window the page plays in
#endif
// How long a minimised window sleeps between looks at its events (in the browser it never
// waits: the page calls no frames while hidden).
[[maybe_unused]] constexpr int kMinimisedWaitMs = 250;
// The editor's panels stand around the scene: it opens landscape.
constexpr int kEditorWidth = 1280;
constexpr int kEditorHeight = 860;

WindowEditor::Maker& EditorMaker() {
    static WindowEditor::Maker maker;
    return maker;
}

constexpr const char* kWindowUsage = R"(
The window: moodgrid [--scene NAME] [options] [--screenshot PATH]

Without --headless moodgrid opens a 540x960 window (smaller on a small display; --screen WxH
for another size) on the player's own preferences store (--prefs PATH for another) and
plays the scene (by default the whole game from its boot scene, or the first level) until
the window is closed or Escape is pressed; --frames N stops it after N frames. F1 shows the developer's panel.
--replay FILE shows a recorded session: its deltas, input and screen size are played
instead of the real ones (the window is only where it is drawn), and the window closes at
its end. --autoplay lets the autoplayer play in the window (--levels N: until the Nth
level is won), through the same input path as the mouse. The game's analytics events are
appended to analytics.jsonl beside the preferences store in use (--analytics FILE for
another file; a replay writes none unless asked). --edit NAME opens the level editor on
the scene instead, in a 1280x860 window (see the README's "Editing a level in the editor").

  --screenshot PATH  save the last frame drawn as a PNG
  --profile          the summary splits the frame time into logic and drawing

Exit code 3: there is no display to open the window on.
)";

std::string Fail(const std::string& what) {
    return "moodgrid: " + what + "; see moodgrid --help";
}

double Micros(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Whether the current GL context draws on the processor (Mesa's llvmpipe or softpipe).
bool SoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string_view::npos ||
           renderer.find("softpipe") != std::string_view::npos;
}

// The window's icon: the game's heart-eyes face, when its picture is there.
void SetIcon(SDL_Window* window) {
    const std::string file =
        (engine::Resources::AssetsRoot() / "Sprites" / "Emoji" / "heart.png").string();
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) return;
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                               SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

}  // namespace

// ImGui's context and its SDL and GL back ends, for as long as the window draws.
struct Window::ImGuiSession {
    ImGuiSession(SDL_Window* window, void* context) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // the panel leaves no file behind
        io.LogFilename = nullptr;
        ImGui::StyleColorsDark();
        ImGuiStyle& style = ImGui::GetStyle();
        style.WindowRounding = 8;
        style.FrameRounding = 4;
        ImGui_ImplSDL2_InitForOpenGL(window, context);
        ImGui_ImplOpenGL3_Init(kGlslVersionLine);
    }
    ~ImGuiSession() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiSession(const ImGuiSession&) = delete;
    ImGuiSession& operator=(const ImGuiSession&) = delete;
};

void Window::UseEditor(WindowEditor::Maker maker) {
    EditorMaker() = std::move(maker);
}

const char* Window::DefaultScene() {
    if (engine::BuildList::Contains(RunnerOptions::bootScene)) return RunnerOptions::bootScene;
    if (engine::BuildList::Contains(kFirstLevel)) return kFirstLevel;
    static std::string first;
    const std::vector<std::string> names = engine::BuildList::Names();
    first = names.empty() ? std::string() : names.front();
    return first.c_str();
}

int Window::Main(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
    // The window's own option is taken out; the runner's parser reads all the rest.
    std::vector<const char*> rest{argc > 0 ? argv[0] : "moodgrid"};
    Request request;
    std::string screenshotError;
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::string_view name = arg.substr(0, arg.find('='));
        if (arg == "--help" || arg == "-h") help = true;
        if (name == "--frames") request.framesGiven = true;
        if (name == "--screen") request.screenGiven = true;
        if (name != "--screenshot") {
            rest.push_back(argv[i]);
            continue;
        }
        std::string value;
        if (name.size() < arg.size()) {
            value = std::string(arg.substr(name.size() + 1));
        } else if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
            value = argv[++i];
        }
        if (request.screenshot && screenshotError.empty())
            screenshotError = Fail("--screenshot is given twice");
        if (value.empty() && screenshotError.empty())
            screenshotError = Fail("--screenshot needs a value");
        request.screenshot = value;
    }

    // Help wins over everything else on the line, as it does for the runner.
    if (help) {
        const int code = CommandLine::Main(static_cast<int>(rest.size()), rest.data(), out, err);
        out << kWindowUsage;
        return code;
    }
    if (!screenshotError.empty()) {
        err << screenshotError << '\n';
        return 2;
    }
    RunnerOptions::ParseResult parsed =
        RunnerOptions::Parse(static_cast<int>(rest.size()), rest.data());
    if (!parsed.options) {
        err << parsed.error << '\n';
        return 2;
    }
    request.options = *parsed.options;
    if (request.options.edit && !request.options.headless && !EditorMaker()) {
        err << Fail("this build has no level editor; --edit needs --headless here") << '\n';
        return 2;
    }
    if (request.options.action != RunnerOptions::Action::Run || request.options.headless) {
        if (request.screenshot) {
            err << Fail("--screenshot needs the window, not --headless") << '\n';
            return 2;
        }
        return CommandLine::Main(static_cast<int>(rest.size()), rest.data(), out, err);
    }

    try {
        return Play(request, out, err);
    } catch (const std::exception& failure) {
        err << "moodgrid: the run stopped: " << failure.what() << '\n';
        return 1;
    }
}

Window::Window() = default;

Window::~Window() {
    // A run that stopped early: the drawing and the mixer go before the context and SDL.
    StopDrawing();
    if (mixer_) CloseMixer();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool Window::Open(int width, int height, bool fitDisplay, std::ostream& err, int& exitCode) {
    // The click that focuses the window is also a press in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        err << "moodgrid: no display to open the window on (" << SDL_GetError()
            << "); to play without one: " << kHeadlessCommand << '\n';
        exitCode = noDisplayExitCode;
        return false;
    }
    sdlStarted_ = true;
    // Where no display answers, SDL falls back to drivers that show nothing to anyone; they
    // are taken only when asked for by name (SDL_VIDEODRIVER=offscreen renders without X).
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
        err << "moodgrid: no display to open the window on (only SDL's " << driver
            << " driver answers); to play without one: " << kHeadlessCommand << '\n';
        exitCode = noDisplayExitCode;
        return false;
    }

    // A window that fits the display: its default size, smaller where the display is.
    SDL_Rect usable{};
    if (fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const glm::ivec2 fitted = GameFrame::FitWindow({width, height}, {usable.w, usable.h});
        width = fitted.x;
        height = fitted.y;
    }

#ifdef __EMSCRIPTEN__
    // The browser's WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Smooth edges where the display can; without them where it cannot.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    // Shown once the scene is loaded, so that nobody looks at an empty window meanwhile.
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
        if (attempt == 1) {
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = SDL_CreateWindow("Moodgrid", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        // A software renderer pays for every sample of every pixel, several times the
        // drawing's own cost: there the edges stay plain and the frame keeps to its budget.
        if (context_ && attempt == 0 && SoftwareRenderer()) {
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
    }
    if (!window_) {
        err << "moodgrid: no display to open the window on (" << SDL_GetError()
            << "); to play without one: " << kHeadlessCommand << '\n';
        exitCode = noDisplayExitCode;
        return false;
    }
    if (!context_) {
        err << "moodgrid: the display gives no OpenGL 3.3 context (" << SDL_GetError()
            << "); to play without a window: " << kHeadlessCommand << '\n';
        exitCode = 1;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // In step with the display, never torn; where the display cannot (a virtual one), the
    // frame loop paces itself.
    SDL_GL_SetSwapInterval(1);
    SDL_SetWindowMinimumSize(window_, 180, 320);
    SetIcon(window_);
    return true;
}

// One window run: what it was asked for and everything that lives as long as it plays. On
// the heap, as in the browser the run outlives Play (the browser calls each frame).
struct Window::Run {
    Run(const Request& asked, std::ostream& outStream) : request(asked), out(outStream) {}
    Request request;
    std::ostream& out;
    RunSession session;
    Window window;
    std::optional<Autoplayer> autoplayer;
    std::string scene;
};

int Window::Play(const Request& request, std::ostream& out, std::ostream& err) {
    const RunnerOptions& options = request.options;
    auto run = std::make_unique<Run>(request, out);
    RunSession& session = run->session;
    session.StartEngine();
    if (!session.UseAssets(options, err)) return 2;

    // Set-up: a replay brings its own scene, seed, stored values and frames.
    if (!session.LoadReplay(options, err)) return 2;
    run->scene = session.SceneOr(options.scene.empty() ? DefaultScene() : options.scene);
    const std::string& scene = run->scene;
    if (scene.empty() || !engine::BuildList::Contains(scene)) {
        err << "moodgrid: scene '" << scene
            << "' is not in the build list; moodgrid --list-scenes lists the scenes\n";
        return 2;
    }

    Window& window = run->window;
    int exitCode = 0;
    int width = request.screenGiven ? options.screenWidth
                : options.edit      ? kEditorWidth
                                    : defaultWidth;
    int height = request.screenGiven ? options.screenHeight
                 : options.edit      ? kEditorHeight
                                     : defaultHeight;
#ifdef __EMSCRIPTEN__
    // In the browser the window is the page's canvas, as large as the page lays it out.
    double cssWidth = 0, cssHeight = 0;
    if (!request.screenGiven &&
        emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) ==
            EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1 && cssHeight >= 1) {
        width = static_cast<int>(cssWidth);
        height = static_cast<int>(cssHeight);
    }
#endif
    if (!window.Open(width, height, !request.screenGiven, err, exitCode)) return exitCode;
    window.OpenMixer();
    session.Seed(options);
    // A player's progress is kept in their own store; a test or a designer names another,
    // and a level opened by number plays in a temporary one.
    std::optional<std::filesystem::path> store = options.prefs;
    // (The editor's play is a designer's: never in the player's store.)
    if (!store && options.level == 0 && !options.edit)
        store = engine::Preferences::PlayerStorePath();
    if (!session.OpenStore(store, err)) return 1;
    session.Prepare(options, scene);
    // A player's analytics are kept in their data folder, beside the store in use; a replay
    // writes none unless asked to.
    std::optional<std::filesystem::path> analytics = options.analytics;
    if (!analytics && !session.replay() && store && !store->empty())
        analytics = store->parent_path() / "analytics.jsonl";
    session.StartServices(analytics, options.deepLink);
    window.StartDrawing();
    window.ReadSizes();
    // The game sees the recorded screen; the window's own size is only what is drawn on.
    window.screen_ = session.FirstScreen(window.view_.size);
    engine::Screen::SetSize(window.screen_.x, window.screen_.y);

    // Watching the autoplayer: it plays through the same input path as the mouse.
    if (options.autoplay && !session.replay()) run->autoplayer.emplace(options.levels);

    if (options.edit) {
        window.editor_ = EditorMaker()(
            scene, {window.window_, window.sceneRenderer_.get(), window.uiRenderer_.get()});
        if (!window.editor_) {
            err << "moodgrid: the scene '" << scene << "' cannot be opened for editing\n";
            return 1;
        }
    } else {
        RunSession::LoadFirstScene(scene);
#ifndef __EMSCRIPTEN__
        // (The browser's files are packed into the page: nothing changes them.)
        if (!session.replay()) window.hotReload_ = std::make_unique<LevelHotReload>();
#endif
    }
    SDL_ShowWindow(window.window_);
    window.StartFrames(run->request, session);
#ifdef __EMSCRIPTEN__
    // The browser calls one frame at a time, in step with the display; the run lives on
    // in that loop, and this call does not return.
    browserWindow = &run->window;
    emscripten_set_main_loop_arg(&Window::BrowserFrame, run.release(), 0, true);
    return 0;
#else
    while (window.Step(run->request, session, run->autoplayer ? &*run->autoplayer : nullptr)) {
    }
    return Finish(*run, err);
#endif
}

#ifdef __EMSCRIPTEN__
// The page's look at the game: PageProbe's JSON, or null before the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* moodgrid_probe() {
    static std::string described;
    if (!browserWindow) return nullptr;
    described = browserWindow->Probe();
    return described.c_str();
}

std::string Window::Probe() const {
    PageProbe::Mapping mapping;
    mapping.frameOffset = glm::vec2(view_.offset);
    mapping.drawableHeight = static_cast<float>(drawable_.y);
    mapping.pixelsPerCss = windowSize_.x > 0
                               ? static_cast<float>(drawable_.x) / static_cast<float>(windowSize_.x)
                               : 1.0f;
    return PageProbe::Describe(mapping);
}

void Window::BrowserFrame(void* started) {
    Run* run = static_cast<Run*>(started);
    if (run->window.Step(run->request, run->session, run->autoplayer ? &*run->autoplayer : nullptr))
        return;
    emscripten_cancel_main_loop();
    browserWindow = nullptr;
    Finish(*run, std::cerr);
    delete run;
}
#endif

int Window::Finish(Run& run, std::ostream& err) {
    const Request& request = run.request;
    const RunnerOptions& options = request.options;
    RunSession& session = run.session;
    Window& window = run.window;
    const std::string& scene = run.scene;
    std::ostream& out = run.out;
    // Quit before the last frame was reached: the picture is of the world as it was left.
    if (request.screenshot && !window.screenshotSaved_) {
        window.Draw();
        window.screenshotFailed_ = !Screenshot::Save(*request.screenshot, window.drawable_);
    }

    // The end-of-run report.
    session.End();
    window.CloseMixer();
    window.StopDrawing();
    const bool saveFailed = !session.Saved(err);
    const bool dumpFailed = !session.SaveDump(err);
    const bool recordFailed = !session.SaveRecording(options, err) || dumpFailed;
    session.summary().Set("window", true);
    if (options.profile) window.AddProfile(session);
    session.Report(options, scene, window.logicProfile_.count(), window.screen_, out);
    return window.screenshotFailed_ || recordFailed || saveFailed ? 1 : 0;
}

void Window::OpenMixer() {
    if (auto opened = MixerBackend::Open()) {
        mixer_ = opened.get();
        engine::AudioBackend::Use(std::move(opened));
    }
}

void Window::StartDrawing() {
    imgui_ = std::make_unique<ImGuiSession>(window_, context_);
    overlay_ = std::make_unique<DevOverlay>();
    sceneRenderer_ = std::make_unique<SceneRenderer>();
    uiRenderer_ = std::make_unique<UiRenderer>(*sceneRenderer_);
}

void Window::ReadSizes() {
    SDL_GetWindowSize(window_, &windowSize_.x, &windowSize_.y);
    SDL_GL_GetDrawableSize(window_, &drawable_.x, &drawable_.y);
    view_ = GameFrame::In(drawable_);
    engine::Screen::SetSize(view_.size.x, view_.size.y);
    mapper_.SetSizes(windowSize_, drawable_);
    mapper_.SetFrameOffset(view_.offset);
}

void Window::ReadRefreshRate() {
    SDL_DisplayMode mode{};
    const int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                            ? mode.refresh_rate
                            : 60;
    // Vsync does the pacing where it works; where it does not (a virtual display), the loop
    // waits out the rest of each display interval itself.
    interval_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(0.985 / refresh));
}

void Window::StartFrames(const Request& request, const RunSession& session) {
    // A replay ends with its recording, or sooner where --frames says so.
    limited_ = session.replay() || request.framesGiven;
    const int recorded = session.replay() ? static_cast<int>(session.replay()->frames.size()) : 0;
    frameLimit_ = !session.replay()     ? request.options.frames
                  : request.framesGiven ? std::min(request.options.frames, recorded)
                                        : recorded;
    frame_ = 0;
    ReadRefreshRate();
    previous_ = Clock::now();
}

bool Window::Step(const Request& request, RunSession& session, Autoplayer* autoplayer) {
    const RunnerOptions& options = request.options;
    engine::World& world = engine::World::Get();
    const int frame = frame_;
    if (limited_ && frame >= frameLimit_) return false;
    {
        const auto frameStart = Clock::now();
        if (!HandleEvents()) return false;
        if (minimised_) {
#ifndef __EMSCRIPTEN__
            SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
#endif
            return true;
        }

        // The frame's input: the replay's, the autoplayer's or the mouse's and fingers'.
        ReadSizes();
        float delta = std::clamp(std::chrono::duration<float>(frameStart - previous_).count(), 0.0f,
                                 engine::Time::maxDeltaTime);
        const double sinceLast = std::chrono::duration<double>(frameStart - previous_).count();
        previous_ = frameStart;
        if (editor_) {
            mapper_.TakeFrame();  // the editor maps the pointer into its scene view itself
        } else if (session.replay()) {
            mapper_.TakeFrame();  // the real mouse and fingers are not played
            delta = session.PlayRecorded(frame, screen_);
        } else if (autoplayer) {
            mapper_.TakeFrame();  // the autoplayer has the pointer
            screen_ = view_.size;
            autoplayer->WriteFrame(frame);
            if (autoplayer->Finished()) return false;
        } else {
            screen_ = view_.size;
            engine::Input::SetFrame(mapper_.TakeFrame());
        }
        session.Record(delta);

        // The frame, then its drawing.
        const auto logicStart = Clock::now();
        if (editor_) {
            // The editor runs its frame and draws it, panels and all.
            if (!editor_->Frame(delta, windowSize_, drawable_)) return false;
        } else {
            world.Frame(delta);
            session.Stepped();
            saveNotice_.Look(ImGui::GetTime());
            if (hotReload_) hotReload_->Update(sinceLast);
        }
        const auto drawStart = Clock::now();
        if (!editor_) Draw();
        // Measured runs wait for the GPU, so that the drawing time is the drawing's.
        if (options.profile) glFinish();
        const auto drawEnd = Clock::now();

        const bool last = limited_ && frame + 1 == frameLimit_;
        if (request.screenshot && last) {
            screenshotSaved_ = true;
            screenshotFailed_ = !Screenshot::Save(*request.screenshot, drawable_);
        }
        SDL_GL_SwapWindow(window_);

        logicProfile_.Add(Micros(drawStart - logicStart));
        drawProfile_.Add(Micros(drawEnd - drawStart));
        overlay_->AddFrame(Micros(drawStart - logicStart), Micros(drawEnd - drawStart));
        // The browser paces its own calls; the desktop loop waits out the display interval.
#ifndef __EMSCRIPTEN__
        std::this_thread::sleep_until(frameStart + interval_);
#endif
        frameProfile_.Add(Micros(Clock::now() - frameStart));
        ++frame_;
    }
    return true;
}

bool Window::HandleEvents() {
    bool running = true;
    // Over the panel, or the counter of warnings shown without it, the mouse is ImGui's.
    const bool panelHasMouse = ImGui::GetIO().WantCaptureMouse;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        // The editor has the keys, the pointer and the question before quitting.
        if (editor_) {
            editor_->Handle(event);
            if (event.type != SDL_WINDOWEVENT) continue;
        }
        switch (event.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_ESCAPE) running = false;
                if (event.key.keysym.sym == SDLK_F1 && !event.key.repeat) overlay_->Toggle();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        mapper_.ReleaseAll();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        ReadSizes();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        SetMinimised(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        SetMinimised(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEMOTION:
                // Over the developer's panel the mouse is the panel's.
                if (!panelHasMouse) mapper_.Handle(event);
                break;
            default:
                mapper_.Handle(event);
                break;
        }
    }
    return running;
}

// The components hear of it, the sounds hold, and no frame runs (so a recording has none).
// Back on screen the frame clock starts again, one display interval behind, so that the
// first frame does not take the whole absence as its delta.
void Window::SetMinimised(bool now) {
    if (now == minimised_) return;
    minimised_ = now;
    engine::Log::Info("moodgrid: the window is {}; the game {} at frame {}",
                      now ? "minimised" : "back", now ? "pauses" : "resumes",
                      engine::Time::frameCount());
    if (now) mapper_.ReleaseAll();
    engine::World::Get().ApplicationPause(now);
    if (mixer_) mixer_->HoldOutput(now);
    previous_ = Clock::now() - interval_;
}

void Window::Draw() {
    if (editor_) {
        editor_->Draw();
        return;
    }
    sceneRenderer_->Draw(view_.size, view_.offset);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const float pixelsPerPoint =
        windowSize_.x > 0 ? static_cast<float>(drawable_.x) / static_cast<float>(windowSize_.x)
                          : 1.0f;
    // The UI is laid out on the game's screen, which a replay may have recorded at another
    // size than this window's: it is scaled to fill the frame's height.
    const float uiScale =
        view_.size.y > 0 ? static_cast<float>(screen_.y) / static_cast<float>(view_.size.y) : 1.0f;
    uiRenderer_->Draw(screen_, pixelsPerPoint * uiScale, glm::vec2(view_.offset) / pixelsPerPoint);
    overlay_->Draw(sceneRenderer_->drawCount());
    saveNotice_.Draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::CloseMixer() {
    engine::AudioBackend::Use(nullptr);
    mixer_ = nullptr;
}

void Window::StopDrawing() {
    editor_.reset();  // it draws with the renderers
    uiRenderer_.reset();
    sceneRenderer_.reset();
    overlay_.reset();
    imgui_.reset();
}

void Window::AddProfile(RunSession& session) const {
    session.summary().Set("logicMicros", RunSession::StatsJson(logicProfile_));
    session.summary().Set("drawMicros", RunSession::StatsJson(drawProfile_));
    session.summary().Set("frameMicros", RunSession::StatsJson(frameProfile_));
    session.summary().Set("peakRssKb", FrameProfile::PeakRssKb());
}
