#pragma once
// Registers the effect components (particle bursts, sprite pops) and their Play hooks with
// the data layer. Calling it again does no harm.
namespace engine {

void RegisterEffects();

}  // namespace engine
