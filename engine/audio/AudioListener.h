#pragma once
// The ear of the game: settings that hold for every sound at once, whatever plays it. A
// pause holds every voice where it is until it is lifted (a pause menu, say); the volume
// scales every voice (0 silences them all, as a mute switch does). Both go to the backend
// in use, and to any backend installed later. A fresh run starts unpaused at full volume.
#include "engine/core/Statics.h"

namespace engine {

class AudioListener {
  public:
    static bool pause() { return paused_; }
    static void SetPause(bool paused);
    // 0 to 1; values outside are clamped.
    static float volume() { return volume_; }
    static void SetVolume(float volume);

  private:
    static inline Static<bool> paused_{false};
    static inline Static<float> volume_{1.0f};
};

}  // namespace engine
