#pragma once
// Aims the level's virtual camera at the scene's rooms. When the level scene arrives (added
// by the scene loader, or opened on its own) the handler loads the RoomsInfo asset named
// after it, activates its first room and from then on, every frame, points the camera at
// the room: the stare target moves to the room's camera point, the virtual camera follows
// it from the room's offset, and the lens zoom follows the room's zoom corrected for the
// screen's aspect ratio. The random level scene "Level_X" is set up by the level randomizer
// and is left alone here.
#include "engine/core/Component.h"
#include "game/GameLogic/RoomsInfo.h"

class GameVariables;
namespace engine {
class FollowBody;
class Scene;
class VirtualCamera;
enum class LoadSceneMode;
}  // namespace engine

class RoomsHandler : public engine::Component {
  public:
    engine::Ref<engine::VirtualCamera> vCam;
    // The point the camera follows; when not authored, the object tagged "CST".
    engine::Ref<engine::Transform> cameraStareTarget;

    RoomsHandler();

    // The rooms asset of the current level scene, or none.
    RoomsInfo* currentSceneRoom() const { return currentSceneRoom_; }
    // The room being shown, or none.
    const RoomsInfo::Room* currentActiveRoom() const { return currentActiveRoom_; }
    // While true the camera is pointed at the room every frame.
    bool active() const { return active_; }

    // Switches the per-frame camera refresh on or off.
    void SetActive(bool value) { active_ = value; }
    // Points the camera at the active room.
    void RefreshCamera();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void DummyPath(engine::Scene& scene, engine::LoadSceneMode mode);
    void LinkFirstRoom(const std::string& sceneName);
    RoomsInfo* GetThisRoomInfo(const std::string& sceneName);
    void SetCameraZoom();
    static float CalculateZoomSize(float zoomTarget, float newAspect, float aspectReference);

    GameVariables* gameVariables = nullptr;
    RoomsInfo* currentSceneRoom_ = nullptr;
    const RoomsInfo::Room* currentActiveRoom_ = nullptr;
    engine::Ref<engine::FollowBody> cvComp;
    bool active_ = false;
    bool listening_ = false;
};
