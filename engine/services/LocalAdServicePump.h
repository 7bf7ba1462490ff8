#pragma once
// Hands the local advert service its frame: once a frame it delivers the notices that
// are due. Made by the service itself, on a persistent object of its own.
#include "engine/core/Component.h"

namespace engine {

class LocalAdServicePump : public Component {
  public:
    void Update() override;
};

}  // namespace engine
