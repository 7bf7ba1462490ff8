/*
 * Runs each decor entry by reference, so changes stay in the list.
 */
#include "game/GameLogic/BlockDecorRandomizer.h"

void BlockDecorRandomizer::PerformRandomization() {
    for (DecorData& entry : decorDatas)
        entry.PerformRandomization();
}
