#include "game/SDK/RegisterSDK.h"

#include "engine/data/TypeRegistry.h"
#include "game/SDK/FaceBookManager.h"
#include "game/SDK/FirebaseAuth_Bramvik.h"
#include "game/SDK/FirebaseInit.h"
#include "game/SDK/GA_CustomEvent.h"
#include "game/SDK/GA_Init.h"

using com::bramvik::game::FaceBookManager;
using com::bramvik::game::FirebaseAuth_Bramvik;
using com::bramvik::game::FirebaseInit;
using com::bramvik::game::GA_CustomEvent;
using com::bramvik::game::GA_Init;
using engine::TypeRegistry;

void RegisterSDK() {
    TypeRegistry::RegisterComponent<GA_Init>("GA_Init");
    // Created (and so subscribed to the state events) before level progression, which
    // advances the stored level on a win: the Complete event names the level just won, as
    // its Start did.
    TypeRegistry::RegisterComponent<GA_CustomEvent>("GA_CustomEvent").CreationOrder(-1);
    TypeRegistry::RegisterComponent<FirebaseInit>("FirebaseInit");
    TypeRegistry::RegisterComponent<FirebaseAuth_Bramvik>("FirebaseAuth_Bramvik");
    TypeRegistry::RegisterComponent<FaceBookManager>("FaceBookManager");
}
