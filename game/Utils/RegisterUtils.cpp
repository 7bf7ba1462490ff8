/*
 * Gives the game-flow types their text names and opens some of their methods to hooks. Enums and
 * records are entered ahead of the components that use them, and the method entries come last.
 * Instance methods go through Add, which takes a member pointer; functions that need no instance
 * go through AddStatic, filed under the type given as its template argument. One small wrapper
 * turns a hook's plain int into the state enum.
 */
#include "game/Utils/RegisterUtils.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/Utils/EventHookInvoker.h"
#include "game/Utils/GameStatesManager.h"
#include "game/Utils/InputManager.h"
#include "game/Utils/LevelManager.h"
#include "game/Utils/StartEvent.h"

using com::bramvik::template_::GameStates;
using com::bramvik::template_::GameStatesManager;
using com::bramvik::template_::LevelManager;
using com::bramvik::template_::LevelSystem;
using engine::MethodRegistry;
using engine::TypeRegistry;

namespace {

// Hooks pass plain arguments: the state by its number (0 loading ... 3 gameOver).
void ChangeGameStateByNumber(int state) {
    GameStatesManager::ChangeGameState(static_cast<GameStates>(state));
}

}  // namespace

void RegisterUtils() {
    // The four names are what data may use for a state. Hooks do not use them: they pass the
    // number to the wrapper above.
    TypeRegistry::RegisterEnum<GameStates>("GameStates", {{"loading", GameStates::loading},
                                                          {"homeScreen", GameStates::homeScreen},
                                                          {"inGame", GameStates::inGame},
                                                          {"gameOver", GameStates::gameOver}});
    TypeRegistry::RegisterComponent<GameStatesManager>("GameStatesManager")
        .Field("currentState", &GameStatesManager::currentState);
    TypeRegistry::RegisterComponent<InputManager>("InputManager");
    TypeRegistry::RegisterEnum<LevelSystem>(
        "LevelSystem", {{"Sequence_RepeatHighest", LevelSystem::Sequence_RepeatHighest},
                        {"Sequence_RandomHighest", LevelSystem::Sequence_RandomHighest},
                        {"CompleteRandom", LevelSystem::CompleteRandom}});
    TypeRegistry::RegisterComponent<LevelManager>("LevelManager")
        .Field("levelSystem", &LevelManager::levelSystem)
        .Field("levelDataObj", &LevelManager::levelDataObj);
    TypeRegistry::RegisterComponent<StartEvent>("StartEvent").Field("Event", &StartEvent::Event);
    // One labelled entry of the invoker's Events list, entered as a record because it is plain
    // data with no life of its own on an object.
    TypeRegistry::RegisterRecord<EventHookInvoker::Event>("EventHookInvoker.Event")
        .Field("Label", &EventHookInvoker::Event::Label)
        .Field("UEvent", &EventHookInvoker::Event::UEvent);
    TypeRegistry::RegisterComponent<EventHookInvoker>("EventHookInvoker")
        .Field("Events", &EventHookInvoker::Events)
        .Field("useTriggerEvents", &EventHookInvoker::useTriggerEvents)
        .Field("collisionMask", &EventHookInvoker::collisionMask)
        .Field("eventToTrigger", &EventHookInvoker::eventToTrigger);
    // The same events can be reached in two ways, by a string here and by an int through DoEvents
    // below. The argument is spelled as a const reference to match the method's parameter exactly.
    MethodRegistry::Add<EventHookInvoker, const std::string&>("EventHookInvoker", "DoEventLabel",
                                                              &EventHookInvoker::DoEventLabel);
    MethodRegistry::Add<EventHookInvoker, int>("EventHookInvoker", "DoEvents",
                                               &EventHookInvoker::DoEvents);
    // Registers the wrapper, not the manager's own function, since that one takes the enum. Data
    // still sees it as ChangeGameState of GameStatesManager.
    MethodRegistry::AddStatic<GameStatesManager>("GameStatesManager", "ChangeGameState",
                                                 &ChangeGameStateByNumber);
    MethodRegistry::AddStatic<InputManager>("InputManager", "SetActive", &InputManager::SetActive);
}
