#include "app/editor/ui/EditorWindow.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/editor/ui/DebugDrawing.h"
#include "app/window/GlApi.h"
#include "app/window/OverlayLines.h"
#include "app/window/SceneRenderer.h"
#include "app/window/UiRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneSaver.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {

constexpr ImGuiWindowFlags kPanel = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
constexpr glm::vec4 kEditBackground{0.62f, 0.66f, 0.68f, 1.0f};

void Place(const EditorLayout::Box& box) {
    ImGui::SetNextWindowPos(ImVec2(box.min.x, box.min.y));
    ImGui::SetNextWindowSize(ImVec2(box.size.x, box.size.y));
}

void Report(const std::string& fault) {
    if (!fault.empty()) engine::Log::Error("Editor: {}", fault);
}

}  // namespace

std::unique_ptr<WindowEditor> EditorWindow::Make(const std::string& scene, Tools tools) {
    auto window = std::make_unique<EditorWindow>(tools);
    if (!window->editor_.Open(scene)) return nullptr;
    return window;
}

EditorWindow::EditorWindow(Tools tools)
    : tools_(tools), overlay_(std::make_unique<OverlayLines>()) {}

EditorWindow::~EditorWindow() {
    editor_.Close();
}

void EditorWindow::ReadSizes(glm::ivec2 windowSize, glm::ivec2 drawable) {
    windowSize_ = glm::max(windowSize, glm::ivec2(1));
    drawable_ = glm::max(drawable, glm::ivec2(1));
    pixelsPerPoint_ = static_cast<float>(drawable_.x) / static_cast<float>(windowSize_.x);
    layout_ = EditorLayout::For(glm::vec2(windowSize_));
    playInput_.SetSizes(windowSize_, drawable_);
    playInput_.SetFrameOffset(PlayFrame().offset);
    camera_.SetSize(ViewPixels());
}

glm::ivec2 EditorWindow::ViewPixels() const {
    return glm::max(glm::ivec2(layout_.sceneView.size * pixelsPerPoint_), glm::ivec2(1));
}

GameFrame EditorWindow::PlayFrame() const {
    GameFrame frame = GameFrame::In(ViewPixels());
    frame.offset += ViewOffset();
    return frame;
}

glm::ivec2 EditorWindow::ViewOffset() const {
    const EditorLayout::Box& view = layout_.sceneView;
    return glm::ivec2(
        glm::vec2(view.min.x, static_cast<float>(windowSize_.y) - view.min.y - view.size.y) *
        pixelsPerPoint_);
}

glm::vec2 EditorWindow::ViewPoint(glm::vec2 window) const {
    const EditorLayout::Box& view = layout_.sceneView;
    return glm::vec2(window.x - view.min.x, view.min.y + view.size.y - window.y) * pixelsPerPoint_;
}

void EditorWindow::FrameCamera() {
    if (engine::Scene* scene = editor_.scene()) camera_ = EditorCamera::For(*scene, ViewPixels());
    framed_ = true;
}

void EditorWindow::Handle(const SDL_Event& event) {
    const bool playing = editor_.playing();
    switch (event.type) {
        case SDL_QUIT:
            RequestQuit();
            return;
        case SDL_KEYDOWN:
            if (event.key.repeat) return;
            // Enter takes a question's first answer (save and quit, reload, save).
            if (question_ != Question::None &&
                (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
                confirmed_ = true;
                return;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                // In a text box Escape only leaves the box (ImGui's own).
                if (ImGui::GetIO().WantTextInput && question_ == Question::None) return;
                if (question_ != Question::None)
                    question_ = Question::None;
                else if (playing)
                    TogglePlay();
                else
                    RequestQuit();
                return;
            }
            Shortcut(event.key);
            return;
        default:
            break;
    }
    if (playing) {
        // The game has the pointer over its view.
        playInput_.Handle(event);
        return;
    }
    if (question_ != Question::None) return;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Not under a panel's open list or menu, which takes the click itself.
            if (!layout_.sceneView.Contains({event.button.x, event.button.y}) ||
                ImGui::GetIO().WantCaptureMouse)
                break;
            if (event.button.button == SDL_BUTTON_LEFT)
                sceneTool_.Press(ViewPoint({event.button.x, event.button.y}), camera_);
            else
                panning_ = true;  // the right or middle button slides the view
            break;
        case SDL_MOUSEMOTION:
            if (panning_)
                camera_.Pan(glm::vec2(event.motion.xrel, -event.motion.yrel) * pixelsPerPoint_);
            sceneTool_.Move(ViewPoint({event.motion.x, event.motion.y}), camera_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                sceneTool_.Release(ViewPoint({event.button.x, event.button.y}), camera_);
            else
                panning_ = false;
            break;
        case SDL_MOUSEWHEEL:
            if (int x = 0, y = 0;
                SDL_GetMouseState(&x, &y), layout_.sceneView.Contains({x, y}) && event.wheel.y != 0)
                camera_.Zoom(event.wheel.y > 0 ? 1.1f : 1 / 1.1f);
            break;
        default:
            break;
    }
}

void EditorWindow::Shortcut(const SDL_KeyboardEvent& key) {
    // Delete takes the selected object away, unless a text box has the key.
    if (key.keysym.sym == SDLK_DELETE && !ImGui::GetIO().WantTextInput && !editor_.playing()) {
        if (engine::SceneObject* selected = editor_.selected()) Report(editor_.Delete(*selected));
        return;
    }
    if (!(key.keysym.mod & KMOD_CTRL)) return;
    // A text box being typed in keeps its own undo.
    if (ImGui::GetIO().WantTextInput && key.keysym.sym != SDLK_s && key.keysym.sym != SDLK_p)
        return;
    switch (key.keysym.sym) {
        case SDLK_z:
            Undo();
            break;
        case SDLK_y:
            Redo();
            break;
        case SDLK_s:
            Save();
            break;
        case SDLK_p:
            TogglePlay();
            break;
        case SDLK_d:
            if (engine::SceneObject* selected = editor_.selected(); selected && !editor_.playing())
                Report(editor_.Duplicate(*selected));
            break;
        default:
            break;
    }
}

void EditorWindow::TogglePlay() {
    if (editor_.playing()) {
        editor_.Stop();
        engine::Log::Info("Editor: stopped; the scene is as it was edited");
    } else {
        editor_.Play();
        playInput_.ReleaseAll();
        engine::Log::Info("Editor: playing {}", editor_.sceneName());
    }
}

void EditorWindow::Undo() {
    if (!editor_.playing()) editor_.Undo();
}

void EditorWindow::Redo() {
    if (!editor_.playing()) editor_.Redo();
}

void EditorWindow::Save() {
    const std::string fault = editor_.Save();
    if (fault.empty())
        engine::Log::Info("Editor: saved {}", editor_.SceneFile().string());
    else
        Report("not saved: " + fault);
}

void EditorWindow::SaveAs(const std::string& file) {
    const std::string fault = editor_.Save(file);
    if (fault.empty())
        engine::Log::Info("Editor: saved {} as {}", editor_.sceneName(), file);
    else
        Report("not saved: " + fault);
}

void EditorWindow::RequestQuit() {
    if (editor_.unsaved()) {
        if (question_ != Question::Quit) {
            question_ = Question::Quit;
            questionOpened_ = false;
            engine::Log::Info("Editor: {} has unsaved edits; quit asks first", editor_.sceneName());
        }
        return;
    }
    if (editor_.playing()) editor_.Stop();
    quit_ = true;
}

void EditorWindow::LookAtDisk(float delta) {
    if (!editor_.FileChangedOnDisk(delta)) return;
    // A file that no longer loads changes nothing: no question, only what is wrong with it.
    const std::string fault = engine::SceneSaver::CheckLoads(
        editor_.SceneFile(), "Scenes/" + editor_.sceneName() + ".json");
    if (!fault.empty()) {
        Report(fault + "; the scene stays as it is edited");
        return;
    }
    if (editor_.unsaved()) {
        question_ = Question::Reload;
        questionOpened_ = false;
        engine::Log::Info(
            "Editor: {} changed on disk; the editor asks before it reloads over "
            "unsaved edits",
            editor_.SceneFile().string());
        return;
    }
    Reload();
}

void EditorWindow::Reload() {
    const std::string refused = editor_.ReloadFromDisk();
    if (refused.empty())
        engine::Log::Info("Editor: {} changed on disk and was reloaded",
                          editor_.SceneFile().string());
    else
        Report(refused);
}

bool EditorWindow::Frame(float delta, glm::ivec2 windowSize, glm::ivec2 drawable) {
    ReadSizes(windowSize, drawable);
    if (editor_.playing()) {
        // The game plays in a phone's frame in the scene view, with the pointer there.
        const glm::ivec2 screen = PlayFrame().size;
        engine::Screen::SetSize(screen.x, screen.y);
        engine::Input::SetFrame(playInput_.TakeFrame());
        engine::World::Get().Frame(delta);
    } else {
        playInput_.TakeFrame();
        editor_.Update();
        LookAtDisk(delta);
        if (!framed_) FrameCamera();
    }
    Draw();
    return !quit_;
}

void EditorWindow::Draw() {
    const bool playing = editor_.playing();
    glViewport(0, 0, drawable_.x, drawable_.y);
    glClearColor(0.1f, 0.1f, 0.11f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const glm::ivec2 size = ViewPixels(), offset = ViewOffset();
    const GameFrame frame = PlayFrame();
    if (playing) {
        tools_.sceneRenderer->Draw(frame.size, frame.offset);
    } else {
        SceneRenderer::Eye eye{camera_.ViewMatrix(), camera_.ProjectionMatrix(), kEditBackground};
        tools_.sceneRenderer->Draw(size, offset, &eye);
        if (engine::Scene* scene = editor_.scene()) {
            DebugDrawing::Fill(*overlay_, *scene, editor_.selected());
            overlay_->Draw(eye.projection * eye.view, size, offset);
        }
    }
    glViewport(0, 0, drawable_.x, drawable_.y);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (playing)
        tools_.uiRenderer->Draw(
            frame.size, pixelsPerPoint_,
            glm::vec2(frame.offset.x, drawable_.y - frame.offset.y - frame.size.y) /
                pixelsPerPoint_);
    DrawToolbar();
    DrawPanels();
    DrawQuestion();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void EditorWindow::DrawToolbar() {
    Place(layout_.toolbar);
    ImGui::Begin("Tool bar", nullptr, kPanel | ImGuiWindowFlags_NoTitleBar);
    const bool playing = editor_.playing();
    if (ImGui::Button(playing ? "Stop" : "Play")) TogglePlay();
    ImGui::SameLine();
    ImGui::BeginDisabled(playing);
    ImGui::BeginDisabled(!editor_.history().canUndo());
    if (ImGui::Button("Undo")) Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!editor_.history().canRedo());
    if (ImGui::Button("Redo")) Redo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Save")) Save();
    ImGui::SameLine();
    if (ImGui::Button("Save As")) {
        question_ = Question::SaveAs;
        questionOpened_ = false;
        saveAsPath_ = editor_.SceneFile().string();
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextDisabled("%s%s  |  %s", editor_.sceneName().c_str(), editor_.unsaved() ? " *" : "",
                        playing ? "playing (Ctrl+P or Escape stops)"
                                : "Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save, Ctrl+P play");
    ImGui::End();
}

void EditorWindow::DrawPanels() {
    const bool playing = editor_.playing();
    Place(layout_.hierarchy);
    ImGui::Begin("Hierarchy", nullptr, kPanel);
    if (playing)
        ImGui::TextDisabled("Playing: stop to edit.");
    else
        hierarchy_.Draw(editor_);
    ImGui::End();

    Place(layout_.inspector);
    ImGui::Begin("Inspector", nullptr, kPanel);
    if (playing)
        ImGui::TextDisabled("Playing: stop to edit.");
    else
        inspector_.Draw(editor_);
    ImGui::End();

    Place(layout_.log);
    ImGui::Begin("Log", nullptr, kPanel);
    log_.Draw();
    ImGui::End();
}

void EditorWindow::DrawQuestion() {
    if (question_ == Question::None) {
        confirmed_ = false;
        return;
    }
    const char* title = question_ == Question::Quit     ? "Unsaved edits"
                        : question_ == Question::Reload ? "Changed on disk"
                                                        : "Save As";
    if (!questionOpened_) {
        ImGui::OpenPopup(title);
        questionOpened_ = true;
    }
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        question_ = Question::None;
        return;
    }
    Question answered = question_;
    const bool confirmed = confirmed_;
    confirmed_ = false;
    switch (question_) {
        case Question::Quit:
            ImGui::Text("%s has edits that are not saved.", editor_.sceneName().c_str());
            if (ImGui::Button("Save and quit") || confirmed) {
                answered = Question::None;
                Save();
                if (!editor_.unsaved()) quit_ = true;
            }
            ImGui::SameLine();
            if (ImGui::Button("Quit without saving")) {
                if (editor_.playing()) editor_.Stop();
                quit_ = true;
                answered = Question::None;
            }
            break;
        case Question::Reload:
            ImGui::Text("%s changed on disk. Reload it and lose the edits not saved here?",
                        editor_.SceneFile().filename().string().c_str());
            if (ImGui::Button("Reload") || confirmed) {
                Reload();
                answered = Question::None;
            }
            ImGui::SameLine();
            if (ImGui::Button("Keep my edits")) answered = Question::None;
            break;
        case Question::SaveAs:
            ImGui::SetNextItemWidth(520);
            ImGui::InputText("File", &saveAsPath_);
            if (ImGui::Button("Save") || confirmed) {
                SaveAs(saveAsPath_);
                answered = Question::None;
            }
            ImGui::SameLine();
            break;
        case Question::None:
            break;
    }
    if (answered != Question::None) {
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) answered = Question::None;
    }
    if (answered == Question::None) {
        question_ = Question::None;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}
