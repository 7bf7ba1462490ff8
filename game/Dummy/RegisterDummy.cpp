/*
 * Registers the placeholder manager's two references as fields and its three button actions as
 * methods, which are filed under the component's type name plus their own. Start and Update need
 * no entry, being virtual overrides.
 */
#include "game/Dummy/RegisterDummy.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/Dummy/DummyGameManager.h"

using com::bramvik::dummy::DummyGameManager;
using engine::MethodRegistry;
using engine::TypeRegistry;

void RegisterDummy() {
    TypeRegistry::RegisterComponent<DummyGameManager>("DummyGameManager")
        .Field("xpButton", &DummyGameManager::xpButton)
        .Field("dummyInGame", &DummyGameManager::dummyInGame);
    // The extra int is the type of the action's argument, the XP amount.
    MethodRegistry::Add<DummyGameManager, int>("DummyGameManager", "OnIncreaseXP",
                                               &DummyGameManager::OnIncreaseXP);
    MethodRegistry::Add<DummyGameManager>("DummyGameManager", "OnWin", &DummyGameManager::OnWin);
    MethodRegistry::Add<DummyGameManager>("DummyGameManager", "OnLose", &DummyGameManager::OnLose);
}
