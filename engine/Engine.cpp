/*
 * Brings the engine up in two stages: first the subsystems that hook into the running frame are
 * installed, then each one's types and methods are registered under the names that data uses. The
 * core's own registrations are made here, and the other subsystems bring theirs through their
 * Register functions.
 */
#include "engine/Engine.h"

#include <string>
#include <vector>

#include "engine/audio/RegisterAudio.h"
#include "engine/core/SceneObject.h"
#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RegisterEffects.h"
#include "engine/render/RegisterRender.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/RegisterServices.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RegisterUi.h"
#include "engine/vcam/RegisterVcam.h"

namespace engine {
namespace {

void RegisterEngineTypes() {
    // Unset is entered by hand, ahead of the values AllEases lists, so that data can name it too.
    EnumInfo eases{"Ease", {{std::string(EaseName(Ease::Unset)), static_cast<int>(Ease::Unset)}}};
    for (Ease ease : AllEases())
        eases.values.emplace_back(std::string(EaseName(ease)), static_cast<int>(ease));
    TypeRegistry::AddEnumValues(typeid(Ease), std::move(eases));

    TypeRegistry::RegisterComponent<Transform>("Transform");
    // Registered on the Component base, SetEnabled needs no entry of its own here for each
    // component type.
    MethodRegistry::Add<SceneObject, bool>("SceneObject", "SetActive", &SceneObject::SetActive);
    MethodRegistry::Add<Component, bool>("Component", "SetEnabled", &Component::SetEnabled);
}

}  // namespace

void Engine::Start() {
    SceneManager::Install();
    Tweens::Install();
    Physics::Install();
    Physics2D::Install();  // after the 3D step is in place: it runs first in each fixed step
    RegisterEngineTypes();
    RegisterPhysics();
    RegisterPhysics2D();
    RegisterRender();
    RegisterUi();
    RegisterAudio();
    RegisterVcam();
    RegisterEffects();
    RegisterServices();
}

}  // namespace engine
