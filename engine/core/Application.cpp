/*
 * Keeps the reported platform in one Static that begins as the build's own, picked by the
 * preprocessor, until SetPlatform replaces it.
 */
#include "engine/core/Application.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {

Static<RuntimePlatform> current{Application::BuildPlatform()};

}  // namespace

RuntimePlatform Application::BuildPlatform() {
#if defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    // Every target that is neither Windows nor Apple lands here.
    return RuntimePlatform::LinuxPlayer;
#endif
}

RuntimePlatform Application::platform() {
    return current;
}

void Application::SetPlatform(RuntimePlatform platform) {
    current = platform;
}

}  // namespace engine
