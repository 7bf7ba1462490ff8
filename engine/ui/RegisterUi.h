#pragma once
// Registers the user-interface components, their enums and their hook methods with the data
// layer. Calling it again does no harm.
namespace engine {

void RegisterUi();

}  // namespace engine
