#pragma once
// The level editor in the window (`moodgrid --edit SCENE`): the tool bar (Play or Stop,
// Undo, Redo, Save, Save As), the hierarchy, the inspector, the scene view and the log,
// laid out by EditorLayout, over the editor core (LevelEditor) that makes every change.
//
// The wheel zooms the scene view, the right or middle button drags it about.
// Keys: Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save, Ctrl+P play or stop, Ctrl+D duplicates and
// Delete deletes the selected object, Escape stops a play,
// else quits. Quitting with unsaved edits asks first (Enter saves and quits, Escape goes
// back to editing); so does a change of the scene's file
// on disk, which otherwise reloads it at once. The keys and the scene view read the window's
// own events, so they work whether or not ImGui has the keyboard.
//
// While editing, the scene view looks through an EditorCamera and shows the editor's own
// drawing (DebugDrawing); in play, the game's camera, its canvases and its input in the
// game's portrait frame, and none of the editor's drawing.
#include <SDL_events.h>
#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/editor/LevelEditor.h"
#include "app/editor/ui/EditorCamera.h"
#include "app/editor/ui/EditorLayout.h"
#include "app/editor/ui/HierarchyPanel.h"
#include "app/editor/ui/InspectorPanel.h"
#include "app/editor/ui/LogPanel.h"
#include "app/editor/ui/SceneViewTool.h"
#include "app/window/GameFrame.h"
#include "app/window/InputMapper.h"
#include "app/window/WindowEditor.h"

class OverlayLines;

class EditorWindow : public WindowEditor {
  public:
    // The maker Window::UseEditor takes.
    static std::unique_ptr<WindowEditor> Make(const std::string& scene, Tools tools);

    explicit EditorWindow(Tools tools);
    ~EditorWindow() override;

    void Handle(const SDL_Event& event) override;
    bool Frame(float delta, glm::ivec2 windowSize, glm::ivec2 drawable) override;
    void Draw() override;

    // What the tool bar's buttons and the keys do.
    void TogglePlay();
    void Undo();
    void Redo();
    void Save();
    void SaveAs(const std::string& file);
    // Quits, or asks first when there are unsaved edits.
    void RequestQuit();

    LevelEditor& editor() { return editor_; }
    const EditorLayout& layout() const { return layout_; }
    const EditorCamera& camera() const { return camera_; }

  private:
    enum class Question { None, Quit, Reload, SaveAs };

    // The layout and the sizes the scene view draws and plays at.
    void ReadSizes(glm::ivec2 windowSize, glm::ivec2 drawable);
    glm::vec2 ViewPoint(glm::vec2 window) const;  // window point to scene view pixels
    glm::ivec2 ViewPixels() const;
    glm::ivec2 ViewOffset() const;
    // Where play is shown: the game's portrait frame in the middle of the scene view.
    GameFrame PlayFrame() const;
    void FrameCamera();  // the camera's first look at the scene
    void Shortcut(const SDL_KeyboardEvent& key);
    void LookAtDisk(float delta);
    void Reload();  // the scene anew from its file on disk

    void DrawToolbar();
    void DrawPanels();
    void DrawQuestion();

    Tools tools_;
    LevelEditor editor_;
    EditorCamera camera_;
    bool framed_ = false;
    bool panning_ = false;  // the right or middle button held down in the scene view
    SceneViewTool sceneTool_{editor_};
    HierarchyPanel hierarchy_;
    InspectorPanel inspector_;
    LogPanel log_;
    std::unique_ptr<OverlayLines> overlay_;
    InputMapper playInput_;
    EditorLayout layout_;
    glm::ivec2 windowSize_{1};
    glm::ivec2 drawable_{1};
    float pixelsPerPoint_ = 1;
    Question question_ = Question::None;
    bool questionOpened_ = false;
    bool confirmed_ = false;  // Enter: the question's first answer
    std::string saveAsPath_;
    bool quit_ = false;
};
