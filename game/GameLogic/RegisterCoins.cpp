/*
 * Publishes the coin counter's fields and two of its methods under text names, so that data can
 * fill the references and name the calls.
 */
#include "game/GameLogic/RegisterCoins.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/CoinCounter.h"
#include "game/GameLogic/LevelStarter.h"

using engine::MethodRegistry;
using engine::TypeRegistry;

void RegisterCoins() {
    TypeRegistry::RegisterComponent<CoinCounter>("CoinCounter")
        .Field("coinField", &CoinCounter::coinField)
        .Field("UIFXLabel", &CoinCounter::UIFXLabel)
        .Field("levelStarter", &CoinCounter::levelStarter);
    // The strings are the lookup names, so they stay unchanged if the C++ method is renamed.
    MethodRegistry::Add<CoinCounter>("CoinCounter", "PlusOne", &CoinCounter::PlusOne);
    MethodRegistry::Add<CoinCounter>("CoinCounter", "SaveCoins", &CoinCounter::SaveCoins);
}
