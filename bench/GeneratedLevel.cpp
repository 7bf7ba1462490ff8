/*
 * Builds a playable level of any size directly in the current world, without a scene file. The
 * fixed parts come first (camera, floor, win handling, coins), then a square grid of points, then
 * characters and objects copied from templates, each given a point of its own. The result holds
 * plain pointers to what the world owns, so it must not be used after those objects are destroyed.
 * The world isn't cleared first: a caller that wants only this level resets it beforehand.
 */
#include "bench/GeneratedLevel.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/CoinCounter.h"
#include "game/GameLogic/LevelStarter.h"
#include "game/GameLogic/LevelWinHandler.h"
#include "game/GameLogic/NegatingStatus.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "game/GameLogic/UIFXCaller.h"
#include "game/Utils/DragAndDrop/Grid.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/EventHookInvoker.h"
#include "game/Utils/GameStatesManager.h"

namespace bench {

using namespace com::bramvik::tools::GridSystem;

GeneratedLevel GeneratedLevel::Build(int characterCount, int objectCount, int pointCount) {
    engine::World& world = engine::World::Get();
    GeneratedLevel level;
    // The smallest square that holds the points: 20 points give 5 columns and half = 4, so x runs
    // from -4 to 4, while the 4 rows needed run from z = -4 to 2.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pointCount))));
    const float half = static_cast<float>(columns - 1);  // points span [-half, half] at spacing 2

    auto& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 100, 0});
    camera.transform().SetEulerAngles({90, 0, 0});
    camera.AddComponent<engine::Camera>().orthographicSize = half + 2;
    auto& floor = world.CreateObject("Floor");
    // Must stay the layer named in the grid's floorMask below.
    floor.SetLayer(10);
    auto& floorBox = floor.AddComponent<engine::BoxCollider>();
    // Wider than the grid on every side: with half = 4 it is 24 across, from -12 to 12. One unit
    // high and centred at -0.5, its top lies at y = 0, level with the points.
    floorBox.SetSize({4 * half + 8, 1, 4 * half + 8});
    floorBox.SetCenter({0, -0.5f, 0});

    auto& handler = world.CreateObject("WinHandler").AddComponent<LevelWinHandler>();
    handler.statusField = &world.CreateObject("Label").AddComponent<engine::Text>();
    handler.slider = &world.CreateObject("Slider").AddComponent<engine::Slider>();
    handler.sliderFillColor = &world.CreateObject("Fill").AddComponent<engine::Image>();
    auto& effects = world.CreateObject("Effects").AddComponent<EventHookInvoker>();
    world.CreateObject("Caller").AddComponent<UIFXCaller>().fxCaller = &effects;
    world.CreateObject("States").AddComponent<com::bramvik::template_::GameStatesManager>();
    auto& lifecycle = world.CreateObject("Level");
    level.starter = &lifecycle.AddComponent<LevelStarter>();
    level.starter->winHandler = &handler;
    // Starter and handler refer to each other, so both are made before either link is set.
    handler.levelStarter = level.starter;
    level.coins = &lifecycle.AddComponent<CoinCounter>();
    level.coins->coinField = &world.CreateObject("Coins").AddComponent<engine::Text>();
    level.coins->levelStarter = level.starter;

    auto& gridObject = world.CreateObject("Grid");
    auto& grid = gridObject.AddComponent<Grid>();
    grid.gridId = "level";
    grid.floorMask = engine::LayerMask::Of({10});
    std::vector<GridPoint*> points;
    for (int i = 0; i < pointCount; ++i) {
        auto& point = world.CreateObject("P", &gridObject.transform());
        // Column from the remainder, row from the quotient: with 5 columns, point 7 is column 2,
        // row 1, at (0, 0, -2). With no points columns is 0, but then the loop never divides by
        // it.
        const glm::vec3 at{2.0f * static_cast<float>(i % columns) - half, 0,
                           2.0f * static_cast<float>(i / columns) - half};
        point.transform().SetLocalPosition(at);
        auto& gridPoint = point.AddComponent<GridPoint>();
        gridPoint.gridId = "level";
        points.push_back(&gridPoint);
        level.points.push_back(at);
    }

    // These are resource names, loaded by path below. The 7 and 16 in the loops are the lengths of
    // these two lists and must change with them.
    const char* needs[] = {"Hungry", "Cold", "Hot", "Sleepy", "Bored", "Thirsty", "Stressed"};
    const char* kinds[] = {"Pizza",     "Heater",      "Fan",           "Bed",
                           "TV",        "WaterCooler", "Plant",         "Radio",
                           "TrashCan",  "AlarmClock",  "IceBox",        "Blanket",
                           "NightLamp", "Bookshelf",   "CoffeeMachine", "FruitBowl"};
    // Shared by both loops, so no two items get the same point. With 6 characters, 12 objects and
    // 20 points, characters take 0 to 5, objects 6 to 17, and 18 and 19 stay free. When points run
    // out, fewer items are made.
    int nextPoint = 0;
    for (int i = 0; i < characterCount && nextPoint < pointCount; ++i) {
        engine::SceneObject* character = engine::Instantiate("Characters/Character");
        // A template that can't be copied ends the loop and leaves the level smaller, so the sizes
        // of the returned lists tell how many were really made.
        if (!character) break;
        character->GetComponent<CharacterBehaviour>()->characterStatus =
            engine::Resources::Load<CharacterStatus>(std::string("Statuses/") + needs[i % 7]);
        character->GetComponent<GridObject>()->centerOnStart = points[nextPoint++];
        level.characters.push_back(character);
    }
    for (int i = 0; i < objectCount && nextPoint < pointCount; ++i) {
        engine::SceneObject* object = engine::Instantiate("Objects/Object");
        if (!object) break;
        object->GetComponent<ObjectBehaviour>()->negatingStatus =
            engine::Resources::Load<NegatingStatus>(std::string("Objects/") + kinds[i % 16]);
        object->GetComponent<GridObject>()->centerOnStart = points[nextPoint++];
        level.objects.push_back(object);
    }
    return level;
}

}  // namespace bench
