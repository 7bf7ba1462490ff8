#include "game/DesignBuild/DesignBuildManager.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include <fmt/format.h>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace {

constexpr const char* kDesignCameraTag = "Design_Camera";

}  // namespace

float DesignBuildManager::ParseNumber(const std::string& text) {
    // Spaces around the number are allowed, as a typed "  2.5 " means 2.5; a leading plus too.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    if (begin < end && text[begin] == '+') ++begin;
    // Plain decimal only: strtof (the browser's C++ library has no float from_chars) would
    // also take a second sign and hex.
    const std::string number = text.substr(begin, end - begin);
    if (number.empty() || number.front() == '+' || number.find_first_of("xX") != std::string::npos)
        return 0;
    errno = 0;
    char* stop = nullptr;
    const float value = std::strtof(number.c_str(), &stop);
    if (errno == ERANGE || stop != number.c_str() + number.size()) return 0;
    return value;
}

std::string DesignBuildManager::FormatNumber(float value) {
    // Seven significant digits, as a float is usually shown: the 45.000004 that a turn of 45
    // degrees reads back as shows as 45.
    return fmt::format("{:.7g}", value);
}

void DesignBuildManager::Awake() {
    openButton.Require().onClick.AddListener(
        [this] {
            ChangeMenuStatus(true);
            // Saved before the pause: a game running at 1 stores 1 here and gets 1 back on
            // closing.
            oldTimeScale = engine::Time::timeScale();
            engine::Time::SetTimeScale(0);
        },
        this);
    closeButton.Require().onClick.AddListener(
        [this] {
            ChangeMenuStatus(false);
            engine::Time::SetTimeScale(oldTimeScale);
        },
        this);
    previewButton.Require().onClick.AddListener(
        [this] {
            menu.Require().SetActive(false);
            previewMenu.Require().SetActive(true);
        },
        this);
    previewCloseButton.Require().onClick.AddListener(
        [this] {
            menu.Require().SetActive(true);
            previewMenu.Require().SetActive(false);
        },
        this);
    const engine::Ref<engine::InputField>* positions[] = {&pos_x, &pos_y, &pos_z};
    const engine::Ref<engine::InputField>* rotations[] = {&rot_x, &rot_y, &rot_z};
    // Axis 0, 1 and 2 mean x, y and z both in these arrays and in the glm vectors. The lambdas
    // copy the axis, since the loop variable is gone when an edit arrives.
    for (int axis = 0; axis < 3; ++axis) {
        positions[axis]->Require().AddEndEditListener(
            [this, axis](const std::string& text) { SetPosition(axis, text); }, this);
        rotations[axis]->Require().AddEndEditListener(
            [this, axis](const std::string& text) { SetRotation(axis, text); }, this);
    }
    fov.Require().AddEndEditListener([this](const std::string& text) { SetFieldOfView(text); },
                                     this);
}

void DesignBuildManager::Start() {
    InitializeCameraData();
}

void DesignBuildManager::OnDestroy() {
    if (openButton) openButton->onClick.RemoveAllListeners();
}

void DesignBuildManager::ChangeMenuStatus(bool _openMenu) {
    home.Require().SetActive(!_openMenu);
    menu.Require().SetActive(_openMenu);
}

void DesignBuildManager::InitializeCameraData() {
    engine::SceneObject* rig = engine::World::Get().FindWithTag(kDesignCameraTag);
    if (!rig) {
        engine::Log::Error("DesignBuildManager: no scene object is tagged \"{}\"",
                           kDesignCameraTag);
        return;
    }
    designCamera = &rig->transform();
    designCamPos = designCamera->position();
    designCamRot = designCamera->eulerAngles();
    pos_x.Require().SetText(FormatNumber(designCamPos.x));
    pos_y.Require().SetText(FormatNumber(designCamPos.y));
    pos_z.Require().SetText(FormatNumber(designCamPos.z));
    rot_x.Require().SetText(FormatNumber(designCamRot.x));
    rot_y.Require().SetText(FormatNumber(designCamRot.y));
    rot_z.Require().SetText(FormatNumber(designCamRot.z));
    // Looked up after the six fields are filled, so a rig without a camera still shows its
    // position and rotation.
    engine::Camera* camera = rig->GetComponentInChildren<engine::Camera>();
    if (!camera) {
        engine::Log::Error("DesignBuildManager: the \"{}\" rig '{}' holds no camera",
                           kDesignCameraTag, rig->name);
        return;
    }
    camFOV = camera->fieldOfView;
    fov.Require().SetText(FormatNumber(camFOV));
}

void DesignBuildManager::SetPosition(int axis, const std::string& text) {
    // With (1, 2, 3) stored, "5" typed for axis 1 puts the rig at (1, 5, 3).
    designCamPos[axis] = ParseNumber(text);
    designCamera.Require().SetPosition(designCamPos);
}

void DesignBuildManager::SetRotation(int axis, const std::string& text) {
    // The other two angles come from the stored values, not from the rig, where a turn of 45 can
    // read back as 45.000004.
    designCamRot[axis] = ParseNumber(text);
    designCamera.Require().SetEulerAngles(designCamRot);
}

void DesignBuildManager::SetFieldOfView(const std::string& text) {
    camFOV = ParseNumber(text);
    engine::Camera* camera = designCamera.Require().GetComponentInChildren<engine::Camera>();
    if (!camera) {
        engine::Log::Error("DesignBuildManager: the design camera rig holds no camera");
        return;
    }
    camera->fieldOfView = camFOV;
}
