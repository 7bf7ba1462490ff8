#pragma once
#include <string>

#include "engine/core/Component.h"

// A designer's free-text note on a scene object; no behaviour.
class Note : public engine::Component {
  public:
    std::string noteField;
};
