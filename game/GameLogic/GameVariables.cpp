#include "game/GameLogic/GameVariables.h"

#include "engine/data/Resources.h"

GameVariables* GameVariables::Default() {
    return engine::Resources::Load<GameVariables>("Settings/DefaultSettings");
}
