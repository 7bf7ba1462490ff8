#pragma once
#include <string>

#include "engine/data/Asset.h"

// What an object does to a nearby character. Shared by every object of the same kind.
class NegatingStatus : public engine::Asset {
  public:
    // Equal ids count as the same status when a character checks whether anything changed.
    std::string statusID = "someID";
    // When several objects act on one character, the larger priority wins.
    int statusPriority = 0;
};
