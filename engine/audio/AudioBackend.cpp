#include "engine/audio/AudioBackend.h"

#include "engine/audio/SilentBackend.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

// Shared rather than unique: a static returns to its initial value by copying it.
Static<std::shared_ptr<AudioBackend>> current;
AudioBackend::Voice lastVoice = 0;  // not reset: ids stay unique for the whole run

}  // namespace

AudioBackend& AudioBackend::Current() {
    if (!current.get()) current = std::make_shared<SilentBackend>();
    return *current.get();
}

void AudioBackend::Use(std::unique_ptr<AudioBackend> backend) {
    current = std::shared_ptr<AudioBackend>(std::move(backend));
}

AudioBackend::Voice AudioBackend::NewVoice() {
    return ++lastVoice;
}

}  // namespace engine
