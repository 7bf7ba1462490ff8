/*
 * Keeps a list of the voices it started on the current backend, so that Stop, isPlaying and
 * OnDisable can reach them later.
 */
#include "engine/audio/SoundOnHook.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

void SoundOnHook::Play() {
    if (!isActiveAndEnabled()) return;
    AudioBackend& backend = AudioBackend::Current();
    // Voices that no longer sound are dropped on each play, or the list would grow with every
    // call.
    std::erase_if(
        voices_, [&backend](const Started& started) { return !backend.IsSounding(started.voice); });
    // A voice of 0 means that nothing started, so it is not kept.
    if (const AudioBackend::Voice voice = backend.Start(clip, volume, loop))
        voices_.push_back({voice, loop});
}

void SoundOnHook::Stop() {
    AudioBackend& backend = AudioBackend::Current();
    for (const Started& started : voices_)
        backend.Stop(started.voice);
    voices_.clear();
}

bool SoundOnHook::isPlaying() const {
    const AudioBackend& backend = AudioBackend::Current();
    return std::any_of(voices_.begin(), voices_.end(), [&backend](const Started& started) {
        return backend.IsSounding(started.voice);
    });
}

void SoundOnHook::OnDisable() {
    // A loop would otherwise sound for good; one-shots run out by themselves.
    AudioBackend& backend = AudioBackend::Current();
    // One-shots stay in the list, so Stop can still end them after the component is disabled.
    std::erase_if(voices_, [&backend](const Started& started) {
        if (started.loop) backend.Stop(started.voice);
        return started.loop;
    });
}

}  // namespace engine
