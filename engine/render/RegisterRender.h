#pragma once
// Registers the render components, the material asset and their hook methods with the data
// layer. Calling it again does no harm.
namespace engine {

void RegisterRender();

}  // namespace engine
