#pragma once

// Registers the object pool and its hook methods with the data layer. Its ForceMode field
// reads the ForceMode2D names that engine::RegisterPhysics2D registers. Calling it again
// does no harm.
void RegisterPool();
