/*
 * Stores each setting before passing it on, so that a backend installed later can read the same
 * values from the statics.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"

namespace engine {

void AudioListener::SetPause(bool paused) {
    paused_ = paused;
    AudioBackend::Current().SetListenerPaused(paused);
}

void AudioListener::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend::Current().SetMasterVolume(volume_);
}

}  // namespace engine
