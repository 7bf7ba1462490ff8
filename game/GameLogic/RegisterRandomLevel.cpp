/*
 * Binds the types behind the random level to their registry names: the layout record, the
 * randomizer, the groups of variants and the decor data with its randomizer. Only the randomizer
 * is given an explicit creation order, because it has to act before the objects it switches off
 * can wake. The groups and the decor randomizer also expose one method each that can be called by
 * name.
 */
#include "game/GameLogic/RegisterRandomLevel.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/GameLogic/BlockDecorRandomizer.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/DecorData.h"
#include "game/GameLogic/Level.h"
#include "game/GameLogic/LevelXRandomizer.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "game/GameLogic/ToggleableGroup.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

using engine::MethodRegistry;
using engine::TypeRegistry;

// The randomizer is created before everything else of its load, so that the layouts and
// characters it switches off never wake.
constexpr int kRandomizerCreationOrder = -100;

void RegisterRandomLevel() {
    TypeRegistry::RegisterRecord<Level>("Level")
        .Field("levelParent", &Level::levelParent)
        .Field("levelRoomInfo", &Level::levelRoomInfo);
    // The creation order closes the chain and applies to this component type alone. Lower numbers
    // are created earlier, so at -100 it also comes before GA_CustomEvent, which is registered
    // with -1.
    TypeRegistry::RegisterComponent<LevelXRandomizer>("LevelXRandomizer")
        .Field("levelParents", &LevelXRandomizer::levelParents)
        .Field("statuses", &LevelXRandomizer::statuses)
        .Field("moveableObjectTemplates", &LevelXRandomizer::moveableObjectTemplates)
        .Field("disabledCharactersLimit", &LevelXRandomizer::disabledCharactersLimit)
        .Field("characterBehaviours", &LevelXRandomizer::characterBehaviours)
        .Field("objectBehaviours", &LevelXRandomizer::objectBehaviours)
        .Field("charactersGridObjects", &LevelXRandomizer::charactersGridObjects)
        .Field("objectGridObjects", &LevelXRandomizer::objectGridObjects)
        .Field("characterSceneObjects", &LevelXRandomizer::characterSceneObjects)
        .Field("objectsSceneObjects", &LevelXRandomizer::objectsSceneObjects)
        .Field("availableObjectPoints", &LevelXRandomizer::availableObjectPoints)
        .Field("availableCharacterPoints", &LevelXRandomizer::availableCharacterPoints)
        .Field("toggleableGroups", &LevelXRandomizer::toggleableGroups)
        .CreationOrder(kRandomizerCreationOrder);
    TypeRegistry::RegisterComponent<ToggleableGroup>("ToggleableGroup")
        .Field("gameObjects", &ToggleableGroup::gameObjects);
    // The registered method takes no arguments and passes the group's own gameObjects to the
    // static ToggleOneRandom. With three entries the draw is 0, 1 or 2, and the other two are
    // switched off. The static helper itself is not callable by name.
    MethodRegistry::Add<ToggleableGroup>("ToggleableGroup", "ToggleRandom",
                                         &ToggleableGroup::ToggleRandom);
    // A record has no methods registered; of the decor types, only BlockDecorRandomizer can be
    // called by name.
    TypeRegistry::RegisterRecord<DecorData>("DecorData")
        .Field("objectToRandomize", &DecorData::objectToRandomize)
        .Field("randomizeChild", &DecorData::randomizeChild)
        .Field("sometimesDisableAll", &DecorData::sometimesDisableAll)
        .Field("objectChildren", &DecorData::objectChildren)
        .Field("randomizePosition", &DecorData::randomizePosition)
        .Field("positions", &DecorData::positions)
        .Field("randomizeRotation", &DecorData::randomizeRotation)
        .Field("randomRotationRange", &DecorData::randomRotationRange);
    TypeRegistry::RegisterComponent<BlockDecorRandomizer>("BlockDecorRandomizer")
        .Field("decorDatas", &BlockDecorRandomizer::decorDatas);
    // Registered without a parameter type, so the call by name passes no arguments.
    MethodRegistry::Add<BlockDecorRandomizer>("BlockDecorRandomizer", "PerformRandomization",
                                              &BlockDecorRandomizer::PerformRandomization);
}
