/*
 * Sets up a random puzzle in two passes that share the member lists. GetAll picks a layout, thins
 * out the characters, creates the movable objects and collects what it finds; Randomize then reads
 * those lists to draw needs, drop unneeded objects and hand out start points. The order matters:
 * needs must be drawn before objects are judged by them. Draws come from one random sequence, so
 * adding, removing or moving one changes the later results for the same seed.
 */
#include "game/GameLogic/LevelXRandomizer.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Screen.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelGenerativeTools/GenerativeClasses.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "game/GameLogic/ToggleableGroup.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

using com::bramvik::tools::GridSystem::Grid;

namespace {

constexpr const char* kStareTargetTag = "CST";

// The object a character or object is switched off by: the parent of its behaviour (its
// root, as the randomizer expects them built), or the behaviour's own object at a root.
engine::SceneObject& HolderOf(const engine::Component& behaviour) {
    engine::Transform* parent = behaviour.transform().parent();
    return parent ? parent->gameObject() : behaviour.gameObject();
}

}  // namespace

// The settings are checked before GetAll because SetCameraZoom, which it reaches through
// SetCamera, reads them without a test of its own.
void LevelXRandomizer::Awake() {
    gameVariables = GameVariables::Default();
    if (!gameVariables) engine::ThrowMissingReference("gameVariables", typeid(GameVariables));
    GetAll();
    Randomize();
}

void LevelXRandomizer::GetAll() {
    // The layout is chosen before the searches below, so that they see the scene with that choice
    // made.
    ToggleableGroup::ToggleOneRandom(Level::GetSceneObjectsInLevels(levelParents));

    characterSceneObjects.clear();
    charactersGridObjects.clear();
    for (CharacterBehaviour* character : FindObjectsOfType<CharacterBehaviour>()) {
        engine::SceneObject& holder = HolderOf(*character);
        characterSceneObjects.emplace_back(&holder);
        if (auto* gridObject = holder.GetComponentInChildren<GridObject>(true))
            charactersGridObjects.emplace_back(gridObject);
    }
    // With replacement: a later draw may switch a character on again.
    for (int i = 0; i < disabledCharactersLimit; ++i) {
        // With an empty list the index is not below the size, so the round does nothing. The loop
        // count limits the coin tosses, not the exact number switched off: with a limit of 2,
        // none, one or two characters may end up off.
        const int at = engine::Random::Range(0, static_cast<int>(characterSceneObjects.size()));
        if (at < static_cast<int>(characterSceneObjects.size()) && characterSceneObjects[at])
            characterSceneObjects[at]->SetActive(GenerativeClasses::RollDice());
    }
    // Searched again after the coins, so that needs are drawn from the scene as the tosses left
    // it.
    characterBehaviours.clear();
    for (CharacterBehaviour* character : FindObjectsOfType<CharacterBehaviour>())
        characterBehaviours.emplace_back(character);

    // The copies belong to the level's own scene, so that they go when it is unloaded.
    for (const std::string& path : moveableObjectTemplates)
        engine::Instantiate(path, nullptr, &gameObject().scene());

    // These lists are filled after the templates are instantiated, so that the search can take in
    // the new copies.
    objectBehaviours.clear();
    objectsSceneObjects.clear();
    objectGridObjects.clear();
    for (ObjectBehaviour* object : FindObjectsOfType<ObjectBehaviour>()) {
        objectBehaviours.emplace_back(object);
        engine::SceneObject& holder = HolderOf(*object);
        objectsSceneObjects.emplace_back(&holder);
        if (auto* gridObject = holder.GetComponentInChildren<GridObject>(true))
            objectGridObjects.emplace_back(gridObject);
    }

    toggleableGroups.clear();
    for (ToggleableGroup* group : FindObjectsOfType<ToggleableGroup>())
        toggleableGroups.emplace_back(group);

    // The loop has no break, so if several layouts are active the last one in levelParents sets
    // the camera.
    const Level* active = nullptr;
    for (const Level& level : levelParents)
        if (level.levelParent && level.levelParent->activeSelf()) active = &level;
    if (active) SetCamera(*active);
}

void LevelXRandomizer::Randomize() {
    for (const auto& group : toggleableGroups)
        if (group) group->ToggleRandom();

    // The index is drawn before the character is tested, so a missing one still uses up a draw.
    // Statuses stay in the list, and two characters may get the same need.
    for (const auto& character : characterBehaviours) {
        const int at = engine::Random::Range(0, static_cast<int>(statuses.size()));
        if (character && at < static_cast<int>(statuses.size()))
            character->SetNewStatus(statuses[at]);
    }

    // Start points left from before are cleared first, as DrawPoints writes nothing for a grid
    // object that finds its pool empty.
    for (const auto& gridObject : charactersGridObjects)
        if (gridObject) gridObject->centerOnStart = nullptr;
    for (const auto& gridObject : objectGridObjects)
        if (gridObject) gridObject->centerOnStart = nullptr;

    availableCharacterPoints.clear();
    // The first entry's grid supplies the points for the whole list, so characters are expected to
    // share one grid. If that entry or its grid is missing, the pool stays empty.
    if (!charactersGridObjects.empty() && charactersGridObjects.front())
        if (Grid* grid = charactersGridObjects.front()->gridOwner())
            for (GridPoint* point : grid->points())
                availableCharacterPoints.emplace_back(point);

    // Must follow the status draws above, since DoWeNeedThisObject compares each object with the
    // needs just set.
    for (const auto& sceneObject : objectsSceneObjects) {
        if (!sceneObject || DoWeNeedThisObject(*sceneObject)) continue;
        if (auto* gridObject = sceneObject->GetComponentInChildren<GridObject>(true))
            gridObject->centerOnStart = nullptr;
        sceneObject->SetActive(false);
    }

    if (!objectGridObjects.empty()) {
        availableObjectPoints.clear();
        Grid* grid = objectGridObjects.front() ? objectGridObjects.front()->gridOwner() : nullptr;
        if (grid && !grid->NoGridPoints())
            for (GridPoint* point : grid->points())
                availableObjectPoints.emplace_back(point);
    }

    // Characters draw before objects, each list from its own pool; swapping the calls would change
    // a seeded layout.
    DrawPoints(charactersGridObjects, availableCharacterPoints);
    DrawPoints(objectGridObjects, availableObjectPoints);
}

// A grid object that finds no free point left draws nothing and keeps the place its layout
// gave it.
void LevelXRandomizer::DrawPoints(const std::vector<engine::Ref<GridObject>>& gridObjects,
                                  std::vector<engine::Ref<GridPoint>>& available) {
    // A drawn point is erased, so no two entries of a list share one as long as the pool holds no
    // duplicates. With 3 points the first draw picks among 3, the next among 2, and after the
    // third the rest are skipped. A missing grid object still uses up a point.
    for (const auto& gridObject : gridObjects) {
        const int at = engine::Random::Range(0, static_cast<int>(available.size()));
        if (at >= static_cast<int>(available.size())) continue;
        if (gridObject) gridObject->centerOnStart = available[at];
        available.erase(available.begin() + at);
    }
}

bool LevelXRandomizer::DoWeNeedThisObject(const engine::SceneObject& sceneObject) const {
    const auto* object = sceneObject.GetComponentInChildren<ObjectBehaviour>(true);
    // A holder without an ObjectBehaviour counts as unneeded, so Randomize switches it off.
    if (!object) return false;
    for (const auto& character : characterBehaviours)
        if (character && character->characterStatus &&
            character->characterStatus->StatusIsCompatible(object->negatingStatus))
            return true;
    return false;
}

// Looks up the camera, its follow body and the stare target before changing any of them, so a
// failed lookup leaves the camera whole. A level without a room is skipped with no error logged.
void LevelXRandomizer::SetCamera(const Level& level) {
    const RoomsInfo::Room* room =
        level.levelRoomInfo ? level.levelRoomInfo->GetFirstRoom() : nullptr;
    if (!room) return;
    auto* brain = FindObjectOfType<engine::CameraBrain>();
    engine::VirtualCamera* virtualCamera = brain ? brain->activeVirtualCamera() : nullptr;
    // Before the camera's first frame its brain has applied no virtual camera yet.
    if (!virtualCamera) virtualCamera = engine::VirtualCamera::Live();
    engine::SceneObject* stareTarget = engine::World::Get().FindWithTag(kStareTargetTag);
    engine::FollowBody* body = virtualCamera ? virtualCamera->GetBody() : nullptr;
    if (!virtualCamera || !stareTarget || !body) {
        engine::Log::Error(
            "The random level finds no live virtual camera with a follow body "
            "and no stare target tagged \"{}\"; the camera is left as it is",
            kStareTargetTag);
        return;
    }
    virtualCamera->Follow = &stareTarget->transform();
    SetCameraZoom(*room, *virtualCamera);
    // The room's point is a local position, so it is measured from the stare target's parent and
    // not from the world origin.
    stareTarget->transform().SetLocalPosition(room->roomCameraPoint);
    body->followOffset = room->cameraOffset;
}

void LevelXRandomizer::SetCameraZoom(const RoomsInfo::Room& room,
                                     engine::VirtualCamera& virtualCamera) {
    // Both sides are converted to float before dividing, so that the ratio keeps its fraction.
    const float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    const float size =
        CalculateZoomSize(room.roomZoom, aspect, gameVariables->aspectRatioReference);
    // The cap wins over the fitted size, so on a very narrow screen the view may show less width
    // than the room asks for.
    virtualCamera.lens.orthographicSize = std::min(size, gameVariables->maximumZoom);
}

float LevelXRandomizer::CalculateZoomSize(float zoomTarget, float newAspect,
                                          float aspectReference) {
    return aspectReference / newAspect * zoomTarget;
}
