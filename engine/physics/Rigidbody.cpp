/*
 * Defines the marker's destructor out of line, anchoring its vtable here.
 */
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody::~Rigidbody() = default;

}  // namespace engine
