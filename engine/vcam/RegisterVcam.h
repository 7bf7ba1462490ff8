#pragma once
// Registers the virtual camera, its body stage and lens, and the camera brain with the data
// layer. Calling it again does no harm.
namespace engine {

void RegisterVcam();

}  // namespace engine
