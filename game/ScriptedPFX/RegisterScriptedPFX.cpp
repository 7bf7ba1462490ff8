/*
 * Binds names to the two component types and to their public fields, so that the data layer can
 * fill them by name; private state is left to the components' own callbacks.
 */
#include "game/ScriptedPFX/RegisterScriptedPFX.h"

#include "engine/data/TypeRegistry.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/ScriptedPFX/CoinCounterEffect.h"
#include "game/ScriptedPFX/ProductivityFX.h"
#include "game/Utils/AmazingPooler.h"

using engine::TypeRegistry;

void RegisterScriptedPFX() {
    TypeRegistry::RegisterComponent<CoinCounterEffect>("CoinCounterEffect")
        .Field("textPoolerSlow", &CoinCounterEffect::textPoolerSlow)
        .Field("textPoolerFast", &CoinCounterEffect::textPoolerFast)
        .Field("characterBehaviour", &CoinCounterEffect::characterBehaviour);
    TypeRegistry::RegisterComponent<ProductivityFX>("ProductivityFX")
        .Field("loseFX", &ProductivityFX::loseFX);
}
