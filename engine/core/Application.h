#pragma once
// What the game runs on. Desktop builds report the desktop they were built for; tests and
// front ends may say otherwise, to see what a phone build does. A world reset goes back to
// the build's own platform.
namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, IPhonePlayer, Android };

class Application {
  public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    // The platform this binary was built for.
    static RuntimePlatform BuildPlatform();
};

}  // namespace engine
