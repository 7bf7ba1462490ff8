#pragma once
// Hands the local services their frame: once a frame it delivers the notices that are due.
// Made by the service queue itself, on a persistent object of its own.
#include "engine/core/Component.h"

namespace engine {

class ServiceQueuePump : public Component {
  public:
    void Update() override;
};

}  // namespace engine
