#pragma once
// The camera tuning menu of design builds. Opening it pauses the game (time scale 0) and
// shows the menu panel, whose input fields set the world position and Euler angles of the
// rig tagged "Design_Camera" and the field of view of the first camera on it, at once;
// the preview button hides the menu to look at the view, and closing gives the game back
// the time scale saved when the menu opened. A second open without a close saves 0, so
// the close after it leaves the game paused. Text that is not a number stores 0.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Button;
class InputField;
class SceneObject;
class Transform;
}  // namespace engine

class DesignBuildManager : public engine::Component {
  public:
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> previewButton;
    engine::Ref<engine::Button> previewCloseButton;
    engine::Ref<engine::SceneObject> home;         // shown while the menu is closed
    engine::Ref<engine::SceneObject> menu;         // the panel with the input fields
    engine::Ref<engine::SceneObject> previewMenu;  // shown while previewing
    engine::Ref<engine::InputField> pos_x;
    engine::Ref<engine::InputField> pos_y;
    engine::Ref<engine::InputField> pos_z;
    engine::Ref<engine::InputField> rot_x;
    engine::Ref<engine::InputField> rot_y;
    engine::Ref<engine::InputField> rot_z;
    engine::Ref<engine::InputField> fov;

    // Run-time state: the rig, and its values as last read or typed.
    engine::Ref<engine::Transform> designCamera;
    glm::vec3 designCamPos{0.0f};
    glm::vec3 designCamRot{0.0f};
    float camFOV = 0;
    float oldTimeScale = 1;

    // Reads a typed number; anything that is not one reads as 0.
    static float ParseNumber(const std::string& text);
    // A float as the fields show it: in seven significant digits.
    static std::string FormatNumber(float value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ChangeMenuStatus(bool _openMenu);
    void InitializeCameraData();
    // Stores the typed coordinate and puts the rig there (all three from the stored values).
    void SetPosition(int axis, const std::string& text);
    void SetRotation(int axis, const std::string& text);
    void SetFieldOfView(const std::string& text);
};
