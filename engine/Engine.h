#pragma once

namespace engine {

// Wires the engine's systems into the frame (scene loads; later physics and tweens) and
// registers the engine's own data types and hook methods. Call once at start; calling
// again does no harm.
class Engine {
  public:
    static void Start();
};

}  // namespace engine
