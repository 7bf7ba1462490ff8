#include "app/Window.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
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

#include "app/Autoplayer.h"
#include "app/CommandLine.h"
#include "app/DevOverlay.h"
#include "app/FrameProfile.h"
#include "app/InputMapper.h"
#include "app/MixerBackend.h"
#include "app/Recording.h"
#include "app/RunSummary.h"
#include "app/SaveNotice.h"
#include "app/SceneRenderer.h"
#include "app/Screenshot.h"
#include "app/UiRenderer.h"
#include "app/WinCounter.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/services/LocalAdService.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFirstLevel = "FixtureLevel";
constexpr const char* kHeadlessCommand = "moodgrid --headless --scene Boot --summary";
// How long a minimised window sleeps between looks at its events.
constexpr int kMinimisedWaitMs = 250;

constexpr const char* kWindowUsage = R"(
The window: moodgrid [--scene NAME] [options] [--screenshot PATH]

Without --headless moodgrid opens a 540x960 window (--screen WxH for another size) on the
player's own preferences store (--prefs PATH for another) and plays the scene (by default
the whole game from its boot scene, or the first level) until the window is closed or
Escape is pressed; --frames N stops it after N frames. F1 shows the developer's panel.
--replay FILE shows a recorded session: its deltas, input and screen size are played
instead of the real ones (the window is only where it is drawn), and the window closes at
its end. --autoplay lets the autoplayer play in the window (--levels N: until the Nth
level is won), through the same input path as the mouse.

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

nlohmann::json StatsJson(const FrameProfile& profile) {
    const FrameProfile::Stats stats = profile.Compute();
    return {{"median", stats.median}, {"p95", stats.p95}, {"max", stats.max}};
}

// ImGui's context and its SDL and GL back ends, for as long as the window draws.
struct ImGuiSession {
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
        ImGui_ImplOpenGL3_Init("#version 330 core");
    }
    ~ImGuiSession() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiSession(const ImGuiSession&) = delete;
    ImGuiSession& operator=(const ImGuiSession&) = delete;
};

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

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool Window::Open(int width, int height, std::ostream& err, int& exitCode) {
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

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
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

int Window::Play(const Request& request, std::ostream& out, std::ostream& err) {
    const RunnerOptions& options = request.options;
    RunSummary summary;

    engine::Engine::Start();
    RegisterGame();

    // A replay brings its own scene, seed, stored values and frames.
    std::optional<Recording> replay;
    if (options.replay) {
        replay = Recording::LoadForReplay(*options.replay, err);
        if (!replay) return 2;
    }

    const std::string scene = replay                  ? replay->scene
                              : options.scene.empty() ? DefaultScene()
                                                      : options.scene;
    if (scene.empty() || !engine::BuildList::Contains(scene)) {
        err << "moodgrid: scene '" << scene
            << "' is not in the build list; moodgrid --list-scenes lists the scenes\n";
        return 2;
    }

    Window window;
    int exitCode = 0;
    const int width = request.screenGiven ? options.screenWidth : defaultWidth;
    const int height = request.screenGiven ? options.screenHeight : defaultHeight;
    if (!window.Open(width, height, err, exitCode)) return exitCode;
    MixerBackend* mixer = nullptr;  // owned by the engine's audio from here on
    if (auto opened = MixerBackend::Open()) {
        mixer = opened.get();
        engine::AudioBackend::Use(std::move(opened));
    }

    const std::uint64_t seed =
        replay ? replay->seed : options.seed.value_or(engine::Random::ClockSeed());
    engine::Random::Seed(seed);
    engine::Log::Info("moodgrid: seed {}", seed);

    // A player's progress is kept in their own store; a test or a designer names another. A
    // replay never touches either: the recorded values go to a store that goes with the run.
    const std::filesystem::path store =
        options.prefs ? *options.prefs : engine::Preferences::PlayerStorePath();
    if (replay) {
        engine::Preferences::OpenTemporary();
        for (const auto& [key, value] : replay->prefs)
            engine::Preferences::SetInt(key, value);
    } else if (store.empty()) {
        engine::Log::Warning("moodgrid: no home folder; progress is not kept after this run");
        engine::Preferences::OpenTemporary();
    } else if (!engine::Preferences::Open(store)) {
        err << "moodgrid: cannot open the preferences store " << store.string() << '\n';
        return 1;
    }

    std::optional<Recording> record;
    if (options.record) record = Recording::Begin(seed, scene);

    // A designer opens a level alone; only the boot scene goes through the loader.
    if (scene != RunnerOptions::bootScene)
        if (GameVariables* settings = GameVariables::Default()) settings->fromLoader = false;

    auto imgui = std::make_unique<ImGuiSession>(window.window_, window.context_);
    auto overlay = std::make_unique<DevOverlay>();
    auto sceneRenderer = std::make_unique<SceneRenderer>();
    auto uiRenderer = std::make_unique<UiRenderer>(*sceneRenderer);
    InputMapper mapper;

    glm::ivec2 windowSize{width, height};
    glm::ivec2 drawable{width, height};
    auto readSizes = [&] {
        SDL_GetWindowSize(window.window_, &windowSize.x, &windowSize.y);
        SDL_GL_GetDrawableSize(window.window_, &drawable.x, &drawable.y);
        engine::Screen::SetSize(drawable.x, drawable.y);
        mapper.SetSizes(windowSize, drawable);
    };
    readSizes();
    // The game sees the recorded screen; the window's own size is only what is drawn on.
    glm::ivec2 screen = drawable;
    if (replay && !replay->frames.empty()) {
        screen = {replay->frames.front().screenWidth, replay->frames.front().screenHeight};
        engine::Screen::SetSize(screen.x, screen.y);
    }

    engine::World& world = engine::World::Get();
    engine::SceneManager::LoadNow(scene, engine::LoadSceneMode::Single);
    SDL_ShowWindow(window.window_);

    // Draws everything of the current state of the world into the back buffer.
    SaveNotice saveNotice;
    auto drawFrame = [&] {
        sceneRenderer->Draw(drawable);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const float pixelsPerPoint =
            windowSize.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(windowSize.x)
                             : 1.0f;
        // The UI is laid out on the game's screen, which a replay may have recorded at
        // another size than this window's: it is scaled to fill the window's height.
        const float uiScale =
            drawable.y > 0 ? static_cast<float>(screen.y) / static_cast<float>(drawable.y) : 1.0f;
        uiRenderer->Draw(screen, pixelsPerPoint * uiScale);
        overlay->Draw(sceneRenderer->drawCount());
        saveNotice.Draw();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    };

    SDL_DisplayMode mode{};
    const int refresh =
        SDL_GetWindowDisplayMode(window.window_, &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : 60;
    // Vsync does the pacing where it works; where it does not (a virtual display), the loop
    // waits out the rest of each display interval itself.
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(0.985 / refresh));

    FrameProfile logicProfile, drawProfile, frameProfile;
    bool running = true;
    bool screenshotSaved = false;
    bool screenshotFailed = false;
    auto previous = Clock::now();

    // Minimised or hidden, the game is paused as a phone app in the background is: the
    // components hear of it, the sounds hold, and no frame runs (so a recording has none).
    // Back on screen the frame clock starts again, one display interval behind, so the
    // first frame does not take the whole absence as its delta.
    bool minimised = false;
    auto setMinimised = [&](bool now) {
        if (now == minimised) return;
        minimised = now;
        engine::Log::Info("moodgrid: the window is {}; the game {} at frame {}",
                          now ? "minimised" : "back", now ? "pauses" : "resumes",
                          engine::Time::frameCount());
        if (now) mapper.ReleaseAll();
        world.ApplicationPause(now);
        if (mixer) mixer->HoldOutput(now);
        previous = Clock::now() - interval;
    };

    WinCounter wins;
    const int adsBefore = engine::LocalAdService::Get().shownCount();
    // Watching the autoplayer: it plays through the same input path as the mouse.
    std::optional<Autoplayer> autoplayer;
    if (options.autoplay && !replay) autoplayer.emplace(options.levels);

    // A replay ends with its recording, whatever --frames says.
    const bool limited = replay || request.framesGiven;
    const int frameLimit = replay ? static_cast<int>(replay->frames.size()) : options.frames;
    int frame = 0;
    while (running && (!limited || frame < frameLimit)) {
        const auto frameStart = Clock::now();
        const bool panelHasMouse = overlay->visible() && ImGui::GetIO().WantCaptureMouse;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            switch (event.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_KEYDOWN:
                    if (event.key.keysym.sym == SDLK_ESCAPE) running = false;
                    if (event.key.keysym.sym == SDLK_F1 && !event.key.repeat) overlay->Toggle();
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            mapper.ReleaseAll();
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            readSizes();
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            setMinimised(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                        case SDL_WINDOWEVENT_SHOWN:
                            setMinimised(false);
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEMOTION:
                    // Over the developer's panel the mouse is the panel's.
                    if (!panelHasMouse) mapper.Handle(event);
                    break;
                default:
                    mapper.Handle(event);
                    break;
            }
        }
        if (!running) break;
        if (minimised) {
            SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
            continue;
        }

        readSizes();
        float delta = std::clamp(std::chrono::duration<float>(frameStart - previous).count(), 0.0f,
                                 engine::Time::maxDeltaTime);
        previous = frameStart;
        if (replay) {
            const Recording::Frame& recorded = replay->frames[frame];
            mapper.TakeFrame();  // the real mouse and fingers are not played
            screen = {recorded.screenWidth, recorded.screenHeight};
            engine::Screen::SetSize(screen.x, screen.y);
            engine::Input::SetFrame(recorded.input);
            delta = recorded.delta;
        } else if (autoplayer) {
            mapper.TakeFrame();  // the autoplayer has the pointer
            screen = drawable;
            autoplayer->WriteFrame(frame);
            if (autoplayer->Finished()) break;
        } else {
            screen = drawable;
            engine::Input::SetFrame(mapper.TakeFrame());
        }
        if (record) record->AddCurrentFrame(delta);

        const auto logicStart = Clock::now();
        world.Frame(delta);
        wins.Look();
        saveNotice.Look(ImGui::GetTime());
        const auto drawStart = Clock::now();
        drawFrame();
        // Measured runs wait for the GPU, so that the drawing time is the drawing's.
        if (options.profile) glFinish();
        const auto drawEnd = Clock::now();

        const bool last = limited && frame + 1 == frameLimit;
        if (request.screenshot && last) {
            screenshotSaved = true;
            screenshotFailed = !Screenshot::Save(*request.screenshot, drawable);
        }
        SDL_GL_SwapWindow(window.window_);

        logicProfile.Add(Micros(drawStart - logicStart));
        drawProfile.Add(Micros(drawEnd - drawStart));
        overlay->AddFrame(Micros(drawStart - logicStart), Micros(drawEnd - drawStart));
        std::this_thread::sleep_until(frameStart + interval);
        frameProfile.Add(Micros(Clock::now() - frameStart));
        ++frame;
    }

    // Quit before the last frame was reached: the picture is of the world as it was left.
    if (request.screenshot && !screenshotSaved) {
        drawFrame();
        screenshotFailed = !Screenshot::Save(*request.screenshot, drawable);
    }

    summary.Set("levelsWon", wins.levelsWon());
    summary.Set("adsShown", engine::LocalAdService::Get().shownCount() - adsBefore);
    summary.ReadWorld();
    world.UnloadEverything();
    engine::AudioBackend::Use(nullptr);  // the mixer closes before SDL quits
    mixer = nullptr;
    summary.ReadStore();
    engine::Preferences::Close();

    uiRenderer.reset();
    sceneRenderer.reset();
    overlay.reset();
    imgui.reset();

    bool recordFailed = false;
    if (record) {
        const std::string fault = record->Save(*options.record);
        if (!fault.empty()) {
            err << "moodgrid: " << fault << '\n';
            recordFailed = true;
        }
    }

    if (options.summary || options.profile) {
        summary.Set("window", true);
        if (options.profile) {
            summary.Set("logicMicros", StatsJson(logicProfile));
            summary.Set("drawMicros", StatsJson(drawProfile));
            summary.Set("frameMicros", StatsJson(frameProfile));
            summary.Set("peakRssKb", FrameProfile::PeakRssKb());
        }
        out << summary.Json(scene, static_cast<int>(logicProfile.count()), seed, screen.x, screen.y)
                   .dump()
            << '\n'
            << std::flush;
    }
    // Values the run earned that are not on disk: the run failed, whatever else it did.
    if (!summary.saveFault().empty())
        err << "moodgrid: the values were not saved: " << summary.saveFault() << '\n';
    return screenshotFailed || recordFailed || !summary.saveFault().empty() ? 1 : 0;
}
