#pragma once

namespace engine {

// The engine's one entry point, above every subsystem it starts: wires scene loads, tweens
// and both physics steps into the frame and registers every subsystem's data types and
// hook methods. Call once at start; calling again does no harm.
class Engine {
  public:
    static void Start();
};

}  // namespace engine
