#pragma once

// Registers every game type and hook method with the engine's registries. Call once at
// start, after engine::Engine::Start(); calling again does no harm.
void RegisterGame();
