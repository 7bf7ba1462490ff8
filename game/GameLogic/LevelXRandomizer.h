#pragma once
// Turns the random level scene into a new puzzle at every load. At creation (its type is
// created first in its load, so nothing it switches off ever wakes) it keeps one of its
// layouts, may switch some characters off, creates the movable objects, points the camera
// at the kept layout's first room; then it shows one variant of every decor group, draws a
// need for every remaining character, switches off the objects no character can use, and
// gives every character and object a free point of its list's grid to start on. Every draw
// comes from the engine's random state in that order (the switch-off coins from
// GenerativeClasses::RollDice), so a seeded run sets the same level up every time.
//
// A character or object is expected to hold its CharacterBehaviour (ObjectBehaviour) on a
// child of its root and its GridObject on the root: switching one off switches off the
// parent of its behaviour.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/GameLogic/Level.h"
#include "game/GameLogic/RoomsInfo.h"

class CharacterBehaviour;
class CharacterStatus;
class GameVariables;
class ObjectBehaviour;
class ToggleableGroup;
namespace engine {
class VirtualCamera;
}
namespace com::bramvik::tools::GridSystem {
class GridObject;
class GridPoint;
}  // namespace com::bramvik::tools::GridSystem

class LevelXRandomizer : public engine::Component {
  public:
    using GridObject = com::bramvik::tools::GridSystem::GridObject;
    using GridPoint = com::bramvik::tools::GridSystem::GridPoint;

    GameVariables* gameVariables = nullptr;
    std::vector<Level> levelParents;
    std::vector<CharacterStatus*> statuses;
    std::vector<std::string> moveableObjectTemplates;  // template paths
    int disabledCharactersLimit = 2;
    std::vector<engine::Ref<CharacterBehaviour>> characterBehaviours;
    std::vector<engine::Ref<ObjectBehaviour>> objectBehaviours;
    std::vector<engine::Ref<GridObject>> charactersGridObjects;
    std::vector<engine::Ref<GridObject>> objectGridObjects;
    std::vector<engine::Ref<engine::SceneObject>> characterSceneObjects;
    std::vector<engine::Ref<engine::SceneObject>> objectsSceneObjects;
    std::vector<engine::Ref<GridPoint>> availableObjectPoints;
    std::vector<engine::Ref<GridPoint>> availableCharacterPoints;
    std::vector<engine::Ref<ToggleableGroup>> toggleableGroups;

    // The draws of the variants, the needs and the places; runs once, right after GetAll.
    void Randomize();
    // Whether some surviving character's drawn need is met by the object's status.
    bool DoWeNeedThisObject(const engine::SceneObject& sceneObject) const;
    void SetCamera(const Level& level);
    void SetCameraZoom(const RoomsInfo::Room& room, engine::VirtualCamera& virtualCamera);
    static float CalculateZoomSize(float zoomTarget, float newAspect, float aspectReference);

    void Awake() override;

  private:
    void GetAll();
    void DrawPoints(const std::vector<engine::Ref<GridObject>>& gridObjects,
                    std::vector<engine::Ref<GridPoint>>& available);
};
