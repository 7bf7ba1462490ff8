#pragma once
// A sound that a hook plays: scenes add a listener calling Play to the hooks of pick-up,
// drop, satisfaction, coins and the win. Each call starts a new voice, so quick calls
// overlap instead of cutting each other off. One-shot voices play out even when the
// component is disabled or goes; looping ones stop with it, or through Stop. A disabled
// component, or one on an inactive object, plays nothing.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class SoundOnHook : public Component {
  public:
    AudioClip clip;
    float volume = 1;  // 0 to 1
    bool loop = false;

    // For hooks.
    void Play();
    void Stop();

    // Whether any voice this component started still sounds.
    bool isPlaying() const;

    void OnDisable() override;

  private:
    struct Started {
        AudioBackend::Voice voice;
        bool loop;
    };
    std::vector<Started> voices_;  // started and perhaps still sounding
};

}  // namespace engine
