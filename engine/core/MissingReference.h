#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when code uses a reference whose object is absent (never set, or destroyed).
// The engine catches it wherever it calls out to components and logs it with the
// component and the step; it is the only exception engine and game code throw.
class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
