/*
 * Captures the outcome of a run in two steps and joins it into one JSON object. ReadWorld copies
 * what it needs from the live objects and ReadStore copies the stored values, so Json can be
 * called after the scenes and the store are gone. Json reports the initial values for a step that
 * was not taken. Only the log counts are read when Json runs, as differences from those the
 * constructor took.
 */
#include "app/runner/RunSummary.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/GameStatesManager.h"

namespace {

using com::bramvik::template_::GameStateName;
using com::bramvik::template_::GameStatesManager;
using com::bramvik::tools::GridSystem::GridPoint;

// "Parent/Child/Object": names alone repeat (every point has a "Marker").
std::string PathOf(const engine::Transform& transform) {
    // Built from the object upwards: "Marker", then "Point/Marker", then "Grid/Point/Marker".
    std::string path = transform.gameObject().name;
    for (const engine::Transform* up = transform.parent(); up; up = up->parent())
        path = up->gameObject().name + "/" + path;
    return path;
}

}  // namespace

// The log's counts may include earlier messages, so they serve as a baseline: 2 errors now and 5
// later are reported as 3.
RunSummary::RunSummary()
    : errorsBefore_(engine::Log::Count(engine::LogLevel::Error)),
      warningsBefore_(engine::Log::Count(engine::LogLevel::Warning)) {}

void RunSummary::ReadWorld() {
    // Cleared first, so a world without a manager reports null and not the state of an earlier
    // read.
    state_ = nullptr;
    if (GameStatesManager* manager = GameStatesManager::instance.get().get())
        state_ = GameStateName(manager->currentState);
    held_ = {{"timeScale", engine::Time::timeScale()},
             {"audioPaused", engine::AudioListener::pause()},
             {"volume", engine::AudioListener::volume()}};

    // Maps each occupied point's path to its occupier's path. Free points get no entry, so an
    // empty object means nothing is placed.
    occupied_ = nlohmann::json::object();
    for (GridPoint* point : engine::Component::FindObjectsOfType<GridPoint>())
        if (const auto* occupier = point->occupier().get())
            occupied_[PathOf(point->transform())] = PathOf(occupier->transform());

    std::vector<std::string> satisfied;
    for (CharacterBehaviour* character : engine::Component::FindObjectsOfType<CharacterBehaviour>())
        if (character->satisfied()) satisfied.push_back(PathOf(character->transform()));
    // Sorted so that the line does not depend on the order in which the objects are found. The
    // occupied points need no such step, as a JSON object of this library keeps its keys in order.
    std::sort(satisfied.begin(), satisfied.end());
    satisfied_ = satisfied;
}

void RunSummary::ReadStore() {
    // Starts from an empty object, so a key deleted since an earlier read does not linger.
    prefs_ = nlohmann::json::object();
    for (const auto& [key, value] : engine::Preferences::All())
        prefs_[key] = value;
    coins_ = engine::Preferences::GetInt("Coins", 0);
    currentLevel_ = engine::Preferences::GetInt(GameConst::PREFS_CURRENT_LEVEL, 0);
}

nlohmann::json RunSummary::Json(const std::string& scene, int frames, std::uint64_t seed,
                                int screenWidth, int screenHeight) const {
    nlohmann::json summary = {
        {"scene", scene},
        {"frames", frames},
        {"seed", seed},
        {"screen", {{"width", screenWidth}, {"height", screenHeight}}},
        {"state", state_},
        {"held", held_},
        {"errors", engine::Log::Count(engine::LogLevel::Error) - errorsBefore_},
        {"warnings", engine::Log::Count(engine::LogLevel::Warning) - warningsBefore_},
        {"occupiedPoints", occupied_},
        {"satisfiedCharacters", satisfied_},
        {"prefs", prefs_},
        {"coins", coins_},
        {"currentLevel", currentLevel_},
    };
    // Merged last, so a field given to Set replaces a built-in one of the same name.
    for (const auto& [key, value] : extra_.items())
        summary[key] = value;
    return summary;
}
