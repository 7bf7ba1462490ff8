#include "game/GameLogic/ToggleableGroup.h"

#include "engine/core/Random.h"

void ToggleableGroup::ToggleRandom() {
    ToggleOneRandom(gameObjects);
}

void ToggleableGroup::ToggleOneRandom(
    const std::vector<engine::Ref<engine::SceneObject>>& entries) {
    // The chosen entry is never switched off on the way: switching it off and on again
    // would wake it out of its load's creation order. The draw and the end state are those
    // of switching every entry off and then the drawn one on.
    const int chosen = engine::Random::Range(0, static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] && static_cast<int>(i) != chosen) entries[i]->SetActive(false);
    if (chosen < static_cast<int>(entries.size()) && entries[chosen])
        entries[chosen]->SetActive(true);
}
