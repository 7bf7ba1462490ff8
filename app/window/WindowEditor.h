#pragma once
// What the window runs in place of the game when a scene is opened for editing
// (`moodgrid --edit SCENE`): it hears the window's events and runs and draws each frame
// itself. The editor's panels live in a library above this one; the binary that links them
// hands the window a maker (Window::UseEditor), so a build without the editor (the
// browser's) says so instead.
#include <SDL_events.h>
#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
class SceneRenderer;
class UiRenderer;

class WindowEditor {
  public:
    // What the editor draws with, for as long as it lives.
    struct Tools {
        SDL_Window* window = nullptr;
        SceneRenderer* sceneRenderer = nullptr;
        UiRenderer* uiRenderer = nullptr;
    };
    // Opens the scene; none (its error on the log) when it cannot be opened.
    using Maker = std::function<std::unique_ptr<WindowEditor>(const std::string& scene, Tools)>;

    virtual ~WindowEditor() = default;
    // Every event of the window, after ImGui has seen it.
    virtual void Handle(const SDL_Event& event) = 0;
    // One frame of `delta` seconds: an editor update or a frame of play, drawn into the back
    // buffer. False once the person has quit (asked first about unsaved edits).
    virtual bool Frame(float delta, glm::ivec2 windowSize, glm::ivec2 drawable) = 0;
    // Draws the last frame's state again (a picture at the end of the run).
    virtual void Draw() = 0;
};
