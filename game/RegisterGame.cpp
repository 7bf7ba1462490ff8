#include "game/RegisterGame.h"

#include "game/Data/RegisterData.h"
#include "game/GameLogic/RegisterGameLogic.h"
#include "game/UI/RegisterUI.h"
#include "game/Utils/DragAndDrop/RegisterDragAndDrop.h"
#include "game/Utils/RegisterUtils.h"

void RegisterGame() {
    RegisterUtils();
    RegisterDragAndDrop();
    RegisterData();
    RegisterGameLogic();
    RegisterUI();
}
