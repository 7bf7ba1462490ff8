#include "game/RegisterGame.h"

#include "game/GameLogic/RegisterGameLogic.h"
#include "game/Utils/DragAndDrop/RegisterDragAndDrop.h"
#include "game/Utils/RegisterUtils.h"

void RegisterGame() {
    RegisterUtils();
    RegisterDragAndDrop();
    RegisterGameLogic();
}
