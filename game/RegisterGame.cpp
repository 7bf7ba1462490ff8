/*
 * Gathers the registration functions of the game's modules behind a single call. A new module
 * needs its header included and its function called here, or its types stay unknown to the
 * registries.
 */
#include "game/RegisterGame.h"

#include "game/Data/RegisterData.h"
#include "game/DesignBuild/RegisterDesignBuild.h"
#include "game/Dummy/RegisterDummy.h"
#include "game/GameLogic/LevelGenerativeTools/RegisterLevelGenerativeTools.h"
#include "game/GameLogic/RegisterCoins.h"
#include "game/GameLogic/RegisterGameLogic.h"
#include "game/GameLogic/RegisterRandomLevel.h"
#include "game/GameLogic/RegisterRooms.h"
#include "game/SDK/RegisterSDK.h"
#include "game/ScriptedPFX/RegisterScriptedPFX.h"
#include "game/UI/RegisterUI.h"
#include "game/Utils/DragAndDrop/RegisterDragAndDrop.h"
#include "game/Utils/RegisterPool.h"
#include "game/Utils/RegisterScripting.h"
#include "game/Utils/RegisterSound.h"
#include "game/Utils/RegisterUtils.h"

void RegisterGame() {
    RegisterUtils();
    RegisterSound();
    RegisterPool();
    RegisterDragAndDrop();
    RegisterData();
    RegisterGameLogic();
    RegisterRooms();
    RegisterLevelGenerativeTools();
    RegisterRandomLevel();
    RegisterCoins();
    RegisterScriptedPFX();
    RegisterUI();
    RegisterScripting();
    // GA_CustomEvent's place in the creation order comes from the number set in there, not from
    // where this call stands.
    RegisterSDK();
    RegisterDesignBuild();
    RegisterDummy();
}
