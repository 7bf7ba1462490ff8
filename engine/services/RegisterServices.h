#pragma once

namespace engine {

// Registers the settings types of the local services.
void RegisterServices();

}  // namespace engine
