#include "game/UI/RegisterUI.h"

#include "engine/data/TypeRegistry.h"
#include "game/UI/UImanager.h"

using com::bramvik::game::UImanager;
using engine::TypeRegistry;

void RegisterUI() {
    TypeRegistry::RegisterComponent<UImanager>("UImanager").Field("score", &UImanager::score);
}
