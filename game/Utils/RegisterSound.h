#pragma once

// Registers the sound manager and its hook methods (those without arguments) with the
// data layer. Its pool reads the AudioSource that engine::RegisterAudio registers.
// Calling it again does no harm.
void RegisterSound();
