/*
 * Gives the sound manager, five of its group operations and the sound settings their text names.
 */
#include "game/Utils/RegisterSound.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/Utils/SoundManager.h"
#include "game/Utils/SoundSettings.h"

using engine::MethodRegistry;
using engine::TypeRegistry;

void RegisterSound() {
    // No fields are registered, because the pool is not stored data: the manager's Awake builds it
    // from the sources on its direct children.
    TypeRegistry::RegisterComponent<SoundManager>("SoundManager");
    MethodRegistry::Add<SoundManager>("SoundManager", "StopLoopingSounds",
                                      &SoundManager::StopLoopingSounds);
    MethodRegistry::Add<SoundManager>("SoundManager", "StopNonLoopingSounds",
                                      &SoundManager::StopNonLoopingSounds);
    MethodRegistry::Add<SoundManager>("SoundManager", "StopAllSounds",
                                      &SoundManager::StopAllSounds);
    MethodRegistry::Add<SoundManager>("SoundManager", "PauseAllSounds",
                                      &SoundManager::PauseAllSounds);
    MethodRegistry::Add<SoundManager>("SoundManager", "UnPauseAllSounds",
                                      &SoundManager::UnPauseAllSounds);
    // The text name leaves out the C++ namespace, so data refers to the plain SoundSettings.
    TypeRegistry::RegisterComponent<com::bramvik::game::SoundSettings>("SoundSettings");
}
