/*
 * Makes the two sound components available to data: their fields can be filled in and their
 * methods called by name. The strings are the names data refers to, so changing one breaks the
 * data that uses it, while the C++ members can be renamed freely.
 */
#include "engine/audio/RegisterAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundOnHook.h"
#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterAudio() {
    TypeRegistry::RegisterComponent<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
    MethodRegistry::Add<AudioSource>("AudioSource", "Play", &AudioSource::Play);
    // The float in the template arguments is the type of the one argument a hook passes, here the
    // delay in seconds.
    MethodRegistry::Add<AudioSource, float>("AudioSource", "PlayDelayed",
                                            &AudioSource::PlayDelayed);
    MethodRegistry::Add<AudioSource>("AudioSource", "Stop", &AudioSource::Stop);
    MethodRegistry::Add<AudioSource>("AudioSource", "Pause", &AudioSource::Pause);
    MethodRegistry::Add<AudioSource>("AudioSource", "UnPause", &AudioSource::UnPause);

    TypeRegistry::RegisterComponent<SoundOnHook>("SoundOnHook")
        .Field("clip", &SoundOnHook::clip)
        .Field("volume", &SoundOnHook::volume)
        .Field("loop", &SoundOnHook::loop);
    // Methods are registered per type, so these share the names Play and Stop with AudioSource
    // without clashing.
    MethodRegistry::Add<SoundOnHook>("SoundOnHook", "Play", &SoundOnHook::Play);
    MethodRegistry::Add<SoundOnHook>("SoundOnHook", "Stop", &SoundOnHook::Stop);
}

}  // namespace engine
