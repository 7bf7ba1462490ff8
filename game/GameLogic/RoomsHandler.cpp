/*
 * Finds the room data for a level scene and applies its first room to the virtual camera. Awake
 * either subscribes to scene loads or links the active scene at once; both paths end in
 * LinkFirstRoom, which sets the active flag. Update runs RefreshCamera only while that flag is
 * set, so a scene without usable room data leaves the camera untouched.
 */
#include "game/GameLogic/RoomsHandler.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/vcam/FollowBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameLogic/GameVariables.h"

namespace {
constexpr const char* kRandomLevelScene = "Level_X";
constexpr const char* kStareTargetTag = "CST";
}  // namespace

RoomsHandler::RoomsHandler() {
    cvComp.SetFieldName("cvComp");
}

void RoomsHandler::Awake() {
    gameVariables = GameVariables::Default();
    // Checked before the first read below; the later zoom calculation relies on this pointer too.
    if (!gameVariables) engine::ThrowMissingReference("gameVariables", typeid(GameVariables));
    if (gameVariables->fromLoader) {
        // The scene loader adds the level scene to the game scene: wait for it.
        engine::SceneManager::sceneLoaded.Subscribe(*this, &RoomsHandler::DummyPath);
        // Remembered so that OnDestroy removes the subscription only if it was made.
        listening_ = true;
        return;
    }
    // The level scene was opened on its own.
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    LinkFirstRoom(scene ? scene->name() : std::string());
}

void RoomsHandler::OnDestroy() {
    if (listening_) engine::SceneManager::sceneLoaded.Unsubscribe(*this, &RoomsHandler::DummyPath);
    listening_ = false;
}

void RoomsHandler::Update() {
    if (active_) RefreshCamera();
}

void RoomsHandler::DummyPath(engine::Scene& scene, engine::LoadSceneMode mode) {
    // Other load modes and the random level return early and leave the current room as it was.
    if (mode != engine::LoadSceneMode::Additive || scene.name() == kRandomLevelScene) return;
    engine::Log::Info("Attempting to get scene's room info...");
    LinkFirstRoom(scene.name());
}

RoomsInfo* RoomsHandler::GetThisRoomInfo(const std::string& sceneName) {
    engine::Asset* asset = engine::Resources::Load(sceneName);
    engine::Log::Info("Scene that we tried to load rooms info for was {}", sceneName);
    // The cast gives null both for a missing asset and for one of another type, so one check
    // covers both.
    auto* info = dynamic_cast<RoomsInfo*>(asset);
    if (!info) engine::Log::Error("Can't find room info matching this scene!");
    return info;
}

void RoomsHandler::LinkFirstRoom(const std::string& sceneName) {
    currentSceneRoom_ = GetThisRoomInfo(sceneName);
    if (!currentSceneRoom_) {
        active_ = false;
        return;
    }
    engine::Log::Info("Rooms Info asset was found successfully!");
    // Points into the asset's own vector, so the room list must not be resized while the room is
    // in use.
    currentActiveRoom_ = currentSceneRoom_->GetFirstRoom();
    if (currentActiveRoom_) {
        engine::Log::Info("Activated room with the id: {}", currentActiveRoom_->roomId);
        active_ = true;
    } else {
        engine::Log::Error("No rooms were found in the room asset for this scene!");
        active_ = false;
    }
}

void RoomsHandler::RefreshCamera() {
    if (!currentSceneRoom_ || !currentActiveRoom_) {
        engine::Log::Error("No rooms were found in the room asset for this scene!");
        return;
    }
    if (!cameraStareTarget) {
        // The object found is kept in the field, so the search by tag is not repeated while the
        // reference holds.
        if (engine::SceneObject* tagged = engine::World::Get().FindWithTag(kStareTargetTag))
            cameraStareTarget = &tagged->transform();
    }
    if (!cameraStareTarget) {
        engine::Log::Error("Can't find stare target!");
        return;
    }
    vCam->Follow = cameraStareTarget;
    SetCameraZoom();
    // The position is local, so a parent of the target shifts or scales the point.
    cameraStareTarget->SetLocalPosition(currentActiveRoom_->roomCameraPoint);
    // The body is fetched on first use and then reused on later frames.
    if (!cvComp) cvComp = vCam->GetBody();
    cvComp->followOffset = currentActiveRoom_->cameraOffset;
}

void RoomsHandler::SetCameraZoom() {
    // Both sides are cast because integer division would turn 1080 / 1920 into 0.
    const float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    const float size = CalculateZoomSize(currentActiveRoom_->roomZoom, aspect,
                                         gameVariables->aspectRatioReference);
    // The cap applies after the aspect correction: a size of 10 with a maximum of 9 gives 9.
    vCam->lens.orthographicSize = std::min(size, gameVariables->maximumZoom);
}

// Keeps the visible width constant across screens. With a zoom of 8, a reference of 0.5625 and a
// screen aspect of 0.45, the result is 0.5625 / 0.45 * 8 = 10, so a narrower screen gets a larger
// size.
float RoomsHandler::CalculateZoomSize(float zoomTarget, float newAspect, float aspectReference) {
    return aspectReference / newAspect * zoomTarget;
}
