/*
 * Publishes the generator, its model, the area filler and the generative operations under text
 * names, so that data can name these types, their fields and one method. The calls run from inner
 * types to outer ones: the direction enum, the record that pairs a target with directions, the
 * record that holds such pairs, the model asset, then the component that points to a model. The
 * names are plain strings, separate from the C++ identifiers, so renaming a member leaves its data
 * name as it was.
 */
#include "game/GameLogic/LevelGenerativeTools/RegisterLevelGenerativeTools.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/GameLogic/LevelGenerativeTools/GenerativeClasses.h"
#include "game/GameLogic/LevelGenerativeTools/GenerativeModel.h"
#include "game/GameLogic/LevelGenerativeTools/InstantiateInsideArea.h"
#include "game/GameLogic/LevelGenerativeTools/LevelGenerator.h"

using engine::MethodRegistry;
using engine::TypeRegistry;

void RegisterLevelGenerativeTools() {
    // The pairs are written by hand, so a new direction needs its own entry here. The enum stands
    // outside LevelGenerator, and the prefix belongs to the data name alone.
    TypeRegistry::RegisterEnum<FacingDirection>("LevelGenerator.FacingDirection",
                                                {{"forward", FacingDirection::forward},
                                                 {"backward", FacingDirection::backward},
                                                 {"right", FacingDirection::right},
                                                 {"left", FacingDirection::left},
                                                 {"up", FacingDirection::up},
                                                 {"down", FacingDirection::down}});
    using GenerativeObject = GenerativeModel::GenerativeObject;
    using GenerativeWithDirection = GenerativeObject::GenerativeWithDirection;
    TypeRegistry::RegisterRecord<GenerativeWithDirection>("GenerativeWithDirection")
        .Field("targetObject", &GenerativeWithDirection::targetObject)
        .Field("targetFacingDirections", &GenerativeWithDirection::targetFacingDirections);
    TypeRegistry::RegisterRecord<GenerativeObject>("GenerativeObject")
        .Field("sourceObject", &GenerativeObject::sourceObject)
        .Field("rotationZero", &GenerativeObject::rotationZero)
        .Field("generativesWithDirections", &GenerativeObject::generativesWithDirections);
    TypeRegistry::RegisterAsset<GenerativeModel>("GenerativeModel")
        .Field("generatives", &GenerativeModel::generatives)
        .Field("gridSize", &GenerativeModel::gridSize);
    // Members can be bound here because they are public; the walk's private helpers are out of
    // reach. The spelling of generationBoundry is part of the data name, so correcting it would
    // also change the key.
    TypeRegistry::RegisterComponent<LevelGenerator>("LevelGenerator")
        .Field("arrowVirtual", &LevelGenerator::arrowVirtual)
        .Field("filledPositions", &LevelGenerator::filledPositions)
        .Field("generativeModel", &LevelGenerator::generativeModel)
        .Field("generationCenter", &LevelGenerator::generationCenter)
        .Field("generationBoundry", &LevelGenerator::generationBoundry)
        .Field("steps", &LevelGenerator::steps)
        .Field("genStartPosition", &LevelGenerator::genStartPosition)
        .Field("generationFolder", &LevelGenerator::generationFolder)
        .Field("repetitionPenalty", &LevelGenerator::repetitionPenalty)
        .Field("complexity", &LevelGenerator::complexity);
    // Binds the method to a name, so that it can be found by text without a C++ caller.
    MethodRegistry::Add<LevelGenerator>("LevelGenerator", "GenerateStart",
                                        &LevelGenerator::GenerateStart);
    TypeRegistry::RegisterEnum<InstantiateInsideArea::Shape>(
        "InstantiateInsideArea.Shape", {{"Box", InstantiateInsideArea::Shape::Box},
                                        {"Sphere", InstantiateInsideArea::Shape::Sphere}});
    // The member ends in an underscore because template is a C++ keyword; the data name is a
    // string and can do without it.
    TypeRegistry::RegisterComponent<InstantiateInsideArea>("InstantiateInsideArea")
        .Field("template", &InstantiateInsideArea::template_)
        .Field("shape", &InstantiateInsideArea::shape)
        .Field("spacing", &InstantiateInsideArea::spacing)
        .Field("offset", &InstantiateInsideArea::offset)
        .Field("limit", &InstantiateInsideArea::limit)
        .Field("radius", &InstantiateInsideArea::radius);
    // Registered by name alone, with no fields for data to set.
    TypeRegistry::RegisterComponent<GenerativeClasses>("GenerativeClasses");
}
