#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

// Shared rather than unique: a static returns to its initial value by copying it.
Static<std::shared_ptr<AudioBackend>> current;
AudioBackend::Voice lastVoice = 0;  // not reset: ids stay unique for the whole run

}  // namespace

AudioBackend& AudioBackend::Current() {
    if (!current.get()) Use(nullptr);
    return *current.get();
}

void AudioBackend::Use(std::unique_ptr<AudioBackend> backend) {
    current = backend ? std::shared_ptr<AudioBackend>(std::move(backend))
                      : std::make_shared<SilentBackend>();
    current.get()->SetListenerPaused(AudioListener::pause());
    current.get()->SetMasterVolume(AudioListener::volume());
}

AudioBackend::Voice AudioBackend::NewVoice() {
    return ++lastVoice;
}

}  // namespace engine
