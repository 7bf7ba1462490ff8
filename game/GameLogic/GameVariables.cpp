#include "game/GameLogic/GameVariables.h"

#include "engine/data/Resources.h"

GameVariables* GameVariables::Default() {
    // Asked on every trigger call: looked up again only once the loaded assets change
    // (an unload or a reset), or while it is missing.
    static GameVariables* found = nullptr;
    static std::uint64_t generation = 0;
    if (!found || generation != engine::Resources::generation()) {
        found = engine::Resources::Load<GameVariables>("Settings/DefaultSettings");
        generation = engine::Resources::generation();
    }
    return found;
}
