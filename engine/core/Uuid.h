#pragma once
#include <string>

namespace engine {

class Uuid {
  public:
    // A random version-4 UUID, lower-case, 36 characters, drawn from Random::General().
    static std::string NewV4();
};

}  // namespace engine
