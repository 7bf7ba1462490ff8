#pragma once

namespace engine {

// Registers the audio components, their fields and their hook methods with the data
// layer. Calling it again does no harm.
void RegisterAudio();

}  // namespace engine
